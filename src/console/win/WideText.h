// Text for the wide Windows API: the program's UTF-8 as UTF-16 and back,
// the one pair of conversions every Windows side uses.
#pragma once

#include <string>
#include <string_view>

namespace gl {

std::wstring WideName(std::string_view name);
// The way back: UTF-16 from the wide API as the program's UTF-8.
std::string Utf8Text(std::wstring_view text);

}  // namespace gl
