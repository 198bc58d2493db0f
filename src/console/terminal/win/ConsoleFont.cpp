// The session variable first, then the console's own report of its font.
#include "console/terminal/win/ConsoleFont.h"

#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "console/terminal/BrailleGlyphs.h"

namespace gl {

bool ConsoleShowsBraille(HANDLE output) {
  const char* session = std::getenv("WT_SESSION");
  if (session != nullptr && *session != '\0') return true;
  CONSOLE_FONT_INFOEX font{};
  font.cbSize = sizeof font;
  if (!GetCurrentConsoleFontEx(output, FALSE, &font)) return false;
  const std::wstring_view face(font.FaceName, wcsnlen(font.FaceName, LF_FACESIZE));
  return ConsoleFontShowsBraille(face);
}

}  // namespace gl
