// A second, small cell area right of the 80x25 screen, for a terminal wide
// enough to show it beside the screen: plain cells without writing rules,
// which the presenter places from column 81 on.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/terminal/TextScreen.h"

namespace gl {

constexpr int SideColumns = 40;
constexpr int SideFirstColumn = ScreenColumns + 1;

// The area is as tall as the screen, or as the terminal when that is taller,
// up to this many rows.
constexpr int SideRowsLimit = 200;

using SideCellBuffer = std::array<std::uint8_t, SideRowsLimit * SideColumns * 2>;
using SideGlyphBuffer = std::array<char32_t, SideRowsLimit * SideColumns>;

struct SideArea {
  SideCellBuffer cells{};  // character and attribute bytes, as the screen's
  SideGlyphBuffer glyphs{};
  int rows = ScreenRows;  // the rows in use, from ScreenRows to SideRowsLimit
};

extern SideArea Side;

// Every cell blank in the attribute; `rows` (cut to ScreenRows to
// SideRowsLimit) the rows in use from now on.
void ClearSideArea(std::uint8_t attribute, int rows = ScreenRows);
// The text from row 1..rows, column 1..SideColumns of the area, cut at its
// edge; shown by the rule for texts from files (console/FileText.h), so
// control characters show as "?".
void PutSideText(int row, int column, std::uint8_t attribute, std::string_view text);
// One cell, its character byte and a glyph beyond code page 437 (0: none).
void PutSideCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
                 char32_t glyph = 0);
// The characters of a row of the area, for tests.
std::string SideRowText(int row);

}  // namespace gl
