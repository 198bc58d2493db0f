// The VT screen's bytes, as both the POSIX terminal and the Windows console
// send them: taking and handing over, the presents across resizes and
// invalidates, and the texts for a screen smaller than 80x25.
#include "console/terminal/VtScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace gl {

namespace {

const std::string Clear = "\x1b[0m\x1b[H\x1b[2J";

// A full repaint of blank cells in 7 on 0: the cursor home, the colours after
// a reset, 25 rows of 80 blanks with a line end between them; one cell may
// hold another character in the same colours.
std::string BlankRepaint(int row = 0, int column = 0, char character = ' ') {
  std::string out = "\x1b[H\x1b[0;37;40m";
  for (int r = 1; r <= 25; ++r) {
    if (r > 1) out += "\r\n";
    out += std::string(80, ' ');
    if (r == row) out[out.size() - 80 + column - 1] = character;
  }
  return out;
}

TEST(VtScreenTest, TheSequencesThatTakeHandOverAndTakeBackTheScreen) {
  EXPECT_EQ(TakeScreenBytes(), "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J");
  EXPECT_EQ(HandOverBytes(5, 10), "\x1b[0m\x1b[5;10H\x1b[4 q\x1b[?7h\x1b[?25h");
  // The pending column 81 is the last column for the program.
  EXPECT_EQ(HandOverBytes(25, 81), "\x1b[0m\x1b[25;80H\x1b[4 q\x1b[?7h\x1b[?25h");
  EXPECT_EQ(TakeBackBytes(),
            "\x1b[?1049l\x1b[?1049h"
            "\x1b[r\x1b[?6l\x1b[4l\x1b(B\x0f"
            "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l"
            "\x1b[?25l\x1b[?7l");
  EXPECT_EQ(GiveBackModes, "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h");
}

// The pen carries from one present to the next: a change after a full
// repaint moves from where that left the cursor and sends only the colour
// codes that differ.
TEST(VtScreenTest, TheFirstPresentRepaintsAllAndLaterOnesOnlyChanges) {
  PresentState state;
  StartPresents(state, "terminal");
  CellBuffer cells = BlankCells();
  EXPECT_EQ(PresentVtScreen(state, cells), BlankRepaint());  // the take cleared already
  EXPECT_EQ(PresentVtScreen(state, cells), "");
  PutCell(cells, 1, 1, 'X', 0x1E);
  EXPECT_EQ(PresentVtScreen(state, cells), "\x1b[H\x1b[93;44mX");
  PutCell(cells, 1, 2, 'Y', 0x1E);
  EXPECT_EQ(PresentVtScreen(state, cells), "Y");
}

// The side area goes right of the 80x25 only on a screen of 120 columns or
// more, and after column 80 the cursor there stands on 81: a glyph in 80
// and one in 81 need no move between them.
TEST(VtScreenTest, TheSideAreaShowsFromColumn81OnAWideScreenOnly) {
  PresentState state;
  StartPresents(state, "terminal");
  CellBuffer cells = BlankCells();
  const GlyphBuffer glyphs{};
  SideArea side;
  for (std::size_t i = 0; i < side.cells.size(); i += 2) {
    side.cells[i] = ' ';
    side.cells[i + 1] = 0x07;
  }
  ResizePresents(state, TerminalSize{119, 25});
  EXPECT_FALSE(SideAreaFits(state));
  PresentVtScreen(state, cells, glyphs, &side);
  side.cells[(2 * SideColumns) * 2] = 'S';  // row 3, the area's column 1
  PutCell(cells, 3, 80, 'G', 0x07);
  EXPECT_EQ(PresentVtScreen(state, cells, glyphs, &side), "\x1b[3;80HG");

  ResizePresents(state, TerminalSize{120, 25});
  EXPECT_TRUE(SideAreaFits(state));
  const std::string repaint = PresentVtScreen(state, cells, glyphs, &side);
  EXPECT_EQ(std::count(repaint.begin(), repaint.end(), 'S'), 1);
  EXPECT_GT(repaint.find('S'), repaint.find('G'));  // the area after the 80x25
  side.cells[(2 * SideColumns + 39) * 2] = 'E';     // its last column, 120
  side.cells[(3 * SideColumns) * 2] = 'F';          // row 4, column 81
  // From the end of the repaint, (25, 120), where the cursor stays.
  EXPECT_EQ(PresentVtScreen(state, cells, glyphs, &side), "\x1b[22AE\x1b[4;81HF");
  ResizePresents(state, TerminalSize{120, 24});
  EXPECT_FALSE(SideAreaFits(state));

  // An area of 30 rows on a terminal as tall: its rows below the 80x25 go
  // out too, and none past the terminal's last row.
  ResizePresents(state, TerminalSize{120, 30});
  side.rows = 30;
  side.cells[(29 * SideColumns) * 2] = 'L';  // row 30, column 81
  std::string taller = PresentVtScreen(state, cells, glyphs, &side);
  EXPECT_NE(taller.find("\x1b[30;81HL"), std::string::npos);
  side.cells[(29 * SideColumns) * 2] = 'M';
  ResizePresents(state, TerminalSize{120, 29});
  taller = PresentVtScreen(state, cells, glyphs, &side);
  EXPECT_EQ(taller.find('M'), std::string::npos);
}

// An open wide area that fits takes the whole screen in place of the 80x25
// and the side area; one too large for the terminal, or a closed one, gives
// them back, each change of what shows with a wipe and a repaint.
TEST(VtScreenTest, TheWideAreaTakesTheScreenWhileItIsOpenAndFits) {
  PresentState state;
  StartPresents(state, "terminal");
  ResizePresents(state, TerminalSize{200, 60});
  CellBuffer cells = BlankCells();
  PutCell(cells, 1, 1, 'G', 0x07);
  const GlyphBuffer glyphs{};
  SideArea side;
  WideArea wide;
  wide.columns = 200;
  wide.rows = 60;
  wide.cells.assign(200 * 60 * 2, 0);
  for (std::size_t i = 0; i < wide.cells.size(); i += 2) wide.cells[i] = ' ', wide.cells[i + 1] = 7;
  wide.glyphs.assign(200 * 60, 0);
  wide.cells[(59 * 200 + 199) * 2] = 'W';               // the last cell
  PresentVtScreen(state, cells, glyphs, &side, &wide);  // a closed area: the screen
  wide.open = true;
  const std::string taken = PresentVtScreen(state, cells, glyphs, &side, &wide);
  EXPECT_EQ(taken.rfind(Clear, 0), 0u);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), 'W'), 1);
  EXPECT_EQ(taken.find('G'), std::string::npos);
  EXPECT_EQ(std::count(taken.begin(), taken.end(), ' '), 200 * 60 - 1);
  wide.cells[(29 * 200 + 149) * 2] = 'X';  // row 30, column 150
  EXPECT_EQ(PresentVtScreen(state, cells, glyphs, &side, &wide), "\x1b[30;150HX");

  ResizePresents(state, TerminalSize{199, 60});  // too narrow for it now
  // The 80x25 first, then the side area beside it.
  const std::string repaint = Clear + BlankRepaint(1, 1, 'G');
  EXPECT_EQ(PresentVtScreen(state, cells, glyphs, &side, &wide).rfind(repaint, 0), 0u);
  ResizePresents(state, TerminalSize{200, 60});
  EXPECT_NE(PresentVtScreen(state, cells, glyphs, &side, &wide).find('X'), std::string::npos);
  wide.open = false;
  EXPECT_EQ(PresentVtScreen(state, cells, glyphs, &side, &wide).rfind(repaint, 0), 0u);
}

TEST(VtScreenTest, ShrinkShowsTheNoticeOnceAndGrowRepaintsAll) {
  PresentState state;
  StartPresents(state, "terminal");
  CellBuffer cells = BlankCells();
  PresentVtScreen(state, cells);

  ResizePresents(state, TerminalSize{60, 20});
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + "Terminal too small: 80x25 needed, 60x20 here");
  PutCell(cells, 25, 80, 'Z', 7);
  EXPECT_EQ(PresentVtScreen(state, cells), "") << "the notice stays while nothing else happens";
  ResizePresents(state, TerminalSize{40, 30});
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + "Terminal too small: 80x25 needed, 40x30 ")
      << "cut to the width";
  InvalidatePresents(state);  // a program ran meanwhile
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + "Terminal too small: 80x25 needed, 40x30 ");

  ResizePresents(state, TerminalSize{100, 30});
  const std::string repaint = Clear + BlankRepaint(25, 80, 'Z');
  EXPECT_EQ(PresentVtScreen(state, cells), repaint);
  EXPECT_EQ(PresentVtScreen(state, cells), "");

  // The size at exactly 80x25 is large enough.
  ResizePresents(state, TerminalSize{80, 25});
  EXPECT_EQ(PresentVtScreen(state, cells), repaint);
}

// After a program had the screen, or the shell during a stop, nothing on it
// can be trusted: not the cells, not the cursor, not the colours.
TEST(VtScreenTest, AnInvalidateAfterAHandOverWipesAndRepaintsAll) {
  PresentState state;
  StartPresents(state, "terminal");
  const CellBuffer cells = BlankCells();
  PresentVtScreen(state, cells);
  InvalidatePresents(state);
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + BlankRepaint());
  EXPECT_EQ(PresentVtScreen(state, cells), "");
}

// The Windows console: its window's top-left is where every repaint starts
// (the home position, never a move relative to a cursor that a resize may
// have shifted), its clear resets the colours first so that the wiped cells
// get the default background, and the notice names the console.
TEST(VtScreenTest, TheWindowsConsoleGetsItsOriginItsClearAndItsNotice) {
  PresentState state;
  StartPresents(state, "console");
  CellBuffer cells = BlankCells();
  PresentVtScreen(state, cells);
  PutCell(cells, 12, 40, 'c', 7);
  PresentVtScreen(state, cells);  // the pen is now known, in the middle

  ResizePresents(state, std::nullopt);  // a size the console did not tell
  const std::string repaint = BlankRepaint(12, 40, 'c');
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + repaint);

  ResizePresents(state, TerminalSize{79, 25});
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + "Console too small: 80x25 needed, 79x25 here");
  ResizePresents(state, TerminalSize{120, 30});
  EXPECT_EQ(PresentVtScreen(state, cells), Clear + repaint);
}

TEST(VtScreenTest, TheSizeRefusalAndTheNoticeAtSizesBelowAtAndAbove80x25) {
  struct Case {
    const char* device;
    TerminalSize size;
    std::string refusal;  // "" for a size large enough
    std::string notice;   // shown only while too small
  };
  const std::vector<Case> cases = {
      {"terminal",
       {79, 25},
       "needs a terminal of at least 80x25 (this one is 79x25)",
       "Terminal too small: 80x25 needed, 79x25 here"},
      {"terminal",
       {80, 24},
       "needs a terminal of at least 80x25 (this one is 80x24)",
       "Terminal too small: 80x25 needed, 80x24 here"},
      {"terminal",
       {20, 10},
       "needs a terminal of at least 80x25 (this one is 20x10)",
       "Terminal too small: "},
      {"terminal", {0, 0}, "needs a terminal of at least 80x25 (this one is 0x0)", ""},
      {"terminal",
       {200, 24},
       "needs a terminal of at least 80x25 (this one is 200x24)",
       "Terminal too small: 80x25 needed, 200x24 here"},
      {"terminal", {80, 25}, "", ""},
      {"terminal", {81, 26}, "", ""},
      {"terminal", {300, 100}, "", ""},
      {"console",
       {120, 20},
       "needs a console of at least 80x25 (this one is 120x20)",
       "Console too small: 80x25 needed, 120x20 here"},
      {"console",
       {30, 9},
       "needs a console of at least 80x25 (this one is 30x9)",
       "Console too small: 80x25 neede"},
      {"console", {80, 25}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.size.columns) + "x" +
                 std::to_string(c.size.rows));
    EXPECT_EQ(SizeRefusal(c.device, c.size), c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(SmallScreenNotice(c.device, c.size), c.notice);
    }
  }
}

// After a program that failed: its output stays, the cells written meanwhile
// go out as lines under it, and the next invalidate takes the screen back
// from the program before the page is drawn whole again.
TEST(VtScreenTest, LinesUnderAProgramsOutputUntilTheNextInvalidate) {
  PresentState state;
  StartPresents(state, "terminal");
  TextScreen screen;
  screen.cells = BlankCells();
  EXPECT_NE(PresentVtScreen(state, screen.cells), "");

  EXPECT_EQ(StartLinesUnderOutput(state, 4, 1),
            "\x1b[0m\x1b(B\x0f\x1b[4l\x1b[?7h\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l"
            "\x1b[?2004l\r\n");
  EXPECT_TRUE(LinesUnderOutput(state));
  const std::string line = "blood ended with status 3";
  for (std::size_t i = 0; i < line.size(); ++i) {
    PutCell(screen.cells, 4, static_cast<int>(i) + 1, static_cast<std::uint8_t>(line[i]), 7);
  }
  screen.row = 5;
  screen.column = 1;
  EXPECT_EQ(PresentLines(state, screen), "blood ended with status 3\r\n");
  EXPECT_EQ(PresentLines(state, screen), "");

  InvalidatePresents(state);
  EXPECT_FALSE(LinesUnderOutput(state));
  const std::string back = PresentVtScreen(state, screen.cells);
  EXPECT_EQ(back.substr(0, TakeBackBytes().size() + ClearSequence.size()),
            TakeBackBytes() + std::string(ClearSequence));
  EXPECT_NE(back.find("blood ended"), std::string::npos);  // the cells whole
  EXPECT_EQ(PresentVtScreen(state, screen.cells), "");
}

}  // namespace

}  // namespace gl
