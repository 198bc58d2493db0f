// The compiled terminfo entries of this host, found where the terminal
// libraries look for them.
#pragma once

#include <optional>
#include <string>

namespace gl {

// The bytes of the entry for the terminal type `name`; nullopt when no
// directory holds one, or when the name could reach outside them.
std::optional<std::string> FindTerminfoEntry(const std::string& name);

}  // namespace gl
