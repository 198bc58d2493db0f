// What standard output is on Windows: a console and its window's size, its
// output code page and whether it takes escape codes. The only host calls
// of the map commands besides the files.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include <string>

#include "console/terminal/TerminalType.h"
#include "console/terminal/win/ConsoleFont.h"
#include "console/win/WideText.h"
#include "maps/MapFiles.h"
#include "maps/MapInfoCommand.h"

namespace gl {

OutputSide QueryOutputSide() {
  OutputSide side;
  int columns = 0, rows = 0;
  // The console shows braille when its output code page is UTF-8 and its
  // font has it, and colours when it already takes escape codes (and
  // NO_COLOR is not set): the program leaves the user's console modes as
  // they are.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  side.terminal = _isatty(_fileno(stdout)) != 0 && GetConsoleMode(output, &mode);
  side.colours = side.terminal && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 &&
                 !NoColourAsked(std::getenv("NO_COLOR"));
  side.utf8 = GetConsoleOutputCP() == CP_UTF8 && ConsoleShowsBraille(output);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) {
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  }
  DefaultBox(side.terminal, columns, rows, std::getenv("FZF_PREVIEW_COLUMNS"),
             std::getenv("FZF_PREVIEW_LINES"), side.columns, side.rows);
  return side;
}

std::string_view PathSeparators() { return "\\/:"; }

// The C runtime hands main its arguments in the ANSI code page; the drive's
// files take UTF-8.
std::string ArgumentName(std::string_view argument) {
  if (argument.empty()) return {};
  const int size = static_cast<int>(argument.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, argument.data(), size, nullptr, 0);
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, argument.data(), size, text.data(), wide);
  return Utf8Text(text);
}

}  // namespace gl
