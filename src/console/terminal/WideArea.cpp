// The wide area's cells: written in place, nothing scrolls or wraps.
#include "console/terminal/WideArea.h"

#include <algorithm>

#include "console/FileText.h"

namespace gl {

// Keeps one shared grid of cells, sized at run time, which drawing code fills in place.
// OpenWideArea has to come first: before it the grid has no rows or columns, and every write falls
// outside. Closing only lowers the flag, so the cells stay until the next open blanks them.
WideArea Wide;

void OpenWideArea(int columns, int rows, std::uint8_t attribute) {
  Wide.open = true;
  Wide.columns = std::clamp(columns, 1, WideColumnsLimit);
  Wide.rows = std::clamp(rows, 1, WideRowsLimit);
  const auto cells = static_cast<std::size_t>(Wide.columns) * static_cast<std::size_t>(Wide.rows);
  Wide.cells.resize(cells * 2);
  // The resize keeps old bytes, so each cell is overwritten here.
  for (std::size_t i = 0; i < Wide.cells.size(); i += 2) {
    Wide.cells[i] = ' ';
    Wide.cells[i + 1] = attribute;
  }
  Wide.glyphs.assign(cells, 0);
}

void CloseWideArea() { Wide.open = false; }

void PutWideCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
                 char32_t glyph) {
  if (row < 1 || row > Wide.rows || column < 1 || column > Wide.columns) return;
  // With 100 columns, row 2, column 3 is cell 102, its bytes at 204 and 205.
  const auto cell = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(Wide.columns) +
                    static_cast<std::size_t>(column - 1);
  Wide.cells[cell * 2] = character;
  Wide.cells[cell * 2 + 1] = attribute;
  Wide.glyphs[cell] = glyph;
}

void PutWideText(int row, int column, std::uint8_t attribute, std::string_view text) {
  // The column runs on past the edge; PutWideCell drops what lies outside.
  for (char32_t c : FileTextCharacters(text)) {
    const CellCharacter cell = CellFor(c);
    PutWideCell(row, column++, attribute, static_cast<std::uint8_t>(cell.byte), cell.glyph);
  }
}

std::string WideRowText(int row) {
  std::string text;
  if (row < 1 || row > Wide.rows) return text;
  const auto start = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(Wide.columns);
  for (int column = 0; column < Wide.columns; ++column) {
    text.push_back(static_cast<char>(Wide.cells[(start + static_cast<std::size_t>(column)) * 2]));
  }
  return text;
}

}  // namespace gl
