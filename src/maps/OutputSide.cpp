// What standard output is: a terminal and its size, and whether its text is
// UTF-8. The only host calls of the map commands besides the files.
#include <cstdlib>

#include "maps/MapInfoCommand.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <cstdio>
#else
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#endif

namespace {

#ifndef _WIN32
bool LocaleIsUtf8() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
  return codeset == "utf8";
}
#endif

}  // namespace

OutputSide QueryOutputSide() {
  OutputSide side;
  int columns = 0, rows = 0;
#ifdef _WIN32
  // The console shows braille when its output code page is UTF-8, and
  // colours when it already takes escape codes: the program leaves the
  // user's console modes as they are.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  side.terminal = _isatty(_fileno(stdout)) != 0 && GetConsoleMode(output, &mode);
  side.colours = side.terminal && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  side.utf8 = GetConsoleOutputCP() == CP_UTF8;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) {
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  }
#else
  side.terminal = isatty(STDOUT_FILENO) == 1;
  side.colours = side.terminal;
  side.utf8 = LocaleIsUtf8();
  winsize size{};
  if (side.terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
#endif
  DefaultBox(side.terminal, columns, rows, std::getenv("FZF_PREVIEW_COLUMNS"),
             std::getenv("FZF_PREVIEW_LINES"), side.columns, side.rows);
  return side;
}
