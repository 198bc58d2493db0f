// The frame diff: the terminal bytes that turn the cells as last shown into
// the cells now, for an ANSI terminal with autowrap off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "console/terminal/SideArea.h"
#include "console/terminal/TextScreen.h"
#include "console/terminal/WideArea.h"

namespace gl {

constexpr int UnknownAttribute = -1;

// Where the terminal's cursor stands and the attribute it draws with, as the
// renderer's own bytes left them; 0 and UnknownAttribute while not known.
struct Pen {
  int row = 0;
  int column = 0;
  int attribute = UnknownAttribute;
  // The terminal's last column, where the cursor stays after a glyph with
  // autowrap off; a terminal wider than the screen moves it on past 80.
  int lastColumn = ScreenColumns;
};

// Only changed cells (every cell when `full`), in one string for one write.
// Colours go as changes from the pen's attribute and the cursor moves the
// shortest way from where it stands; a full repaint trusts no pen.
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full, Pen& pen);
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full);
// The same with the cells' glyphs beyond code page 437: a cell whose glyph
// changed is sent too, and a glyph goes in place of the character byte while
// such glyphs show.
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now,
                          const GlyphBuffer& shownGlyphs, const GlyphBuffer& nowGlyphs, bool full,
                          Pen& pen);
// The side area's changes, at the columns right of the screen; the same pen.
// No row past `terminalRows` is sent.
std::string RenderSideChanges(const SideArea& shown, const SideArea& now, bool full, Pen& pen,
                              int terminalRows = ScreenRows);
// The wide area's changes from the terminal's top-left corner; every cell
// when `full` or when the area shown had another size.
std::string RenderWideChanges(const WideArea& shown, const WideArea& now, bool full, Pen& pen);

// Where a program's output must stay readable, the cells written after it go
// out as plain lines under it instead of in their places: the text from
// (row, column) up to the writing position (`toRow`, `toColumn`), each
// finished row without its trailing blanks and ended by CR LF. Moves (row,
// column) on to the writing position; a writing position above it (the
// cells scrolled) goes on from there.
std::string RenderLines(const CellBuffer& cells, int& row, int& column, int toRow, int toColumn);

// For callers that format into fixed buffers (the print-back runs in signal
// handlers): at most this many bytes for one glyph and one colour code.
constexpr std::size_t MaxGlyphBytes = 4;
constexpr std::size_t MaxColourBytes = 16;

// The colour codes that turn the attribute `from` into `attribute`, only
// for what changes; from UnknownAttribute a reset first and every code.
// Returns their length.
std::size_t FormatColours(int from, std::uint8_t attribute, char* out);
// The glyph of a code page 437 character in the current character set.
std::size_t EncodeGlyph(std::uint8_t code, char* out);

// The UTF-8 bytes of a character up to U+FFFF, as every glyph of code page
// 437 is: at most 3 of them; returns how many.
constexpr std::size_t EncodeUtf8(char32_t code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (code >> 12));
  out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (code & 0x3F));
  return 3;
}

// Glyphs outside ASCII go out through `encode`, which gives the character
// set's bytes for a Unicode character or "" where the set has none ("?" then).
void UseCharacterSet(const std::function<std::string(char32_t)>& encode);
// Back to UTF-8, the character set at program start.
void UseUtf8();

// Whether glyphs beyond code page 437 can show: in UTF-8 only (a character
// set of the locale has no braille), and where the screen says it draws them.
// UseCharacterSet turns it off and UseUtf8 on.
void ShowBeyondCodePage(bool shown);
bool BeyondCodePageShows();

}  // namespace gl
