// What standard output is on a POSIX host: a terminal and its size, whether
// its terminfo entry and NO_COLOR let it have colours, and whether the
// locale's text is UTF-8 on a terminal that draws braille. The only host
// calls of the map commands besides the files.
#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/AsciiText.h"
#include "console/terminal/BrailleGlyphs.h"
#include "console/terminal/TerminalType.h"
#include "console/terminal/posix/TerminfoFiles.h"
#include "maps/MapFiles.h"
#include "maps/MapInfoCommand.h"

namespace gl {

namespace {

bool LocaleIsUtf8() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  std::string codeset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return IsUtf8Codeset(codeset);
}

}  // namespace

OutputSide QueryOutputSide() {
  OutputSide side;
  int columns = 0, rows = 0;
  side.terminal = isatty(STDOUT_FILENO) == 1;
  const char* term = std::getenv("TERM");
  std::optional<std::string> entry;
  if (side.terminal && term != nullptr && *term != '\0') entry = FindTerminfoEntry(term);
  side.colours =
      side.terminal && !NoColourAsked(std::getenv("NO_COLOR")) && TerminalShowsColours(term, entry);
  side.utf8 = LocaleIsUtf8() && TerminalShowsBraille(term);
  winsize size{};
  if (side.terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  DefaultBox(side.terminal, columns, rows, std::getenv("FZF_PREVIEW_COLUMNS"),
             std::getenv("FZF_PREVIEW_LINES"), side.columns, side.rows);
  return side;
}

std::string_view PathSeparators() { return "/"; }

std::string ArgumentName(std::string_view argument) { return std::string(argument); }

}  // namespace gl
