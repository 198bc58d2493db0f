// Text for the wide Windows API: the program's UTF-8 as UTF-16, the one
// conversion every Windows side uses.
#pragma once

#include <string>
#include <string_view>

namespace gl {

std::wstring WideName(std::string_view name);

}  // namespace gl
