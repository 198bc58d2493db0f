// The side area's cells: written in place, nothing scrolls or wraps, and a
// write outside the area is left out.
#include "console/terminal/SideArea.h"

#include <algorithm>
#include <string>

#include "console/FileText.h"

namespace gl {

// Holds the one shared grid as two parallel arrays, where cell n has its character at byte 2n, its
// attribute at 2n + 1 and its glyph at entry n, and sends text through the single-cell write,
// whose bounds check does the cutting at the edges.
SideArea Side;

void ClearSideArea(std::uint8_t attribute, int rows) {
  Side.rows = std::clamp(rows, ScreenRows, SideRowsLimit);
  // The rows in use only: a taller area later clears its own.
  const auto cells = static_cast<std::size_t>(Side.rows) * SideColumns;
  for (std::size_t i = 0; i < cells * 2; i += 2) {
    Side.cells[i] = ' ';
    Side.cells[i + 1] = attribute;
  }
  std::fill_n(Side.glyphs.begin(), cells, char32_t{0});
}

void PutSideCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
                 char32_t glyph) {
  if (row < 1 || row > Side.rows || column < 1 || column > SideColumns) return;
  const auto cell = static_cast<std::size_t>((row - 1) * SideColumns + column - 1);
  Side.cells[cell * 2] = character;
  Side.cells[cell * 2 + 1] = attribute;
  Side.glyphs[cell] = glyph;
}

void PutSideText(int row, int column, std::uint8_t attribute, std::string_view text) {
  for (char32_t c : FileTextCharacters(text)) {
    const CellCharacter cell = CellFor(c);
    PutSideCell(row, column++, attribute, static_cast<std::uint8_t>(cell.byte), cell.glyph);
  }
}

// The row must be 1..25, as nothing here checks it.
std::string SideRowText(int row) {
  std::string text;
  for (int column = 1; column <= SideColumns; ++column) {
    text.push_back(static_cast<char>(Side.cells[((row - 1) * SideColumns + column - 1) * 2]));
  }
  return text;
}

}  // namespace gl
