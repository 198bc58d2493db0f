// The print-back: the cells as plain lines for the main screen, so that the
// exit banner or a stop's text stands above the shell prompt.
#include "console/terminal/PrintBack.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "console/terminal/Renderer.h"

namespace gl {

namespace {

constexpr std::string_view LineEnd = "\x1b[0m\r\n";

// 0 and 255 show as blanks too.
bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

std::uint8_t CharacterAt(const CellBuffer& cells, int row, int column) {
  return cells[CellIndex(row, column)];
}

// The last column of the row that holds text, 0 when none does.
int LastTextColumn(const CellBuffer& cells, int row) {
  for (int column = ScreenColumns; column >= 1; --column) {
    if (!IsBlank(CharacterAt(cells, row, column))) return column;
  }
  return 0;
}

}  // namespace

std::size_t FormatPrintBack(const CellBuffer& cells, char* out) {
  int first = 1;
  while (first <= ScreenRows && LastTextColumn(cells, first) == 0) ++first;
  int last = ScreenRows;
  while (last >= first && LastTextColumn(cells, last) == 0) --last;
  std::size_t n = 0;
  for (int row = first; row <= last; ++row) {
    const int end = LastTextColumn(cells, row);
    int attribute = UnknownAttribute;
    for (int column = 1; column <= end; ++column) {
      const std::size_t i = CellIndex(row, column);
      if (cells[i + 1] != attribute) {
        attribute = cells[i + 1];
        n += FormatColours(UnknownAttribute, cells[i + 1], out + n);
      }
      n += EncodeGlyph(cells[i], out + n);
    }
    std::memcpy(out + n, LineEnd.data(), LineEnd.size());
    n += LineEnd.size();
  }
  return n;
}

std::string PrintBackText(const CellBuffer& cells) {
  std::string out(PrintBackCapacity, '\0');
  out.resize(FormatPrintBack(cells, out.data()));
  return out;
}

}  // namespace gl
