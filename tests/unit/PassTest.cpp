/*
 * Drives the map browser one key at a time and checks the cursor, the drawn cells and the way each
 * pass ends. A page is a grid of 5 columns by 16 rows, so cell (column, row) of a page counted
 * from 0 shows entry page * 80 + 1 + column + 5 * row. Some tests set up State and the map table,
 * draw with RedrawPage and then call Pass directly, where the highlight follows a move one pass
 * late. Others queue key bytes and let Run go through start-up and the main loop, with
 * position.zok carrying the cell from one run to the next.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "browser/Position.h"
#include "console/drive/FileChannels.h"
#include "flow/MainLoop.h"
#include "flow/StartUp.h"

namespace gl {

namespace {

using PassTest = BrowserTest;

TEST_F(PassTest, MovesAndWrapsAcrossRowsAndPages) {
  LoadMaps(170);
  struct Case {
    const char* what;
    float column, row, page;
    std::string key;
    PassEnd end;
    float toColumn, toRow, toPage;
  };
  // With 170 maps the last page is 2, and its cells past entry 170 can still be reached. A move
  // that stays on the page ends in Next, while one that crosses a page edge ends in Redraw. A
  // loaded column past the row is not divided into rows: 7 and 90 both give column 0 of the next
  // row.
  const std::vector<Case> cases = {
      {"left in a row", 3, 4, 0, keys::Left, PassEnd::Next, 2, 4, 0},
      {"left off a row", 0, 3, 0, keys::Left, PassEnd::Next, 4, 2, 0},
      {"left off the first cell", 0, 0, 0, keys::Left, PassEnd::Redraw, 4, 15, 2},
      {"left off page 1", 0, 0, 1, keys::Left, PassEnd::Redraw, 4, 15, 0},
      {"right off a row", 4, 3, 1, keys::Right, PassEnd::Next, 0, 4, 1},
      {"right off page 0", 4, 15, 0, keys::Right, PassEnd::Redraw, 0, 0, 1},
      {"right off the last cell", 4, 15, 2, keys::Right, PassEnd::Redraw, 0, 0, 0},
      {"up in a column", 2, 5, 1, keys::Up, PassEnd::Next, 2, 4, 1},
      {"up off page 1", 2, 0, 1, keys::Up, PassEnd::Redraw, 2, 15, 0},
      {"up off page 0", 2, 0, 0, keys::Up, PassEnd::Redraw, 2, 15, 2},
      {"down in a column", 1, 5, 0, keys::Down, PassEnd::Next, 1, 6, 0},
      {"down off the last page", 2, 15, 2, keys::Down, PassEnd::Redraw, 2, 0, 0},
      {"down off page 0", 2, 15, 0, keys::Down, PassEnd::Redraw, 2, 0, 1},
      {"home", 3, 7, 2, keys::Home, PassEnd::Redraw, 0, 0, 0},
      {"page up from page 0", 3, 7, 0, keys::PageUp, PassEnd::Redraw, 3, 7, 2},
      {"page up", 3, 7, 2, keys::PageUp, PassEnd::Redraw, 3, 7, 1},
      {"page down from the last page", 3, 7, 2, keys::PageDown, PassEnd::Redraw, 3, 7, 0},
      {"page down", 3, 7, 1, keys::PageDown, PassEnd::Redraw, 3, 7, 2},
      {"a key in no row", 3, 7, 1, "x", PassEnd::Next, 3, 7, 1},
      {"loaded column past the row", 7, 3, 0, "", PassEnd::Next, 0, 4, 0},
      {"loaded column far past", 90, 3, 0, "", PassEnd::Next, 0, 4, 0},
      {"loaded negative column", -1, 3, 0, "", PassEnd::Next, 4, 2, 0},
      {"loaded row past the page", 2, 20, 0, "", PassEnd::Redraw, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so nothing may be left over from the case before.
    State = BrowserState{};
    Place(c.column, c.row, c.page);
    RedrawPage();
    EXPECT_EQ(Pass(c.key), c.end);
    Pass();  // the lag: this pass highlights what the new cell holds
    EXPECT_EQ(State.cursorColumn, c.toColumn);
    EXPECT_EQ(State.cursorRow, c.toRow);
    EXPECT_EQ(State.page, c.toPage);
    // Page 2, column 4, row 15 gives 160 + 1 + 4 + 75 = 240, past 170, so the empty cell's 215 is
    // expected; the same cell on page 0 is entry 80 and gets 32.
    const float index = c.toPage * 80 + 1 + c.toColumn + 5 * c.toRow;
    EXPECT_EQ(CellAttribute(static_cast<int>(c.toColumn), static_cast<int>(c.toRow)),
              index <= 170 ? 32 : 215);
  }
}

// The wrap goes to the last cell of the grid, not to the last map: entry 240 is highlighted
// although the maps end at 170.
TEST_F(PassTest, LeftOnTheFirstCellShowsTheLastCellOfTheLastPageAsEmpty) {
  AddMaps(170);
  fake::QueueBytes(keys::Left);
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(State.cursorColumn, 4);
  EXPECT_EQ(State.cursorRow, 15);
  EXPECT_EQ(State.page, 2);
  EXPECT_EQ(CellText(4, 15), std::string(16, ' '));
  EXPECT_EQ(CellAttribute(4, 15), 215);  // blink over blanks: a steady bar
  // Page 2 starts at entry 161, and entry 170 sits at 160 + 1 + 4 + 5, which is column 4 of row 1.
  // The bar counts pages from 1, so page 2 shows as 3.
  EXPECT_EQ(CellText(0, 0), "MAP0161.MAP     ");
  EXPECT_EQ(CellText(4, 1), "MAP0170.MAP     ");
  EXPECT_EQ(CellText(0, 2), std::string(16, ' '));
  EXPECT_EQ(Columns(18, 1, 14), "  Page: 3 / 3 ");
  EXPECT_EQ(Columns(18, 29, 44), "Maps found: 170 ");
  EXPECT_EQ(Columns(18, 57, 68), "Size: ------");
}

// The page count is maps / 80 rounded down, plus one, so a full first page is followed by an empty
// one. Both paging keys must reach it and wrap around it.
TEST_F(PassTest, ExactlyEightyMapsHaveAnEmptySecondPage) {
  LoadMaps(80);
  RedrawPage();
  Pass();
  EXPECT_EQ(Pass(keys::PageDown), PassEnd::Redraw);
  Pass();
  EXPECT_EQ(State.page, 1);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(CellText(x, y), std::string(16, ' '));
  }
  EXPECT_EQ(Columns(18, 1, 14), "  Page: 2 / 2 ");
  EXPECT_EQ(CellAttribute(0, 0), 215);
  Pass(keys::PageDown);
  EXPECT_EQ(State.page, 0);
  Pass(keys::PageUp);
  EXPECT_EQ(State.page, 1);
}

// With a single page the wrap leads back to page 0, yet the pass still ends in Redraw.
TEST_F(PassTest, UpOnTheOnlyPageComesBackToItsLastRow) {
  LoadMaps(50);
  Place(2, 0, 0);
  RedrawPage();
  EXPECT_EQ(Pass(keys::Up), PassEnd::Redraw);
  EXPECT_EQ(State.cursorRow, 15);
  EXPECT_EQ(State.cursorColumn, 2);
  EXPECT_EQ(State.page, 0);
}

// Play, quick play, play without monsters and delete each answer with their own line in row 19.
// The pass ends in Next, so nothing is launched or deleted and the cursor stays put.
TEST_F(PassTest, ActionsOnAnEmptyCellAreRefused) {
  LoadMaps(57);
  struct Case {
    std::string key;
    std::string words;
  };
  const std::string play = "  Did a gargoyle just pee in your eyes? There's no map to play here!";
  const std::string quick =
      "  Did you just trip over a delirium shroom? There's no map to play here!";
  const std::string monsters =
      "  So you wanna play without monsters ey? That's easy when the map is missing!";
  const std::string remove = "  Did a zombie just eat your brain? There's nothing to delete here!";
  const std::vector<Case> cases = {{"p", play},           {"P", play},     {"\\", quick},
                                   {"|", quick},          {"m", monsters}, {"M", monsters},
                                   {keys::Delete, remove}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    // 12 * 5 + 3 + 1 = 64, beyond the 57 maps.
    Place(3, 12, 0);  // entry 64
    RedrawPage();
    Pass();
    EXPECT_EQ(Pass(c.key), PassEnd::Next);
    EXPECT_EQ(RowText(19), Padded(c.words));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttributeAt(19, col), 78);
    // State is not reset between the cases, so a 1 in each shows that the count does not carry on
    // from the message before.
    EXPECT_EQ(State.messageTicks, 1);
    EXPECT_EQ(State.cursorColumn, 3);
    EXPECT_EQ(State.cursorRow, 12);
    EXPECT_EQ(State.page, 0);
    EXPECT_EQ(CellAttribute(3, 12), 215);
    EXPECT_EQ(Columns(18, 57, 68), "Size: ------");
  }
}

// Cell (3, 12) is entry 64 and empty, while (1, 1) is entry 7 and holds a map, so the unknown key
// is tried on both kinds of cell.
TEST_F(PassTest, KeysWithNothingToDoLeaveTheScreenAsItWas) {
  LoadMaps(57);
  struct Case {
    std::string key;
    float column, row;
  };
  const std::vector<Case> cases = {{"e", 3, 12}, {"E", 3, 12}, {"x", 3, 12}, {"x", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Place(c.column, c.row, 0);
    RedrawPage();
    Pass();
    // Taken after a pass without a key, since that pass still changes the highlight.
    const CellBuffer before = Screen.cells;
    EXPECT_EQ(Pass(c.key), PassEnd::Next);
    EXPECT_TRUE(Screen.cells == before);
  }
}

// Page 25 starts at entry 25 * 80 + 1 = 2001, one past the last of the 2000 entries. Paging down
// wraps to entry 1, the one entry given a file here.
TEST_F(PassTest, PassesPastTheTableShowEmptyCells) {
  EnterMaps(2000);
  WriteFile(MapName(1), "x");
  Place(0, 0, 25);
  RedrawPage();
  EXPECT_EQ(Pass(), PassEnd::Next);
  EXPECT_EQ(State.selectedLength, 0);
  EXPECT_EQ(CellAttribute(0, 0), 215);
  EXPECT_EQ(Columns(18, 57, 68), "Size: ------");
  Pass(keys::PageDown);
  EXPECT_EQ(State.page, 0);
}

TEST_F(PassTest, RescanComesBackOnTheSameCell) {
  AddMaps(170);
  // The keys lead to page 2 by wrapping, then to row 1 and column 1, which is entry 167. The
  // braced list needs a single element type, hence the explicit string for "u".
  for (const std::string& key : {keys::PageUp, keys::Down, keys::Right, std::string("u")}) {
    fake::QueueBytes(key);
  }
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "1\r\n1\r\n2\r\n");
  EXPECT_EQ(Maps.mapCount, 170);
  EXPECT_EQ(State.cursorColumn, 1);
  EXPECT_EQ(State.cursorRow, 1);
  EXPECT_EQ(State.page, 2);
  EXPECT_EQ(CellText(1, 1), "MAP0167.MAP     ");
  EXPECT_EQ(CellAttribute(1, 1), 32);
}

// The saved cell is not pulled back to the pages that remain: with 50 maps left the cursor stays
// on page 2 and the bar reads 3 / 1.
TEST_F(PassTest, RescanKeepsTheCellWhenTheDirectoryHoldsFewerMaps) {
  AddMaps(170);
  StartUp();
  LoadPosition();
  RedrawPage();
  Pass(keys::Left);  // the last cell of page 2, past the last map
  Pass();
  // Pass only reports the wish to rescan; acting on it is left to the caller.
  EXPECT_EQ(Pass("U"), PassEnd::Rescan);
  Rescan();  // as the main loop does with that end
  for (int i = 51; i <= 170; ++i) Remove(MapName(i));
  Restart();
  EXPECT_EQ(Run(), -1);  // the loop goes on from the start-up, as after every restart
  EXPECT_EQ(Maps.mapCount, 50);
  EXPECT_EQ(State.cursorColumn, 4);
  EXPECT_EQ(State.cursorRow, 15);
  EXPECT_EQ(State.page, 2);
  EXPECT_EQ(CellText(0, 0), std::string(16, ' '));
  EXPECT_EQ(CellAttribute(4, 15), 215);
  EXPECT_EQ(Columns(18, 1, 14), "  Page: 3 / 1 ");
}

// Run returns 0 when Escape ends it, and -1 in the tests whose queued keys hold no Escape.
TEST_F(PassTest, EscapeSavesThePositionAndLeavesTheBanner) {
  AddMaps(3);
  fake::QueueBytes(keys::Right);
  fake::QueueBytes(keys::Escape);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "1\r\n0\r\n0\r\n");

  EXPECT_EQ(RowText(1), std::string(80, ' '));
  const std::string banner = "  GRAVELANTERN v1.0 - Let's make things bloodier";
  EXPECT_EQ(RowText(2), Padded(banner));
  for (int col = 1; col <= 48; ++col) {
    // The colour changes after "v1.0" at column 19 and after "things" at column 39.
    const int expected = col <= 19 ? 9 : col <= 39 ? 8 : 4;
    EXPECT_EQ(AttributeAt(2, col), expected) << "column " << col;
  }
  EXPECT_EQ(RowText(3), std::string(80, '_'));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttributeAt(3, col), 8);
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(RowText(row), std::string(80, ' '));
  EXPECT_EQ(Screen.row, 4);
  EXPECT_EQ(Screen.column, 1);
  EXPECT_EQ(Screen.foreground, 7);
  EXPECT_EQ(Screen.background, 0);

  // The next run starts on the same cell.
  Restart();
  // Screen and fake input start afresh too, so the cell can only come from position.zok.
  ResetTextScreen();
  fake::Reset();
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(State.cursorColumn, 1);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);
  EXPECT_EQ(CellAttribute(1, 0), 32);
  EXPECT_EQ(CellAttribute(0, 0), 7);
}

// The map table still lists entry 2, so the missing file is noticed only when its size is looked
// up. This stop does not save the position.
TEST_F(PassTest, MapFileRemovedBehindTheProgramsBackStopsIt) {
  LoadMaps(3);
  Place(1, 0, 0);
  RedrawPage();
  Pass();
  Remove(MapName(2));
  fake::QueueBytes("x");  // read by the pass that then looks the size up
  Stopped([] { Pass(); });
  EXPECT_TRUE(ScreenShows("File not found"));
  EXPECT_TRUE(ScreenShows("Hit any key to return to system"));
  EXPECT_FALSE(Exists("position.zok"));
}

}  // namespace

}  // namespace gl
