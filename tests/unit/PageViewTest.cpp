#include <filesystem>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

using PageViewTest = BrowserTest;

const std::string Header =
    "  GRAVELANTERN v1.0 - map browser and launcher for Blood                        ";
const std::string Hint = "  Press [F1] for help";

TEST_F(PageViewTest, RedrawPaintsHeaderGridBarsAndHint) {
  LoadMaps(57);
  SetEntry(3, "NEWBOARD.MAP");
  SetEntry(4, "NewBoard.map");  // the editor's new board in any case
  SetEntry(5, "NEWBOARD.MAP.MAP");
  State.ownIniName = "MAP0001.INI";
  RedrawPage();

  EXPECT_EQ(State.ownIniName, "");
  EXPECT_EQ(RowText(1), Header);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(1, c), 78) << "column " << c;

  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 5; ++x) {
      const int index = 1 + x + 5 * y;
      SCOPED_TRACE("entry " + std::to_string(index));
      std::string shown =
          index <= 57 ? Entry(MapEntry(static_cast<float>(index))) : std::string(16, ' ');
      if (index == 4) shown = "NEWBOARD.MAP    ";  // the 8.3 name as DOS lists it
      if (index == 5) shown = "NEWBOARD.MAP.M~ ";  // too long for the cell: cut and marked
      EXPECT_EQ(CellText(x, y), shown);
      EXPECT_EQ(CellAttribute(x, y), index == 3 || index == 4 ? 14 : 7);
    }
  }

  EXPECT_EQ(RowText(18), std::string(80, ' '));
  EXPECT_EQ(RowText(19), Padded(Hint));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(AttributeAt(18, c), 23);
    EXPECT_EQ(AttributeAt(19, c), c <= 21 ? 28 : 23) << "column " << c;
  }
  for (int row = 20; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(row, c), 7);
  }
  EXPECT_EQ(Screen.row, 20);
  EXPECT_EQ(Screen.column, 1);
  EXPECT_EQ(Screen.foreground, 7);
  EXPECT_EQ(Screen.background, 0);
}

TEST_F(PageViewTest, PagesShowTheirEightyEntriesAndNothingPastTheTable) {
  EnterMaps(2000);
  struct Case {
    int maps;
    float page;
    int firstEntry;  // entry in the top left cell, 0 for a blank page
    int filled;      // cells holding an entry
  };
  const std::vector<Case> cases = {
      {170, 2, 161, 10}, {80, 1, 0, 0}, {2000, 24, 1921, 80}, {2000, 25, 0, 0}, {2000, 40, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("maps " + std::to_string(c.maps) + " page " + std::to_string(c.page));
    EnterMaps(c.maps);
    State.page = c.page;
    RedrawPage();
    for (int k = 0; k < 80; ++k) {
      const std::string shown =
          k < c.filled ? Entry(MapName(c.firstEntry + k)) : std::string(16, ' ');
      EXPECT_EQ(CellText(k % 5, k / 5), shown) << "cell " << k;
    }
    EnterMaps(2000);
  }
}

TEST_F(PageViewTest, StatusLineKeepsItsColumnsForEverySize) {
  struct Case {
    int maps;
    float page;
    int selected;  // index under the cursor
    long bytes;    // size of its file; -1 for an empty cell
    std::string pagePart, countPart, sizePart;
  };
  const std::vector<Case> cases = {
      {57, 0, 1, 23456, "  Page: 1 / 1 " + std::string(14, ' '),
       "Maps found: 57 " + std::string(13, ' '), "Size: 23 KB    "},
      {57, 0, 2, 0, "  Page: 1 / 1 " + std::string(14, ' '),
       "Maps found: 57 " + std::string(13, ' '), "Size: 1 KB     "},
      {57, 0, 3, 1023, "  Page: 1 / 1 " + std::string(14, ' '),
       "Maps found: 57 " + std::string(13, ' '), "Size: 1 KB     "},
      {57, 0, 4, 1024, "  Page: 1 / 1 " + std::string(14, ' '),
       "Maps found: 57 " + std::string(13, ' '), "Size: 2 KB     "},
      {57, 9, 721, -1, "  Page: 10 / 1 " + std::string(13, ' '),
       "Maps found: 57 " + std::string(13, ' '), "Size: ------   "},
      {170, 2, 161, 5000, "  Page: 3 / 3 " + std::string(14, ' '),
       "Maps found: 170 " + std::string(12, ' '), "Size: 5 KB     "},
      {80, 1, 81, -1, "  Page: 2 / 2 " + std::string(14, ' '),
       "Maps found: 80 " + std::string(13, ' '), "Size: ------   "},
      {1990, 11, 881, 100, "  Page: 12 / 25 " + std::string(12, ' '),
       "Maps found: 1990 " + std::string(11, ' '), "Size: 1 KB     "},
      {99999, 998, 79841, 100, "  Page: 999 / 1250 " + std::string(9, ' '),
       "Maps found: 99999 " + std::string(10, ' '), "Size: 1 KB     "},
      {MapTableLast + 3, 1249, 99999, 100, "  Page: 1250 / 1251 " + std::string(8, ' '),
       "Maps: 100000, 3 hidden" + std::string(6, ' '), "Size: 1 KB     "},
      {MapTableLast + 123456, 0, 1, 100, "  Page: 1 / 1251 " + std::string(11, ' '),
       "Maps: 100000, 123456 hidden ", "Size: 1 KB     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("maps " + std::to_string(c.maps) + " entry " + std::to_string(c.selected));
    Restart();
    EnterMaps(c.maps);
    if (c.bytes >= 0) WriteFile(MapName(c.selected), std::string(c.bytes, 'x'));
    State.page = c.page;
    State.selectedIndex = static_cast<float>(c.selected);
    State.selectedLength = c.bytes >= 0 ? 16 : 0;
    RedrawPage();
    DrawStatusLine();

    EXPECT_EQ(Columns(18, 1, 28), c.pagePart);
    EXPECT_EQ(Columns(18, 29, 56), c.countPart);
    EXPECT_EQ(Columns(18, 57, 71), c.sizePart);
    for (int col = 1; col <= 80; ++col) {
      const int expected = col <= 28 ? 30 : col <= 56 ? 27 : 23;
      EXPECT_EQ(AttributeAt(18, col), expected) << "column " << col;
    }
    EXPECT_EQ(State.selectedSize, static_cast<float>(c.bytes >= 0 ? c.bytes : 0));
    EXPECT_EQ(Screen.row, 19);
    EXPECT_EQ(Screen.column, 1);
    EXPECT_EQ(Screen.foreground, 7);
    EXPECT_EQ(Screen.background, 1);
    EXPECT_EQ(FreeChannel(), 1);
  }
}

TEST_F(PageViewTest, LongSizeFiguresStayInsideTheStatusLine) {
  REQUIRE_POSIX_HOST("sparse files of gigabytes");
  struct Case {
    std::uintmax_t bytes;  // a sparse file of that length
    std::string sizePart;  // columns 57 to 80
  };
  // Seven digits still leave the unit its four blanks; from eight digits on
  // the figure is written with an exponent and the blanks after the unit
  // are cut at column 80.
  const std::vector<Case> cases = {
      {9999998ULL * 1024, "Size: 9999999 KB    " + std::string(4, ' ')},
      {10240000000ULL, "Size: 1E+07 KB    " + std::string(6, ' ')},
      {12345677ULL * 1024, "Size: 1.234568E+07 KB   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    StartOver();
    EnterMaps(57);
    WriteFile(MapName(1), "");
    std::filesystem::resize_file(dir + "/" + MapName(1), c.bytes);
    State.selectedIndex = 1;
    State.selectedLength = 16;
    RedrawPage();
    DrawStatusLine();
    EXPECT_EQ(Columns(18, 57, 80), c.sizePart);
    // The message row keeps the hint: nothing ran over onto it.
    EXPECT_EQ(RowText(19), Padded(Hint));
    for (int col = 57; col <= 80; ++col) EXPECT_EQ(AttributeAt(18, col), 23) << "column " << col;
    EXPECT_EQ(Screen.row, 19);
    EXPECT_EQ(Screen.column, 1);
  }
}

TEST_F(PageViewTest, SizeIsReadAgainInEveryPass) {
  EnterMaps(5);
  WriteFile(MapName(2), std::string(100, 'x'));
  State.selectedIndex = 2;
  State.selectedLength = 16;
  RedrawPage();
  DrawStatusLine();
  EXPECT_EQ(Columns(18, 57, 71), "Size: 1 KB     ");
  WriteFile(MapName(2), std::string(5 * 1024, 'x'));
  DrawStatusLine();
  EXPECT_EQ(Columns(18, 57, 71), "Size: 6 KB     ");
}

TEST_F(PageViewTest, EmptyCellLeavesTheTailOfALongerSizeStanding) {
  struct Case {
    long bytes;
    char column69;
  };
  // From 999 kilobytes on, the figure has four digits and "KB" stands in
  // columns 68 and 69.
  const std::vector<Case> cases = {{23456, ' '}, {999 * 1024 - 1, ' '}, {999 * 1024, 'B'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EnterMaps(5);
    WriteFile(MapName(5), std::string(c.bytes, 'x'));
    RedrawPage();
    State.selectedIndex = 5;
    State.selectedLength = 16;
    DrawStatusLine();
    State.selectedIndex = 6;
    State.selectedLength = 0;
    DrawStatusLine();
    EXPECT_EQ(Columns(18, 57, 68), "Size: ------");
    EXPECT_EQ(CharacterAt(18, 69), c.column69);
    EXPECT_EQ(State.selectedSize, 0);
  }
}

TEST_F(PageViewTest, MessageStaysEightHundredPassesThenTheHintReturns) {
  LoadMaps(3);
  Place(0, 5, 0);  // an empty cell, so "p" is refused with a message
  RedrawPage();
  Pass("p");
  const std::string words = "  Did a gargoyle just pee in your eyes? There's no map to play here!";
  const std::string message = Padded(words);
  EXPECT_EQ(RowText(19), message);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(19, c), 78);

  for (int pass = 1; pass <= 799; ++pass) Pass();
  EXPECT_EQ(RowText(19), message);
  Pass();
  EXPECT_EQ(RowText(19), Padded(Hint));
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(19, c), 28) << "column " << c;
}

// A refused "p" puts a message up; then `idle` polls' time without a key,
// and "x" (a key that does nothing) ends it, in poll idle + 1 after the
// message's pass, whose own count is 1. Single-poll passes stand for the old
// 4 ms waits, one wait for the idle browser that sleeps.
TEST_F(PageViewTest, ALongWaitLeavesTheScreenAndTheCountOfSinglePolls) {
  auto browse = [&](int idle, bool singlePolls) {
    StartOver();
    EnterMaps(3);
    Place(0, 5, 0);
    RedrawPage();
    Pass("p");
    if (singlePolls) {
      for (int poll = 1; poll <= idle; ++poll) Pass();
    } else {
      fake::QueueIdle(idle);
    }
    fake::QueueBytes("x");
    while (State.lastKey != "x") Pass();
  };
  for (int idle : {0, 1, 250, 797, 798, 799, 800, 1500}) {
    SCOPED_TRACE(std::to_string(idle) + " polls");
    browse(idle, true);
    const CellBuffer polled = Screen.cells;
    EXPECT_EQ(State.messageTicks, static_cast<float>(idle + 2));

    browse(idle, false);
    EXPECT_EQ(State.messageTicks, static_cast<float>(idle + 2));
    EXPECT_EQ(Screen.cells, polled);
    EXPECT_EQ(RowText(19).substr(0, 21), idle + 2 > 800 ? Hint : "  Did a gargoyle just");
    EXPECT_LE(fake::waits, idle / 250 + 4);  // asleep, not polling
  }
}

// Long after the message nothing is due but the size of the selected map:
// a wait ends within a second, and the pass after it shows the new size.
TEST_F(PageViewTest, AnIdleWaitEndsWithinASecondForTheSizeOfTheMap) {
  LoadMaps(3);
  Place(1, 0, 0);
  State.messageTicks = 5000;
  RedrawPage();
  Pass();
  EXPECT_EQ(Columns(18, 57, 70), "Size: 1 KB    ");
  WriteFile(MapName(2), std::string(5000, 'x'));
  fake::QueueIdle(10000);
  const int before = fake::emptyReads;
  Pass();
  EXPECT_EQ(fake::emptyReads - before, 250);
  EXPECT_EQ(Columns(18, 57, 70), "Size: 5 KB    ");
  EXPECT_EQ(State.messageTicks, 5251);  // the first pass stood for one poll
}

TEST_F(PageViewTest, ShowMessageWritesRowNineteenAndRestartsTheCount) {
  EnterMaps(3);
  RedrawPage();
  State.messageTicks = 500;
  const std::string text = std::string(40, 'a') + std::string(40, 'b');
  ShowMessage(text);
  EXPECT_EQ(RowText(19), text);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(19, c), 78);
  EXPECT_EQ(RowText(20), std::string(80, ' '));
  EXPECT_EQ(State.messageTicks, 0);
  EXPECT_EQ(Screen.row, 20);
  EXPECT_EQ(Screen.column, 1);
  EXPECT_EQ(Screen.foreground, 7);
  EXPECT_EQ(Screen.background, 0);
}

// A name longer than its cell is cut, its last shown column marked; while
// the bar is on it the message line shows it whole right of the hint, and
// the hint's row is as before once the bar moves off.
TEST_F(PageViewTest, ALongNameIsCutInItsCellAndShownWholeUnderTheBar) {
  const std::string longest = "The Haunted Castle of the Very Long Name That Goes On and On.map";
  struct Case {
    std::string name;
    std::string cell;  // the cell's 16 characters
    std::string line;  // columns 22 to 80 of the message line while the bar is on it
  };
  const std::vector<Case> cases = {
      {"abcdefghijk.map", "abcdefghijk.map ", ""},
      {"abcdefghijkl.map", "abcdefghijkl.m~ ", "   abcdefghijkl.map"},
      {"my map.map", "my map.map      ", ""},
      {longest, "The Haunted Ca~ ", "   " + longest.substr(0, 55) + "~"},
  };
  for (const bool glyphs : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (glyphs ? ", with glyphs" : ", code page 437 only"));
      StartOver();
      ShowBeyondCodePage(glyphs);
      WriteFile(c.name, "m");
      WriteFile("ZZ.MAP", "m");
      gl::EnterMaps(std::vector<std::string>{c.name, "ZZ.MAP"});
      State.messageTicks = 900;
      RedrawPage();
      Pass();

      EXPECT_EQ(CellText(0, 0), c.cell);
      const bool cut = c.cell[14] == '~';
      EXPECT_EQ(GlyphAt(2, 15), cut && glyphs ? U'\u2026' : 0);
      EXPECT_EQ(RowText(19), Padded(Hint + c.line));
      if (c.line.size() > 58) {
        EXPECT_EQ(GlyphAt(19, 80), glyphs ? U'\u2026' : 0);
      }
      for (int col = 25; col < 25 + static_cast<int>(c.name.size()) && col <= 80; ++col) {
        EXPECT_EQ(AttributeAt(19, col), cut ? 31 : 28) << col;
      }
      Pass(keys::Right);
      Pass();
      EXPECT_EQ(RowText(19), Padded(Hint));
      for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttributeAt(19, col), 28) << col;
    }
  }
  ShowBeyondCodePage(true);
}

// A host name is UTF-8: each character takes one cell, as its code page 437
// character or, beyond the code page, as a glyph where the terminal shows
// it and "?" where not; the cut counts characters, never splitting one.
TEST_F(PageViewTest, NamesBeyondAsciiShowTheirCharactersOneACell) {
  const std::string chateau = "Ch\xc3\xa2teau.map";  // a circumflex a
  const std::string greek = "\xce\x9a\xce\xac\xcf\x83\xcf\x84\xcf\x81\xce\xbf.map";  // six letters
  const std::string longGreek = greek.substr(0, 12) + greek.substr(0, 12) + ".map";
  for (const bool glyphs : {true, false}) {
    SCOPED_TRACE(glyphs ? "with glyphs" : "code page 437 only");
    StartOver();
    ShowBeyondCodePage(glyphs);
    for (const std::string& name : {chateau, greek, longGreek}) WriteFile(name, "m");
    gl::EnterMaps(std::vector<std::string>{chateau, greek, longGreek});
    RedrawPage();
    EXPECT_EQ(CellText(0, 0), "Ch\x83teau.map     ");
    EXPECT_EQ(GlyphAt(2, 3), 0);  // in the code page: its byte
    // Sigma and tau are in the code page; the other four are not.
    EXPECT_EQ(CellText(1, 0), "??\xe5\xe7??.map      ");
    EXPECT_EQ(GlyphAt(2, 17), glyphs ? U'\u039a' : 0);
    EXPECT_EQ(GlyphAt(2, 19), 0);
    EXPECT_EQ(GlyphAt(2, 22), glyphs ? U'\u03bf' : 0);
    EXPECT_EQ(CellText(2, 0), "??\xe5\xe7????\xe5\xe7??.m~ ");
    EXPECT_EQ(GlyphAt(2, 33 + 11), glyphs ? U'\u03bf' : 0);
    EXPECT_EQ(GlyphAt(2, 33 + 14), glyphs ? U'\u2026' : 0);
  }
  ShowBeyondCodePage(true);
}

}  // namespace

}  // namespace gl
