// The writing rules of the text screen, checked on the cells and the writing
// position: fit rule, pending column, line ends, scroll, zones, tabs, numbers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeTerminal.h"
#include "Fixtures.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

using Position = std::pair<int, int>;

// The column can be 81, the pending column, after a character was written into column 80.
Position At() { return {Screen.row, Screen.column}; }

// Puts a distinct letter into column 1 of every row, to see rows move.
void MarkRows() {
  // The 25 rows get 'A' to 'Y': row 17 has 'Q', row 18 'R', row 24 'X' and row 25 'Y'. The last
  // write leaves the position at (25, 2), so callers set their own position afterwards.
  for (int r = 1; r <= ScreenRows; ++r) {
    Locate(r, 1);
    Write(std::string(1, static_cast<char>('A' + r - 1)));
  }
}

class TextScreenTest : public ::testing::Test {
 protected:
  // `Screen` is shared by the tests, so cells, colours and position from an earlier test have to
  // go before each one.
  void SetUp() override {
    fake::Reset();
    ResetTextScreen();
  }
};

TEST_F(TextScreenTest, ResetGivesBlanksInLightGreyAtTheTopLeft) {
  Write("junk");
  SetColor(14, 4);
  ResetTextScreen();
  EXPECT_EQ(At(), Position(1, 1));
  EXPECT_EQ(CurrentAttribute(), 7);
  EXPECT_EQ(RowText(1), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(25, 80), 7);
}

TEST_F(TextScreenTest, SetColorGivesTheAttributeOfWhatIsWrittenNext) {
  struct Case {
    int fg, bg, attribute;
  };
  // The attribute is the low four bits of the foreground, plus 16 times the low three bits of the
  // background, plus 128 if the foreground is 16 or more. 14 on 4 gives 64 + 14 = 78; 1 on 10
  // gives 2 * 16 + 1 = 33, as the background's top bit drops out; 23 on 9 gives 128 + 16 + 7 =
  // 151.
  const std::vector<Case> cases = {
      {7, 0, 7},   {14, 0, 14}, {9, 0, 9},   {10, 0, 10},  {12, 0, 12},   {8, 0, 8},    {4, 0, 4},
      {14, 4, 78}, {7, 1, 23},  {12, 1, 28}, {14, 1, 30},  {11, 1, 27},   {1, 1, 17},   {1, 7, 113},
      {4, 7, 116}, {0, 10, 32}, {1, 10, 33}, {16, 0, 128}, {31, 15, 255}, {23, 9, 151},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fg) + " on " + std::to_string(c.bg));
    EXPECT_EQ(AttributeFor(c.fg, c.bg), c.attribute);
    SetColor(c.fg, c.bg);
    EXPECT_EQ(CurrentAttribute(), c.attribute);
    Locate(5, 5);
    Write("A");
    EXPECT_EQ(AttributeAt(5, 5), c.attribute);
    EXPECT_EQ(CharacterAt(5, 5), 'A');
  }
  // Earlier cells keep their attribute.
  SetColor(7, 0);
  Locate(6, 1);
  Write("B");
  SetColor(14, 1);
  EXPECT_EQ(AttributeAt(6, 1), 7);
}

TEST_F(TextScreenTest, OutOfRangeValuesStopWithIllegalFunctionCall) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*call)();
  };
  const std::vector<Case> cases = {
      {"SetColor 7 on 16", [] { SetColor(7, 16); }},
      {"SetColor 32 on 0", [] { SetColor(32, 0); }},
      {"SetColor -1 on 0", [] { SetColor(-1, 0); }},
      {"SetColor 0 on -1", [] { SetColor(0, -1); }},
      {"Locate row 0", [] { Locate(0); }},
      {"Locate row 26", [] { Locate(26); }},
      {"Locate 1, 0", [] { Locate(1, 0); }},
      {"Locate 1, 81", [] { Locate(1, 81); }},
      {"Locate 26, 1", [] { Locate(26, 1); }},
      {"SetAttribute row 0", [] { SetAttribute(0, 1, 7); }},
      {"SetAttribute row 26", [] { SetAttribute(26, 1, 7); }},
      {"SetAttribute column 81", [] { SetAttribute(1, 81, 7); }},
      {"SetAttribute 256", [] { SetAttribute(1, 1, 256); }},
      {"SetAttribute -1", [] { SetAttribute(1, 1, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a fresh terminal and screen, the message left by the case before could satisfy the
    // check below.
    fake::Reset();
    ResetTextScreen();
    Stopped(c.call);
    EXPECT_TRUE(ScreenShows("Illegal function call"));
  }
}

TEST_F(TextScreenTest, ValuesAtTheEdgesOfTheRangesAreAccepted) {
  SetColor(31, 15);
  SetColor(0, 0);
  Locate(25, 80);
  EXPECT_EQ(At(), Position(25, 80));
  // The position moves away first, so the next two calls show that SetAttribute goes by its own
  // row and column.
  Locate(1, 1);
  SetAttribute(25, 80, 255);
  SetAttribute(1, 1, 0);
  EXPECT_EQ(AttributeAt(25, 80), 255);
  EXPECT_EQ(AttributeAt(1, 1), 0);
}

TEST_F(TextScreenTest, FitRuleDecidesWhereAnItemStarts) {
  struct Case {
    int column;
    int length;
    Position first;  // where the first character lands
    Position after;  // the writing position afterwards
  };
  // An item fits if column + length - 1 is at most 80. From column 77, four characters end in 80
  // and stay, while five would end in 81 and start on the next row. An item at column 1 is not
  // moved, whatever its length: of 85 characters 80 fill row 10 and 5 go to row 11, which leaves
  // column 6.
  const std::vector<Case> cases = {
      {77, 5, {11, 1}, {11, 6}},    // does not fit: next row
      {77, 4, {10, 77}, {10, 81}},  // fits exactly: pending
      {5, 80, {11, 1}, {11, 81}},   // moved down, then fills the row
      {1, 80, {10, 1}, {10, 81}},   // a row from column 1
      {1, 85, {10, 1}, {11, 6}},    // longer than a row from column 1: wraps
      {80, 1, {10, 80}, {10, 81}},  // the last column
      {80, 2, {11, 1}, {11, 3}},    // does not fit in the last column
      {2, 79, {10, 2}, {10, 81}},   // fills the rest of the row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + ", length " + std::to_string(c.length));
    ResetTextScreen();
    Locate(10, c.column);
    Write(std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_EQ(CharacterAt(c.first.first, c.first.second), 'x');
    // The blank on the left shows that no character landed before the expected start; column 1 has
    // no cell there to look at.
    if (c.first.second > 1) {
      EXPECT_EQ(CharacterAt(c.first.first, c.first.second - 1), ' ');
    }
    EXPECT_EQ(At(), c.after);
  }
}

TEST_F(TextScreenTest, PendingColumnWaitsForTheNextCharacter) {
  Locate(10, 77);
  Write("abcd");
  EXPECT_EQ(At(), Position(10, 81));
  Write("");  // an empty item makes no line end
  EXPECT_EQ(At(), Position(10, 81));
  Write("e");
  EXPECT_EQ(CharacterAt(11, 1), 'e');
  EXPECT_EQ(At(), Position(11, 2));
}

TEST_F(TextScreenTest, EightyCharactersAndALineEndMoveDownOneRow) {
  MarkRows();
  Locate(17, 1);
  // The 80 characters leave the position pending in column 81, and the line end then uses up that
  // pending state. If both moved down, the position would be row 19 instead of 18.
  WriteLine(std::string(80, '#'));
  EXPECT_EQ(At(), Position(18, 1));
  EXPECT_EQ(CharacterAt(1, 1), 'A');  // nothing scrolled
  EXPECT_EQ(RowText(17), std::string(80, '#'));
  EXPECT_EQ(CharacterAt(18, 1), 'R');
}

TEST_F(TextScreenTest, LineEndOnRow24ScrollsTheWindowOnly) {
  MarkRows();
  SetColor(14, 1);
  Locate(24, 1);
  Write(std::string(80, '#'));
  EXPECT_EQ(At(), Position(24, 81));
  EXPECT_EQ(CharacterAt(1, 1), 'A');  // ending in column 80 scrolls nothing

  // The line end scrolls rows 1 to 24 up by one and blanks row 24. The 'W' of row 23 is then found
  // on row 22, and the full line of row 24 on row 23.
  WriteLine();
  EXPECT_EQ(At(), Position(24, 1));
  EXPECT_EQ(CharacterAt(1, 1), 'B');  // row 1's content is lost
  EXPECT_EQ(CharacterAt(22, 1), 'W');
  EXPECT_EQ(RowText(23), std::string(80, '#'));
  EXPECT_EQ(RowText(24), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(24, 1), 30);  // the new row is in the current colours
  EXPECT_EQ(AttributeAt(23, 1), 30);
  EXPECT_EQ(CharacterAt(25, 1), 'Y');  // row 25 stays
  EXPECT_EQ(AttributeAt(25, 1), 7);
}

TEST_F(TextScreenTest, LineEndOnRow25ScrollsAndLandsOnRow24) {
  MarkRows();
  Locate(25, 3);
  // Row 25 lies outside the scrolled window, so the text stays there, while the line end still
  // moves rows 1 to 24 up and puts the position on row 24.
  WriteLine("end");
  EXPECT_EQ(At(), Position(24, 1));
  EXPECT_EQ(CharacterAt(1, 1), 'B');
  EXPECT_EQ(RowText(24), std::string(80, ' '));
  EXPECT_EQ(RowText(25).substr(0, 5), "Y end");
}

TEST_F(TextScreenTest, WrapFromThePendingColumnOfRow25) {
  MarkRows();
  Locate(25, 80);
  // One column is left for two characters, so the item moves as a whole and column 80 of row 25
  // stays blank. The scroll takes the 'X' of row 24 to row 23.
  Write("ab");  // does not fit: line end first, then both on row 24
  EXPECT_EQ(At(), Position(24, 3));
  EXPECT_EQ(RowText(24).substr(0, 2), "ab");
  EXPECT_EQ(CharacterAt(23, 1), 'X');
  EXPECT_EQ(CharacterAt(25, 1), 'Y');
  EXPECT_EQ(CharacterAt(25, 80), ' ');
}

TEST_F(TextScreenTest, LocateWithARowAloneKeepsThePendingColumn) {
  Locate(18, 1);
  Write(std::string(80, '-'));
  EXPECT_EQ(At(), Position(18, 81));
  // The row changes but column 81 stays, so the next character first makes a line end and lands on
  // row 20, leaving row 19 blank.
  Locate(19);
  EXPECT_EQ(At(), Position(19, 81));
  Write("x");
  EXPECT_EQ(CharacterAt(20, 1), 'x');
  EXPECT_EQ(At(), Position(20, 2));
  EXPECT_EQ(RowText(19), std::string(80, ' '));
}

TEST_F(TextScreenTest, LocateMovesWithoutChangingCells) {
  Write("abc");
  // This copy of the whole buffer covers characters and attributes, so any cell touched by Locate
  // would show.
  const CellBuffer before = Screen.cells;
  Locate(7, 33);
  EXPECT_EQ(At(), Position(7, 33));
  Locate(9);
  EXPECT_EQ(At(), Position(9, 33));
  EXPECT_EQ(Screen.cells, before);
}

TEST_F(TextScreenTest, BlanksOneAtATimeFillTwoRows) {
  Locate(18, 1);
  // Each blank is an item of its own: the 80th leaves column 81 pending, the 81st starts row 19,
  // and the 160th leaves that row pending too. The line end after it therefore goes to row 20, not
  // 21.
  for (int i = 0; i < 160; ++i) Write(" ");
  EXPECT_EQ(At(), Position(19, 81));
  WriteLine();
  EXPECT_EQ(At(), Position(20, 1));
}

TEST_F(TextScreenTest, SixteenCharacterItemsPutFiveOnARow) {
  // Five items of 16 fill exactly 80 columns, so the fifth still fits and the sixth starts row 2,
  // ending with the position in column 17.
  for (int i = 0; i < 6; ++i) Write(std::string(15, static_cast<char>('a' + i)) + "|");
  EXPECT_EQ(RowText(1),
            "aaaaaaaaaaaaaaa|bbbbbbbbbbbbbbb|ccccccccccccccc|ddddddddddddddd|"
            "eeeeeeeeeeeeeee|");
  EXPECT_EQ(RowText(2).substr(0, 16), "fffffffffffffff|");
  EXPECT_EQ(At(), Position(2, 17));
}

TEST_F(TextScreenTest, NextZoneGoesToTheNextZoneOrTheNextRow) {
  struct Case {
    int column;
    Position after;
  };
  // Zones start in columns 1, 15, 29, 43 and 57. A position on a zone's start goes on to the
  // following one, as 15 goes to 29. From 57 on there is no further zone in the row, so the
  // position goes to column 1 of the next row.
  const std::vector<Case> cases = {
      {1, {5, 15}},  {14, {5, 15}}, {15, {5, 29}}, {28, {5, 29}}, {29, {5, 43}},
      {45, {5, 57}}, {56, {5, 57}}, {57, {6, 1}},  {70, {6, 1}},  {80, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from column " + std::to_string(c.column));
    ResetTextScreen();
    Locate(5, 1);
    // A row full of 'x' makes the blanks that NextZone writes stand out from cells it leaves
    // alone.
    Write(std::string(80, 'x'));
    SetColor(14, 1);
    Locate(5, c.column);
    NextZone();
    EXPECT_EQ(At(), c.after);
    const std::string row = RowText(5);
    if (c.after.first == 5) {
      // Blanks in the current colours from the start column up to the zone.
      EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column - 1),
                           static_cast<std::size_t>(c.after.second - c.column)),
                std::string(static_cast<std::size_t>(c.after.second - c.column), ' '));
      // The blanks stop just before the new position, so the cell there still holds its 'x'.
      EXPECT_EQ(row[static_cast<std::size_t>(c.after.second - 1)], 'x');
      EXPECT_EQ(AttributeAt(5, c.column), 30);
    } else {
      EXPECT_EQ(row, std::string(80, 'x'));  // nothing written
    }
  }
}

TEST_F(TextScreenTest, NextZoneFromThePendingColumnGoesToTheNextRow) {
  Locate(5, 1);
  Write(std::string(80, 'x'));
  // From column 81 this makes one line end, not a pending one and a second for the zone.
  NextZone();
  EXPECT_EQ(At(), Position(6, 1));
  EXPECT_EQ(RowText(6), std::string(80, ' '));
}

TEST_F(TextScreenTest, TabToWritesBlanksUpToTheColumn) {
  struct Case {
    int column;
    int target;
    Position after;
  };
  // Targets above 80 wrap around by the row's width: 81 becomes 1 and 100 becomes 20. The result
  // is then compared with the current column, so 100 from column 30 means column 20 on the next
  // row. A target equal to the current column writes nothing.
  const std::vector<Case> cases = {
      {20, 18, {6, 18}},  // past it: line end, then 17 blanks
      {1, 30, {5, 30}},  {1, 18, {5, 18}},  {10, 10, {5, 10}},
      {10, 11, {5, 11}}, {5, 0, {6, 1}},  // below 1 counts as 1
      {1, 81, {5, 1}},   {1, 100, {5, 20}}, {30, 100, {6, 20}},
      {81, 80, {6, 80}},  // from the pending column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TabTo " + std::to_string(c.target) + " from " + std::to_string(c.column));
    ResetTextScreen();
    // Both rows the position can end on are filled, so the blanks can be counted on either.
    for (int r : {5, 6}) {
      Locate(r, 1);
      Write(std::string(80, 'x'));
    }
    // Locate refuses column 81, so the pending state has to be reached by writing into column 80.
    if (c.column == PendingColumn) {
      Locate(5, 80);
      Write("x");
    } else {
      Locate(5, c.column);
    }
    TabTo(c.target);
    EXPECT_EQ(At(), c.after);
    // On row 5 the blanks begin at the starting column, after a line end at column 1. From 20 to
    // 18 that means 18 - 1 = 17 blanks on row 6.
    const int from = c.after.first == 5 ? c.column : 1;
    const std::string row = RowText(c.after.first);
    const std::size_t blanks = static_cast<std::size_t>(c.after.second - from);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(from - 1), blanks), std::string(blanks, ' '));
    EXPECT_EQ(row[static_cast<std::size_t>(c.after.second - 1)], 'x');
  }
}

TEST_F(TextScreenTest, WriteNumberIsOneItemWithItsBlanks) {
  Locate(3, 8);
  // The number takes three columns, 8 to 10, with a blank on each side of the digit, so the
  // position ends in column 11.
  WriteNumber(1);
  EXPECT_EQ(RowText(3).substr(7, 3), " 1 ");
  EXPECT_EQ(At(), Position(3, 11));
  Write("/");
  EXPECT_EQ(CharacterAt(3, 11), '/');

  Locate(4, 78);
  WriteNumber(1234);  // " 1234 " does not fit in three columns
  EXPECT_EQ(RowText(5).substr(0, 6), " 1234 ");
  // The number moves down together with its leading blank, so nothing of it remains in columns 78
  // to 80.
  EXPECT_EQ(RowText(4).substr(77), "   ");
}

TEST_F(TextScreenTest, ClearScreenUsesTheCurrentColours) {
  Write("text");
  Locate(25, 40);
  Write("more");
  SetColor(14, 4);
  // Row 25 is cleared here as well, unlike with the character 0x0C, which spares it. Every cell
  // gets 4 * 16 + 14 = 78, and the colours stay set for later writes.
  ClearScreen();
  EXPECT_EQ(At(), Position(1, 1));
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) {
      ASSERT_EQ(CharacterAt(r, c), ' ') << r << "," << c;
      ASSERT_EQ(AttributeAt(r, c), 78) << r << "," << c;
    }
  }
  EXPECT_EQ(Screen.foreground, 14);
  EXPECT_EQ(Screen.background, 4);
}

TEST_F(TextScreenTest, SetAttributeChangesOnlyTheColourOfOneCell) {
  Locate(2, 1);
  Write("A");
  Locate(10, 40);
  SetColor(14, 1);
  // The colour goes straight into the cell: the letter, the neighbouring cell, the writing
  // position and the current attribute must all stay as they were.
  SetAttribute(2, 1, 160);
  EXPECT_EQ(CharacterAt(2, 1), 'A');
  EXPECT_EQ(AttributeAt(2, 1), 160);
  EXPECT_EQ(AttributeAt(2, 2), 7);
  EXPECT_EQ(At(), Position(10, 40));
  EXPECT_EQ(CurrentAttribute(), 30);
  // The next character written there brings the current attribute.
  Locate(2, 1);
  Write("B");
  EXPECT_EQ(AttributeAt(2, 1), 30);
}

TEST_F(TextScreenTest, CharactersBelow32) {
  Locate(3, 3);
  Write("\x01");  // the smiling face is a glyph like any other
  EXPECT_EQ(CharacterAt(3, 3), 1);
  EXPECT_EQ(At(), Position(3, 4));

  Write("\x07");  // the beep leaves no trace
  EXPECT_EQ(At(), Position(3, 4));
  EXPECT_EQ(CharacterAt(3, 4), ' ');

  // Tab stops are eight columns apart, at 1, 9, 17 and so on: column 4 goes to 9, and from 9 the
  // next tab goes to 17.
  Write("\t");
  EXPECT_EQ(At(), Position(3, 9));
  Write("\tx");
  EXPECT_EQ(CharacterAt(3, 17), 'x');

  // A carriage return alone is a full line end: the 'b' goes to row 4, not over the start of row
  // 3. The line feed below does the same and takes the 'c' to row 5.
  Write("a\rb");
  EXPECT_EQ(CharacterAt(4, 1), 'b');
  Write("\nc");
  EXPECT_EQ(CharacterAt(5, 1), 'c');

  Locate(6, 10);
  // These characters move the position alone: two columns right from 10 gives 12, one down gives
  // row 7. The next write goes left and up to (6, 11), and row 6 is still blank.
  Write("\x1c\x1c\x1f");  // right, right, down
  EXPECT_EQ(At(), Position(7, 12));
  Write("\x1d\x1e");  // left, up
  EXPECT_EQ(At(), Position(6, 11));
  EXPECT_EQ(RowText(6), std::string(80, ' '));

  // This one goes to the top left without clearing anything; the 'b' on row 4 is left for the
  // clear further down to remove.
  Write("\x0b");
  EXPECT_EQ(At(), Position(1, 1));

  Locate(25, 1);
  Write("keep");
  Write("\x0c");  // clears the window, not row 25
  EXPECT_EQ(At(), Position(1, 1));
  EXPECT_FALSE(ScreenShows("b"));
  EXPECT_EQ(RowText(25).substr(0, 4), "keep");
}

TEST_F(TextScreenTest, RowTextGivesTheEightyCharacters) {
  Locate(4, 1);
  Write("left");
  Locate(4, 76);
  Write("right");
  const std::string row = RowText(4);
  // The size has to hold before the cuts below, since substr throws if its start lies past the end
  // of the string.
  ASSERT_EQ(row.size(), 80u);
  EXPECT_EQ(row.substr(0, 4), "left");
  EXPECT_EQ(row.substr(75), "right");
}

// The glyph of a cell stays until a write reaches the cell, and moves with
// it when the window scrolls.
TEST_F(TextScreenTest, AGlyphGoesWithTheNextWriteIntoItsCell) {
  Locate(5, 10);
  Write("x");
  SetGlyph(5, 10, 0x2847);
  SetGlyph(24, 3, 0x2801);
  // A change of colour is not a write into the cell, so both the glyph and the 'x' under it
  // survive.
  SetAttribute(5, 10, 0x0F);
  EXPECT_EQ(GlyphAt(5, 10), 0x2847u);
  EXPECT_EQ(CharacterAt(5, 10), 'x');
  Locate(24, 1);
  // The eight letters cover columns 1 to 8 of row 24 and so remove the glyph in column 3. The
  // scroll then carries the glyph from row 5 to row 4 and leaves none behind.
  WriteLine("scrolled");  // a line end on row 24 scrolls the window by one
  EXPECT_EQ(GlyphAt(4, 10), 0x2847u);
  EXPECT_EQ(GlyphAt(5, 10), 0u);
  EXPECT_EQ(GlyphAt(23, 3), 0u);  // overwritten by "scrolled" before the scroll
  Locate(4, 9);
  // The 'b' is the one that lands in column 10 and removes the glyph there.
  Write("ab");
  EXPECT_EQ(GlyphAt(4, 10), 0u);
  SetGlyph(7, 7, 0x28FF);
  // Clearing has to drop the glyphs too, or an old one would stay over a blank cell.
  ClearScreen();
  EXPECT_EQ(GlyphAt(7, 7), 0u);
}

}  // namespace

}  // namespace gl
