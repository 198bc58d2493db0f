// The program's UTF-8 as the UTF-16 of the wide Windows API, for the host
// files, the console and the program start alike.
#include "console/win/WideText.h"

#include <windows.h>

namespace gl {

std::wstring WideName(std::string_view name) {
  if (name.empty()) return {};
  const int length = static_cast<int>(name.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, name.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.data(), length, out.data(), size);
  return out;
}

std::string Utf8Text(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace gl
