// The writing rules of the 80x25 screen, applied to the cell buffer alone:
// fit rule, pending column 81, wrap, scroll of rows 1-24, zones and tabs.
#include "console/terminal/TextScreen.h"

#include <algorithm>

#include "console/NumberText.h"
#include "console/Stop.h"

namespace gl {

namespace {

// Turns text and control codes into changes of the global Screen. A written item first passes the
// fit rule, then goes byte by byte through the control-code switch, and its glyphs end in one cell
// write that uses the current colours. A glyph in column 80 leaves the position at 81, and the
// line end this owes is made just before the next glyph. A line end on row 24 or 25 scrolls the
// window. Calls with a bad position or colour stop before they change anything.
constexpr int WindowTop = 1;
constexpr int TabWidth = 8;
constexpr int LastZoneStart = 67;  // a zone needs 14 columns left from its start
constexpr std::uint8_t Blank = ' ';

// The control codes that move the writing position or change the window
// instead of showing a glyph.
constexpr std::uint8_t Bell = 7;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t HomeCode = 11;   // to the top left of the window
constexpr std::uint8_t ClearCode = 12;  // the window blanked, then its top left
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t CursorRight = 28;
constexpr std::uint8_t CursorLeft = 29;
constexpr std::uint8_t CursorUp = 30;
constexpr std::uint8_t CursorDown = 31;

void PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  const std::size_t i = CellIndex(row, column);
  Screen.cells[i] = character;
  Screen.cells[i + 1] = attribute;
  // i counts bytes, two to a cell, so i / 2 is the glyph's place: row 2, column 1 has i = 160 and
  // glyph 80.
  Screen.glyphs[i / 2] = 0;
}

void BlankRows(int first, int last, std::uint8_t attribute) {
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) PutCell(r, c, Blank, attribute);
  }
}

void ScrollWindow() {
  const std::size_t rowBytes = ScreenColumns * 2;
  // Going upwards through the bytes reads each row before it is overwritten. The last source is
  // row 24, so row 25 takes no part.
  for (std::size_t i = 0; i < (WindowBottom - 1) * rowBytes; ++i) {
    Screen.cells[i] = Screen.cells[i + rowBytes];
  }
  for (std::size_t i = 0; i < (WindowBottom - 1) * ScreenColumns; ++i) {
    Screen.glyphs[i] = Screen.glyphs[i + ScreenColumns];
  }
  BlankRows(WindowBottom, WindowBottom, CurrentAttribute());
}

// Row 25 sits outside the window: a line end there scrolls the window and
// lands on row 24, leaving row 25 itself untouched.
void MakeLineEnd() {
  Screen.column = 1;
  if (Screen.row < WindowBottom) {
    ++Screen.row;
    return;
  }
  ScrollWindow();
  Screen.row = WindowBottom;
}

void PutGlyph(std::uint8_t character) {
  // The wrap waits until a glyph needs the room, so a row 24 filled to column 80 does not scroll
  // by itself.
  if (Screen.column == PendingColumn) MakeLineEnd();
  PutCell(Screen.row, Screen.column, character, CurrentAttribute());
  ++Screen.column;
}

void WriteBlanks(int count) {
  for (int i = 0; i < count; ++i) PutGlyph(Blank);
}

void PutCharacter(std::uint8_t character) {
  switch (character) {
    case Bell:  // the beep has no cell to show
      return;
    case Tab: {
      if (Screen.column == PendingColumn) MakeLineEnd();
      // Stops lie at 9, 17 and so on up to 81: from column 10 it is 17, from column 75 it is 81,
      // which leaves the position pending.
      const int stop = ((Screen.column - 1) / TabWidth + 1) * TabWidth + 1;
      do {
        PutGlyph(Blank);
      } while (Screen.column < stop && Screen.column <= ScreenColumns);
      return;
    }
    case LineFeed:
    case CarriageReturn: MakeLineEnd(); return;
    case HomeCode:
      Screen.row = WindowTop;
      Screen.column = 1;
      return;
    case ClearCode:
      // Row 25 keeps its cells here, while ClearScreen blanks it too.
      BlankRows(WindowTop, WindowBottom, CurrentAttribute());
      Screen.row = WindowTop;
      Screen.column = 1;
      return;
    case CursorRight:
      if (Screen.column < ScreenColumns) ++Screen.column;
      return;
    case CursorLeft:
      if (Screen.column > 1) Screen.column = std::min(Screen.column - 1, ScreenColumns);
      return;
    case CursorUp:
      if (Screen.row > WindowTop) --Screen.row;
      return;
    case CursorDown:
      if (Screen.row < WindowBottom) ++Screen.row;
      return;
    default: PutGlyph(character);
  }
}

void WriteItem(std::string_view text) {
  const int n = static_cast<int>(text.size());
  const int k = Screen.column;
  // At column 71 ten characters still fit (81 - 71 = 10) and eleven start on a new row. An item at
  // column 1 stays there and wraps if it is too long. Control bytes count towards the length like
  // glyphs.
  if (n > 0 && k != 1 && n > PendingColumn - k) MakeLineEnd();
  for (char ch : text) PutCharacter(static_cast<std::uint8_t>(ch));
}

[[noreturn]] void StopIllegal(std::source_location at) {
  StopWithError("Illegal function call", at);
}

// Blanks in light grey from the start, so that a present before the first
// clear shows an empty screen rather than black on black.
TextScreen BlankScreen() {
  TextScreen s;
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = Blank;
    s.cells[i + 1] = 7;
  }
  return s;
}

}  // namespace

TextScreen Screen = BlankScreen();

void ResetTextScreen() {
  // The colours come first, as the blanking below takes its attribute from them.
  Screen.foreground = 7;
  Screen.background = 0;
  BlankRows(1, ScreenRows, CurrentAttribute());
  Screen.row = 1;
  Screen.column = 1;
}

std::uint8_t AttributeFor(int foreground, int background) {
  // Foreground 20 on background 9 gives 1 * 16 + 4 + 128 = 148. The largest colours that SetColor
  // lets through give 255, which still fits the byte.
  int attribute = (background % 8) * 16 + foreground % 16;
  if (foreground >= 16) attribute += 128;
  return static_cast<std::uint8_t>(attribute);
}

std::uint8_t CurrentAttribute() { return AttributeFor(Screen.foreground, Screen.background); }

void ClearScreen() {
  BlankRows(1, ScreenRows, CurrentAttribute());
  Screen.row = 1;
  Screen.column = 1;
}

void Locate(int row, std::source_location at) {
  if (row < 1 || row > ScreenRows) StopIllegal(at);
  Screen.row = row;
}

void Locate(int row, int column, std::source_location at) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) StopIllegal(at);
  Screen.row = row;
  Screen.column = column;
}

void SetColor(int foreground, int background, std::source_location at) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) StopIllegal(at);
  Screen.foreground = foreground;
  Screen.background = background;
}

void Write(std::string_view text) { WriteItem(text); }

void WriteLine(std::string_view text) {
  WriteItem(text);
  MakeLineEnd();
}

void WriteNumber(float value) { WriteItem(PrintFormat(value)); }

void NextZone() {
  // From column 15 the next zone starts at 29; from 57 it would be 71, past the limit, so the line
  // ends instead.
  const int zone = ((Screen.column - 1) / PrintZoneWidth + 1) * PrintZoneWidth + 1;
  if (zone > LastZoneStart) {
    MakeLineEnd();
    return;
  }
  WriteBlanks(zone - Screen.column);
}

void TabTo(int column) {
  // Targets past the width wrap round and those below 1 count as 1, so 85 becomes 5 and 80 stays
  // 80. The pending column lies past every target and so leads to a new row.
  const int target = (std::max(column, 1) - 1) % LineWidth + 1;
  if (Screen.column <= target) {
    WriteBlanks(target - Screen.column);
    return;
  }
  MakeLineEnd();
  WriteBlanks(target - 1);
}

void SetAttribute(int row, int column, int attribute, std::source_location at) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns || attribute < 0 ||
      attribute > 255) {
    StopIllegal(at);
  }
  // Only the attribute byte changes, so the cell keeps its character and its glyph.
  Screen.cells[CellIndex(row, column) + 1] = static_cast<std::uint8_t>(attribute);
}

void SetGlyph(int row, int column, char32_t glyph, std::source_location at) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) StopIllegal(at);
  Screen.glyphs[CellIndex(row, column) / 2] = glyph;
}

char32_t GlyphAt(int row, int column) { return Screen.glyphs[CellIndex(row, column) / 2]; }

std::uint8_t CharacterAt(int row, int column) { return Screen.cells[CellIndex(row, column)]; }

std::uint8_t AttributeAt(int row, int column) { return Screen.cells[CellIndex(row, column) + 1]; }

std::string RowText(int row) {
  std::string text;
  text.reserve(ScreenColumns);
  for (int c = 1; c <= ScreenColumns; ++c) text.push_back(static_cast<char>(CharacterAt(row, c)));
  return text;
}

}  // namespace gl
