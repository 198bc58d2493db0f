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

using SideCellBuffer = std::array<std::uint8_t, ScreenRows * SideColumns * 2>;
using SideGlyphBuffer = std::array<char32_t, ScreenRows * SideColumns>;

struct SideArea {
  SideCellBuffer cells{};  // character and attribute bytes, as the screen's
  SideGlyphBuffer glyphs{};
};

extern SideArea Side;

// Every cell blank in the attribute.
void ClearSideArea(std::uint8_t attribute);
// The text from row 1..25, column 1..SideColumns of the area, cut at its
// edge; shown by the rule for texts from files (console/FileText.h), so
// control characters show as "?".
void PutSideText(int row, int column, std::uint8_t attribute, std::string_view text);
// One cell, its character byte and a glyph beyond code page 437 (0: none).
void PutSideCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
                 char32_t glyph = 0);
// The characters of a row of the area, for tests.
std::string SideRowText(int row);

}  // namespace gl
