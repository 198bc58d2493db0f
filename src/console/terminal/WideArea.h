// The cells of a whole terminal larger than 80x25, for a screen that uses
// all of it (the map page): while it is open and fits the terminal, the
// presents show it in place of the 80x25 screen and the side area, which
// keep their cells for when it closes. Plain cells without writing rules,
// as the side area's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// The largest area kept; a larger terminal shows it in its top-left corner.
constexpr int WideColumnsLimit = 400;
constexpr int WideRowsLimit = 200;

struct WideArea {
  bool open = false;
  int columns = 0, rows = 0;
  std::vector<std::uint8_t> cells;  // rows x columns: character and attribute bytes
  std::vector<char32_t> glyphs;     // a glyph beyond code page 437 per cell, 0: none
};

extern WideArea Wide;

// Opens the area at that size (cut to the limits) with every cell blank in
// the attribute.
void OpenWideArea(int columns, int rows, std::uint8_t attribute);
void CloseWideArea();
// One cell from row 1, column 1; a cell outside the area is left out.
void PutWideCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
                 char32_t glyph = 0);
// The text cut at the area's edge; shown by the rule for texts from files
// (console/FileText.h), so control characters show as "?".
void PutWideText(int row, int column, std::uint8_t attribute, std::string_view text);
// The characters of a row, for tests.
std::string WideRowText(int row);

}  // namespace gl
