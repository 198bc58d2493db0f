// The cells through WriteConsoleOutputW, one call for each row's run of
// changed cells, at the window's origin in the console's buffer.
#include "console/terminal/win/ConsoleCells.h"

#include <string>

namespace gl {

namespace {

constexpr WORD PlainAttribute = 7;

COORD origin{};  // the window's top-left cell in the buffer

COORD CellAt(int row, int column) {
  return {static_cast<SHORT>(origin.X + column - 1), static_cast<SHORT>(origin.Y + row - 1)};
}

// The DOS attribute byte is the console's own: blue, green, red and bright in
// the low four bits, the background above them. The blink bit shows as a
// bright background, as on DOS with blinking turned off.
bool WriteChangedCells(HANDLE output, const PresentState& state, const CellBuffer& cells,
                       const GlyphBuffer& glyphs) {
  const CellBuffer& shown = state.shown;
  const bool full = state.repaint;
  bool any = false;
  for (int row = 1; row <= ScreenRows; ++row) {
    int first = 0;
    int last = 0;
    for (int column = 1; column <= ScreenColumns; ++column) {
      const std::size_t i = CellIndex(row, column);
      if (full || shown[i] != cells[i] || shown[i + 1] != cells[i + 1] ||
          state.shownGlyphs[i / 2] != glyphs[i / 2]) {
        if (first == 0) first = column;
        last = column;
      }
    }
    if (first == 0) continue;
    CHAR_INFO line[ScreenColumns];
    for (int column = first; column <= last; ++column) {
      const std::size_t i = CellIndex(row, column);
      const char code = static_cast<char>(cells[i]);
      wchar_t glyph = L' ';
      if (code != 0) MultiByteToWideChar(437, MB_USEGLYPHCHARS, &code, 1, &glyph, 1);
      // A glyph beyond the code page in UTF-16, where it takes one unit.
      if (glyphs[i / 2] != 0 && glyphs[i / 2] <= 0xFFFF && BeyondCodePageShows()) {
        glyph = static_cast<wchar_t>(glyphs[i / 2]);
      }
      line[column - first].Char.UnicodeChar = glyph;
      line[column - first].Attributes = cells[i + 1];
    }
    const COORD from = CellAt(row, first);
    const COORD to = CellAt(row, last);
    SMALL_RECT area{from.X, from.Y, to.X, to.Y};
    WriteConsoleOutputW(output, line, COORD{static_cast<SHORT>(last - first + 1), 1}, COORD{0, 0},
                        &area);
    any = true;
  }
  return any;
}

// One line at the top-left of a wiped window.
void ShowNotice(HANDLE output, const std::string& notice) {
  WipeConsoleCells(output);
  const std::wstring wide(notice.begin(), notice.end());
  DWORD done = 0;
  WriteConsoleOutputCharacterW(output, wide.data(), static_cast<DWORD>(wide.size()), origin, &done);
}

}  // namespace

std::optional<TerminalSize> ConsoleWindowSize(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(output, &info)) return std::nullopt;
  return TerminalSize{info.srWindow.Right - info.srWindow.Left + 1,
                      info.srWindow.Bottom - info.srWindow.Top + 1};
}

void TakeCellOrigin(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info)) origin = {info.srWindow.Left, info.srWindow.Top};
}

void WipeConsoleCells(HANDLE output) {
  const std::optional<TerminalSize> size = ConsoleWindowSize(output);
  if (!size) return;
  for (int row = 0; row < size->rows; ++row) {
    DWORD done = 0;
    const COORD at{origin.X, static_cast<SHORT>(origin.Y + row)};
    FillConsoleOutputCharacterW(output, L' ', static_cast<DWORD>(size->columns), at, &done);
    FillConsoleOutputAttribute(output, PlainAttribute, static_cast<DWORD>(size->columns), at,
                               &done);
  }
}

bool PresentConsoleCells(HANDLE output, PresentState& state, const CellBuffer& cells,
                         const GlyphBuffer& glyphs) {
  const bool clear = state.clearFirst;
  state.clearFirst = false;
  if (state.tooSmall) {
    if (clear) ShowNotice(output, SmallScreenNotice(state.device, state.size));
    state.repaint = true;
    return clear;
  }
  if (clear) WipeConsoleCells(output);
  const bool written = WriteChangedCells(output, state, cells, glyphs);
  state.repaint = false;
  state.shown = cells;
  state.shownGlyphs = glyphs;
  return written || clear;
}

void PlaceConsoleCursor(HANDLE output, int row, int column) {
  SetConsoleTextAttribute(output, PlainAttribute);
  SetConsoleCursorPosition(output, CellAt(row, column));
}

}  // namespace gl
