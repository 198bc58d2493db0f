// The print-back after the end: which rows, where each ends, its colours, and
// the line ends that leave the cursor at the start of a fresh line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fixtures.h"
#include "console/terminal/PrintBack.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

void Put(CellBuffer& cells, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    PutCell(cells, row, column++, static_cast<std::uint8_t>(c), attribute);
  }
}

// The print-back with every colour code written as {attribute in hex}.
std::string Readable(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes.compare(i, 4, "\x1b[0m") == 0) {
      out += "{reset}";
      i += 4;
    } else if (bytes[i] == '\x1b') {
      const std::size_t end = bytes.find('m', i);
      out += "{" + bytes.substr(i + 2, end - i - 2) + "}";
      i = end + 1;
    } else if (bytes[i] == '\r' || bytes[i] == '\n') {
      out += bytes[i] == '\r' ? "\\r" : "\\n";
      ++i;
    } else {
      out += bytes[i++];
    }
  }
  return out;
}

TEST(PrintBackTest, ABlankScreenLeavesNothing) {
  EXPECT_EQ(PrintBackText(BlankCells(7)), "");
  EXPECT_EQ(PrintBackText(BlankCells(0x47)), "");  // a painted block is no text either
  CellBuffer zeros{};
  EXPECT_EQ(PrintBackText(zeros), "");
}

TEST(PrintBackTest, RowsFromTheFirstToTheLastWithTextEachCutAtItsLastCharacter) {
  CellBuffer cells = BlankCells(7);
  Put(cells, 3, 3, "top", 7);
  Put(cells, 7, 1, "   ", 0x17);  // blanks on blue: trailing blanks, cut away
  Put(cells, 9, 5, "x", 14);
  EXPECT_EQ(Readable(PrintBackText(cells)),
            "{0;37;40}  top{reset}\\r\\n"
            "{reset}\\r\\n{reset}\\r\\n{reset}\\r\\n"
            "{reset}\\r\\n{reset}\\r\\n"
            "{0;37;40}    {0;93;40}x{reset}\\r\\n");
}

TEST(PrintBackTest, ColoursChangeOnlyWhereTheAttributeDoesAndBlinkStays) {
  CellBuffer cells = BlankCells(0x1E);  // the status bar: yellow on blue
  Put(cells, 25, 1, "Page", 0x1E);
  Put(cells, 25, 5, "ab", 0xA0);  // black on green, blinking
  Put(cells, 25, 80, "z", 0x1E);  // text up to the last column
  EXPECT_EQ(Readable(PrintBackText(cells)),
            "{0;93;44}Page{0;30;42;5}ab{0;93;44}" + std::string(73, ' ') + "z{reset}\\r\\n");
}

TEST(PrintBackTest, GlyphsAreThoseOfTheScreen) {
  CellBuffer cells = BlankCells(7);
  Put(cells, 1, 1, "\x01 \xdb", 7);  // the smiling face, a blank, a full block
  EXPECT_EQ(PrintBackText(cells), "\x1b[0;37;40m\u263a \u2588\x1b[0m\r\n");
}

TEST(PrintBackTest, AFullScreenFitsTheBufferWithAColourForEveryCell) {
  CellBuffer cells = BlankCells(7);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Put(cells, row, column, "\xdb",
          static_cast<std::uint8_t>(0x80 | ((row + column) % 2 ? 0x7F : 0x7E)));
    }
  }
  const std::string text = PrintBackText(cells);
  EXPECT_LT(text.size(), PrintBackCapacity);
  std::size_t lines = 0;
  for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 25u);
}

// A locale's character set without UTF-8: the glyphs it has go out in its
// bytes, the others as "?", on the screen and in the print-back alike.
TEST(PrintBackTest, GlyphsInTheLocaleCharacterSetOrAQuestionMark) {
  UseCharacterSet([](char32_t code) {
    return code == U'\u00e9' ? std::string("\xe9") : std::string();  // only é
  });
  CellBuffer cells = BlankCells(7);
  Put(cells, 1, 1, "caf\x82 \x01!", 7);  // 0x82 is é in code page 437
  const std::string back = PrintBackText(cells);
  const std::string drawn = RenderChanges(cells, cells, true);
  UseUtf8();
  EXPECT_EQ(back, "\x1b[0;37;40mcaf\xe9 ?!\x1b[0m\r\n");
  EXPECT_NE(drawn.find("caf\xe9 ?!"), std::string::npos);
  EXPECT_EQ(PrintBackText(cells), "\x1b[0;37;40mcaf\u00e9 \u263a!\x1b[0m\r\n");
}

}  // namespace

}  // namespace gl
