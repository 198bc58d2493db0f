// Runs one command line at a time: COMSPEC when set, otherwise the built-in
// interpreter (echo, del, dir /w, external programs started without a shell).
#pragma once

#include <string_view>

namespace gl {

void RunCommand(std::string_view line);

}  // namespace gl
