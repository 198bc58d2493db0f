/*
 * Checks the colours of the cursor bar and of the cell it leaves, mostly by running single passes
 * of the browser and reading attributes back from the grid. The bar's colour follows the selected
 * index, which lags a move by one pass, so tests that want the settled colour run a second pass
 * without a key. The last two tests set the state by hand and call the highlight functions
 * directly.
 */
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "browser/Highlight.h"

namespace gl {

namespace {

using HighlightTest = BrowserTest;

TEST_F(HighlightTest, MovedBarShowsTheKindOfTheCellJustLeftForOnePass) {
  LoadMaps(57);
  // A page holds 16 rows of 5 entries, so the entry is page * 80 + row * 5 + column + 1, here 0 +
  // 55 + 1 + 1 = 57.
  Place(1, 11, 0);  // entry 57, the last map
  RedrawPage();
  EXPECT_EQ(CellAttribute(1, 11), 7);  // the redraw highlights nothing
  Pass();
  EXPECT_EQ(CellAttribute(1, 11), 32);

  Pass(keys::Right);  // onto entry 58, empty
  EXPECT_EQ(CellAttribute(1, 11), 7);
  EXPECT_EQ(CellAttribute(2, 11), 32);
  Pass();
  EXPECT_EQ(CellAttribute(2, 11), 215);
  Pass();
  EXPECT_EQ(CellAttribute(2, 11), 215);

  Pass(keys::Left);  // back onto the map
  EXPECT_EQ(CellAttribute(2, 11), 7);
  EXPECT_EQ(CellAttribute(1, 11), 215);
  Pass();
  EXPECT_EQ(CellAttribute(1, 11), 32);
  // Only attribute bytes change: the characters stay as drawn.
  EXPECT_EQ(CellText(1, 11), "MAP0057.MAP     ");
  EXPECT_EQ(CellText(2, 11), std::string(16, ' '));
}

TEST_F(HighlightTest, NewBoardCellGetsItsYellowBack) {
  LoadMaps(10);
  SetEntry(2, "NEWBOARD.MAP");
  Place(1, 0, 0);
  RedrawPage();
  EXPECT_EQ(CellAttribute(1, 0), 14);
  Pass();
  EXPECT_EQ(CellAttribute(1, 0), 32);
  Pass(keys::Down);
  Pass();
  EXPECT_EQ(CellAttribute(1, 0), 14);
  EXPECT_EQ(CellAttribute(1, 1), 32);
  Pass(keys::Left);
  Pass();
  EXPECT_EQ(CellAttribute(1, 1), 7);
  EXPECT_EQ(CellAttribute(0, 1), 32);
}

TEST_F(HighlightTest, FirstKeyAfterHomeColoursTheOldCellByEntryOne) {
  struct Case {
    const char* what;
    bool newBoardFirst;
    std::string firstKey;
    int oldCell;
  };
  const std::vector<Case> cases = {
      {"a key, entry 1 an ordinary map", false, "x", 7},
      {"a key, entry 1 NEWBOARD", true, "x", 14},
      {"no key, entry 1 NEWBOARD", true, "", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    LoadMaps(170);
    if (c.newBoardFirst) SetEntry(1, "NEWBOARD.MAP");
    // This is entry 160 + 15 + 2 + 1 = 178, an empty one past the 170 maps. After Home the same
    // cell shows entry 18, yet a key makes it take the colour that suits entry 1; without a key it
    // stays as redrawn.
    Place(2, 3, 2);
    RedrawPage();
    Pass();
    EXPECT_EQ(Pass(keys::Home), PassEnd::Redraw);
    Pass(c.firstKey);
    // Cell (2, 3) of page 0 shows entry 18, drawn in grey.
    EXPECT_EQ(CellText(2, 3), "MAP0018.MAP     ");
    EXPECT_EQ(CellAttribute(2, 3), c.oldCell);
    EXPECT_EQ(CellAttribute(0, 0), 32);
  }
}

TEST_F(HighlightTest, EveryCellOfAnEmptyPageIsMagentaUnderTheCursor) {
  LoadMaps(80);
  Place(0, 0, 1);
  RedrawPage();
  Pass();
  for (int k = 0; k < 80; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(CellAttribute(k % 5, k / 5), 215);
    // The last cell has no next one on this page, so Right is pressed 79 times, not 80.
    if (k < 79) {
      Pass(keys::Right);
      Pass();
      EXPECT_EQ(CellAttribute(k % 5, k / 5), 7);
    }
  }
}

TEST_F(HighlightTest, BarColourGoesByTheIndexAgainstTheMapCount) {
  LoadMaps(20);
  struct Case {
    float index;
    int bar;
  };
  // Indexes 0 and below come from an edited position file; they are not
  // above the count, so they get the map bar like entry 1 does.
  const std::vector<Case> cases = {{-81, 32}, {-1, 32},  {0, 32},    {1, 32},
                                   {20, 32},  {21, 215}, {2001, 215}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Cell (2, 4) is the place of entry 23, past the 20 maps, and still gets the map bar for index
    // 20: the index decides, not the cell.
    State.cursorColumn = 2;
    State.cursorRow = 4;
    State.selectedIndex = c.index;
    HighlightCell();
    EXPECT_EQ(CellAttribute(2, 4), c.bar);
  }
}

TEST_F(HighlightTest, FractionalPositionPaintsTheNearestWholeCell) {
  LoadMaps(20);
  // The position rounds to column 1, row 3; cutting off the fractions would give row 2.
  State.cursorColumn = 1.2f;
  State.cursorRow = 2.9f;
  State.selectedIndex = 15;
  HighlightCell();
  EXPECT_EQ(CellAttribute(1, 3), 32);
  State.previousColumn = 1.2f;
  State.previousRow = 2.9f;
  // Stands for a key just read, as the old cell is recoloured after a key; index 15 is an ordinary
  // map, hence 7.
  State.lastKey = "x";
  RestorePreviousCell();
  EXPECT_EQ(CellAttribute(1, 3), 7);
}

}  // namespace

}  // namespace gl
