// The rule for texts from files and names: UTF-8 where the bytes are UTF-8,
// code page 437 for any other byte, "?" for every control character; and
// what the cells show of the characters.
#include "console/FileText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/SideArea.h"

namespace gl {

namespace {

TEST(FileTextTest, UTF8StaysOtherBytesAreCodePage437ControlsAreQuestionMarks) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;  // in UTF-8
  };
  const std::vector<Case> cases = {
      {"ASCII", "The Arena 2", "The Arena 2"},
      {"C0 and DEL", "\x1b]0;owned\x07 Pit\x7f", "?]0;owned? Pit?"},
      {"C1 in UTF-8",
       "A\xc2\x9b"
       "2J\xc2\x80\xc2\x9f",
       "A?2J??"},
      {"raw C1 bytes, code page 437 letters",
       "A\x9b"
       "2J\x9d\x9c\x82\x80",
       "A\u00a22J\u00a5\u00a3\u00e9\u00c7"},
      {"UTF-8 letters", "\xc3\xa4.ini \xc3\x9cnter \xc4\x80", "\u00e4.ini \u00dcnter \u0100"},
      {"UTF-8 beyond the basic plane", "\xf0\x9f\x98\x80", "\U0001F600"},
      {"a cut sequence", "\xc3", "\u251c"},
      {"a sequence cut by ASCII", "\xe2\x82x", "\u0393\u00e9x"},
      {"an overlong form", "\xc0\xaf", "\u2514\u00bb"},
      {"a surrogate", "\xed\xa0\x80", "\u03c6\u00e1\u00c7"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "\u2320\u00c9\u00c7\u00c7"},
      {"a lone continuation byte", "\xa4", "\u00f1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FileTextUtf8(c.bytes), c.shown);
  }
}

// Whatever the bytes, the text is valid UTF-8 (it reads back as itself) and
// holds no control character: no byte from 0x80 to 0x9F is outside a whole
// character.
TEST(FileTextTest, NoControlCharacterAndNothingButUTF8ComesOutOfAnyBytes) {
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
      inputs.push_back({static_cast<char>(0xE2), static_cast<char>(a), static_cast<char>(b)});
    }
  }
  for (const std::string& bytes : inputs) {
    const std::string shown = FileTextUtf8(bytes);
    const std::u32string characters = FileTextCharacters(bytes);
    ASSERT_EQ(FileTextCharacters(shown), characters) << testing::PrintToString(bytes);
    for (char32_t c : characters) {
      ASSERT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << testing::PrintToString(bytes);
    }
  }
}

TEST(FileTextTest, ACellShowsItsCodePageByteOrAOneColumnGlyph) {
  struct Case {
    char32_t character;
    char byte;
    char32_t glyph;
  };
  const std::vector<Case> cases = {
      {U'A', 'A', 0},         {U'\u00e4', '\x84', 0},  {U'\u2592', '\xb1', 0},
      {U'\u00a0', '\xff', 0}, {U'\u0100', '?', 0x100}, {U'\u0416', '?', 0x416},
      {U'\u0301', '?', 0},    {U'\u65e5', '?', 0},     {U'\U0001F600', '?', 0},
      {U'\u263a', '?', 0},  // code page 437 has it as byte 1, which writes no glyph
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.character));
    const CellCharacter cell = CellFor(c.character);
    EXPECT_EQ(cell.byte, c.byte);
    EXPECT_EQ(cell.glyph, c.glyph);
  }
}

TEST(FileTextTest, TheSideAreaTakesTextByTheRule) {
  ClearSideArea(7);
  PutSideText(2, 1, 7, "\xc3\xa4\xc4\x80\x1b\x9b\xe6\x97\xa5!");
  EXPECT_EQ(SideRowText(2).substr(0, 6), "\x84??\x9b?!");
  EXPECT_EQ(Side.glyphs[SideColumns + 1], U'\u0100');
  EXPECT_EQ(Side.glyphs[SideColumns + 4], 0u);  // the wide character: "?" alone
  ClearSideArea(0);
}

}  // namespace

}  // namespace gl
