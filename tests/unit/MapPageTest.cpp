// The map page on the fake terminal: opened on the map under the cursor,
// stepped through the maps with the grid's cursor along, the launch keys on
// the shown map, and back to the grid on any other key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ExpectedFiles.h"
#include "MapWriter.h"
#include "browser/MapCells.h"
#include "browser/MapPanel.h"
#include "console/terminal/Keys.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/SideArea.h"
#include "console/terminal/WideArea.h"

namespace gl {

namespace {

const std::string F3 = "\x1bOR";
const std::string Refusal = "  Did a cultist gouge your eyes out? There's no map to look at here!";

// Two rooms with one cultist at every difficulty and one left out of the
// three hardest (skill mask bits 2 to 4), the second room's floor a step up.
WrittenMap Guarded() {
  WrittenMap map = TwoRooms();
  map.sectors[1].floorZ = -2048;
  map.sprites.push_back({1200, 300, 6, 201, true, 0x1C, false});
  return map;
}

class MapPageTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ShowBeyondCodePage(true);
    DrawMapPanel("", 0, false);  // forgets what the panel showed
    ClearSideArea(0);
  }
  void TearDown() override {
    ShowBeyondCodePage(true);
    BrowserTest::TearDown();
  }
  // Entries 1..count, MAP0001.MAP and on, each a map file of two rooms.
  void LoadRealMaps(int count) const {
    for (int i = 1; i <= count; ++i) WriteFile(MapName(i), WriteMap(Guarded()));
    EnterMaps(count);
  }
  // The keys typed one after the other, then a pass that opens the page on
  // the first of them; the page is left on the screen when the keys run out.
  static void OpenAndLeaveOpen(const std::vector<std::string>& typed) {
    fake::idleLimit = 5;
    for (const std::string& key : typed) fake::QueueBytes(key);
    EXPECT_THROW(RunPass(), OutOfInput);
  }
  // The first row holding `text` in the facts' column, 0 when none.
  static int FactRow(const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (Columns(row, 52, 80).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  // How many cells of the plan's box have the foreground (-1: any) and the
  // background (-1: any).
  static int PlanCells(int foreground, int background) {
    int n = 0;
    for (int row = 3; row <= 23; ++row) {
      for (int column = 2; column <= 49; ++column) {
        const int attribute = AttributeAt(row, column);
        n += (foreground < 0 || (attribute & 0x0F) == foreground) &&
             (background < 0 || attribute >> 4 == background);
      }
    }
    return n;
  }
};

TEST_F(MapPageTest, EachOpeningKeyShowsTheFactsOfTheMapUnderTheCursor) {
  for (const std::string& key : {std::string("i"), std::string("I"), F3}) {
    SCOPED_TRACE(key);
    StartOver();
    LoadRealMaps(3);
    Place(1, 0, 0);  // MAP0002.MAP
    RedrawPage();
    OpenAndLeaveOpen({key});
    EXPECT_EQ(RowText(1), Padded("  MAP0002.MAP"));
    EXPECT_EQ(Columns(3, 52, 71), "File     MAP0002.MAP");
    EXPECT_NE(FactRow("Format   7.0"), 0);
    EXPECT_NE(FactRow("Sectors  2"), 0);
    EXPECT_NE(FactRow("Walls    8"), 0);
    EXPECT_NE(FactRow("Sprites  3"), 0);
    EXPECT_NE(FactRow("Starts   1 co-op, 0 BloodBath"), 0);
    EXPECT_NE(FactRow("Limits   DOS Blood's"), 0);
    EXPECT_NE(FactRow("Check    ok"), 0);
    // The kills by the game's names, right-aligned at column 80.
    const int kills = FactRow("Kills");
    ASSERT_NE(kills, 0);
    const std::vector<std::string> lines = {
        " Still Kicking              2", " Pink On The Inside         2",
        " Lightly Broiled            1", " Well Done                  1",
        " Extra Crispy               1"};
    for (int d = 0; d < 5; ++d) EXPECT_EQ(Columns(kills + 1 + d, 52, 80), lines[d]);
  }
}

TEST_F(MapPageTest, ThePlanIsDrawnInBrailleWithItsPartsInTheirColours) {
  LoadRealMaps(1);
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  // Solid walls bright white, the step between the rooms light grey, one
  // start in yellow, on the lower room's blue and the higher one's red.
  EXPECT_GT(PlanCells(15, -1), 20);
  EXPECT_EQ(PlanCells(14, 1), 1);
  EXPECT_GT(PlanCells(-1, 1), 100);
  EXPECT_GT(PlanCells(-1, 4), 100);
  int braille = 0, step = 0;
  for (int row = 3; row <= 23; ++row) {
    for (int column = 2; column <= 49; ++column) {
      const char32_t g = GlyphAt(row, column);
      if (g == 0) continue;
      if ((AttributeAt(row, column) & 0x0F) == 14) {
        // The start, facing as it stands in the file, with its plain arrow
        // where the triangle cannot show.
        EXPECT_EQ(g, U'\u25BA');
        EXPECT_EQ(CharacterAt(row, column), '>');
        continue;
      }
      EXPECT_GE(g, 0x2801u);
      EXPECT_LE(g, 0x28FFu);
      EXPECT_EQ(CharacterAt(row, column), 0xDB);  // what shows where braille cannot
      ++braille;
      step += (AttributeAt(row, column) & 0x0F) == 7;
    }
  }
  EXPECT_GT(braille, 20);
  EXPECT_GT(step, 3);
}

TEST_F(MapPageTest, WithoutBrailleThePlanIsInPlainCharacters) {
  LoadRealMaps(1);
  ShowBeyondCodePage(false);
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  std::string marks;
  for (int row = 3; row <= 23; ++row) {
    for (int column = 2; column <= 49; ++column) {
      EXPECT_EQ(GlyphAt(row, column), 0u);
      const char c = static_cast<char>(CharacterAt(row, column));
      if (c != ' ' && marks.find(c) == std::string::npos) marks += c;
    }
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, "+->|");  // "+" at the corners, the start facing right
}

TEST_F(MapPageTest, OnAnEmptyCellTheKeysAreRefusedOnTheMessageLine) {
  LoadRealMaps(3);
  for (const std::string& key : {std::string("i"), std::string("I"), F3}) {
    SCOPED_TRACE(key);
    Place(4, 0, 0);  // entry 5, past the three maps
    RedrawPage();
    Pass();
    EXPECT_EQ(Pass(key), PassEnd::Next);
    EXPECT_EQ(RowText(19), Padded(Refusal));
    EXPECT_EQ(RowText(1).substr(0, 14), "  GRAVELANTERN");
  }
}

TEST_F(MapPageTest, LeftAndRightStepThroughTheMapsAndTheCursorFollows) {
  struct Case {
    std::vector<std::string> keys;  // after "i" on entry 80, the last of page 1
    std::string shown;
    float column, row, page;
  };
  const std::vector<Case> cases = {
      {{keys::Right}, "MAP0081.MAP", 0, 0, 1},
      {{keys::PageDown}, "MAP0081.MAP", 0, 0, 1},
      {{keys::Left}, "MAP0079.MAP", 3, 15, 0},
      {{keys::PageUp}, "MAP0079.MAP", 3, 15, 0},
      {{keys::Right, keys::Right, keys::Right}, "MAP0001.MAP", 0, 0, 0},  // around the end
      {{keys::Right, keys::Right, keys::Right, keys::Left}, "MAP0082.MAP", 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    StartOver();
    LoadRealMaps(82);
    Place(4, 15, 0);
    RedrawPage();
    std::vector<std::string> typed = {"i"};
    typed.insert(typed.end(), c.keys.begin(), c.keys.end());
    OpenAndLeaveOpen(typed);
    EXPECT_EQ(RowText(1), Padded("  " + c.shown));
    EXPECT_EQ(State.cursorColumn, c.column);
    EXPECT_EQ(State.cursorRow, c.row);
    EXPECT_EQ(State.page, c.page);
  }
}

TEST_F(MapPageTest, AnyOtherKeyGoesBackToTheGridWhereTheCursorNowStands) {
  for (const std::string& key : {keys::Escape, std::string("i"), F3, std::string("x")}) {
    SCOPED_TRACE(key);
    StartOver();
    LoadRealMaps(82);
    Place(4, 15, 0);
    RedrawPage();
    fake::idleLimit = 5;
    fake::QueueBytes("i");
    fake::QueueBytes(keys::Right);
    fake::QueueBytes(key);
    EXPECT_EQ(Pass(), PassEnd::Redraw);
    EXPECT_EQ(State.page, 1);
    EXPECT_EQ(Pass(), PassEnd::Next);
    EXPECT_EQ(CellText(0, 0), "MAP0081.MAP     ");
    EXPECT_EQ(CellAttribute(0, 0), 32);  // the cursor's bar on a map
    EXPECT_EQ(Columns(18, 3, 9), "Page: 2");
    EXPECT_TRUE(StartedPrograms.empty());
  }
}

// After the launch the page of the same map is back, until a key leaves it.
TEST_F(MapPageTest, TheLaunchKeysActOnTheShownMapAndComeBackToItsPage) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string key;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"p", {"blood", "-ini", "zok!temp.ini"}},
      {"M", {"blood", "-nodudes", "-ini", "zok!temp.ini"}},
      {"\\", {"BLOOD", "-map", "MAP0003.MAP"}},
      {"e", {"mapedit", "MAP0003.MAP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    StartOver();
    AddStandIns();
    LoadRealMaps(4);
    Place(1, 0, 0);
    RedrawPage();
    fake::QueueBytes("i");
    fake::QueueBytes(keys::Right);
    fake::QueueBytes(c.key);
    fake::idleLimit = 5;
    EXPECT_THROW(RunPass(), OutOfInput);  // waiting on the page again
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, c.arguments);
    EXPECT_EQ(State.cursorColumn, 2);
    EXPECT_EQ(RowText(1), Padded("  MAP0003.MAP"));
    EXPECT_EQ(Columns(3, 52, 71), "File     MAP0003.MAP");
    // The play keys hand the game the episode of the shown map.
    if (c.key == "p") {
      EXPECT_NE(ReadFile("zok!temp.ini").find("Map1 = MAP0003.MAP"), std::string::npos);
    }
  }
}

// Enter plays the map inside the pack's episode: the game, which has no
// flag for a start inside an episode, gets an episode file of the program's
// own with this map first, the episode's later maps after it and their
// sections copied, so its difficulty menu comes and the episode goes on.
TEST_F(MapPageTest, EnterPlaysTheMapInsideItsEpisodeTheLaterMapsFollowing) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  LoadRealMaps(3);
  WriteFile("cryptic.ini",
            "[Episode1]\r\nMap1=MAP0001\r\n[MAP0001]\r\n"
            "[Episode2]\r\nTitle=Cryptic Passage\r\nCutSceneB=CP.SMK\r\nMap1=MAP0001\r\n"
            "Map2=MAP0002.MAP\r\nMap3=MAP0003\r\n"
            "[MAP0002.MAP]\r\nTitle = The Crypt\r\nAuthor = Jo\r\nEndingA = 3\r\n"
            "[MAP0003]\r\nTitle=Out\r\nSong=cp3\r\n");
  WriteFile("MAP0002.INI", "[Episode1]\nMap1=MAP0002\n[MAP0002]\nTitle=Its Own\n");
  Place(1, 0, 0);
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  EXPECT_EQ(RowText(1), Padded("  MAP0002.MAP - Its Own"));
  // The pack's place first, as Enter plays it, then the map's own file.
  const int episode = FactRow("Episode  Cryptic Passage, map");
  ASSERT_NE(episode, 0) << ScreenText();
  EXPECT_EQ(Columns(episode + 1, 52, 80), "         2 of 3              ");
  EXPECT_EQ(Columns(episode + 2, 52, 80), "         in cryptic.ini      ");
  EXPECT_NE(FactRow("Episode  1, map 1 of 1"), 0);
  EXPECT_NE(RowText(25).find("ENTER episode from map 2"), std::string::npos) << RowText(25);

  fake::Reset();
  Place(1, 0, 0);
  RedrawPage();
  fake::QueueBytes("i");
  fake::QueueBytes("\r");
  fake::QueueIdle(1);
  fake::QueueBytes(keys::Escape);
  std::vector<std::string> running;
  WhileProgramRuns = [&](const StartedProgram&) {
    for (int row = 1; row <= 4; ++row) running.push_back(RowText(row));
  };
  EXPECT_EQ(Pass(), PassEnd::Redraw);
  EXPECT_EQ(running,
            (std::vector<std::string>{
                Padded(""), Padded("  CRYPTIC.INI lists the map: its episode from map 2 on"),
                Padded("  Running Blood with difficulty select..."), Padded("")}));
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].arguments,
            (std::vector<std::string>{"blood", "-ini", "zok!temp.ini"}));
  const std::string dashes(60, '-');
  EXPECT_EQ(ReadFile("zok!temp.ini"),
            CrLfLines({dashes, "  Episode file written by GRAVELANTERN v1.0", dashes, "",
                       "[EPISODE1]", "Title = Cryptic Passage", "Map1 = MAP0002.MAP",
                       "Map2 = MAP0003", "CutSceneB = CP.SMK", "[MAP0002.MAP]", "Title = The Crypt",
                       "Author = Jo", "EndingA = 2", "[MAP0003]", "Title = Out", "Song = cp3"}));
  EXPECT_EQ(ReadFile("zok!temp.bat"), "Blood -ini zok!temp.ini\r\n");
  EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "1\r\n0\r\n0\r\n");
}

// A map of many packs: every place when there is room, else the kills on
// one row, else fewer places, but two, and how many more there are.
TEST_F(MapPageTest, APlaceOfTheMapInEveryPackOrTwoAndHowManyMore) {
  struct Case {
    int packs;          // its own file and PACK2.INI ... each list the map
    std::string title;  // of each pack's episode
    bool killsByName;
    int shown;
    std::string more;
  };
  const std::vector<Case> cases = {
      {1, "Pack", true, 1, ""},
      {2, "Pack", false, 2, ""},
      {4, "Pack", false, 4, ""},
      {5, "Pack", false, 3, "and 2 more"},
      {4, "The Longest Night of the Cultists", false, 2, "and 2 more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.packs) + " " + c.title);
    StartOver();
    LoadRealMaps(2);
    WriteFile("MAP0002.INI", "[Episode1]\nMap1=MAP0002\n[MAP0002]\nTitle=The Crypt\nAuthor=Jo\n");
    for (int p = 2; p <= c.packs; ++p) {
      WriteFile("PACK" + std::to_string(p) + ".INI", "[Episode1]\nTitle=" + c.title +
                                                         "\nMap1=MAP0001\nMap2=MAP0002\n" +
                                                         "[MAP0001]\n[MAP0002]\n");
    }
    Place(1, 0, 0);
    RedrawPage();
    OpenAndLeaveOpen({"i"});
    int shown = 0;
    for (int row = 3; row <= 23; ++row) shown += Columns(row, 52, 59) == "Episode ";
    EXPECT_EQ(shown, c.shown) << ScreenText();
    EXPECT_EQ(FactRow("Still Kicking") != 0, c.killsByName);
    EXPECT_EQ(FactRow("Kills    2 2 1 1 1") != 0, !c.killsByName);
    // "and N more" under the last place shown, or nowhere.
    EXPECT_EQ(FactRow(" more"), c.more.empty() ? 0 : FactRow(c.more));
    EXPECT_NE(FactRow("Check    ok"), 0);
  }
}

TEST_F(MapPageTest, EnterWithoutAnEpisodeThatListsTheMapOnlyGoesBack) {
  AddStandIns();
  LoadRealMaps(2);
  WriteFile("MAP0001.INI", "[Episode1]\nMap1=MAP0002\n[MAP0002]\n");  // another map's
  WriteFile("MODELS.INI", "[Models]\nMap1=MAP0001\n");                // no episode file
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  EXPECT_EQ(RowText(25).find("ENTER"), std::string::npos);
  fake::Reset();
  RedrawPage();
  fake::QueueBytes("i");
  fake::QueueBytes("\r");
  EXPECT_EQ(Pass(), PassEnd::Redraw);
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_FALSE(Exists("position.zok"));
}

TEST_F(MapPageTest, ADamagedMapNamesItsDamageAndIsStillLaunched) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  std::string cut = WriteMap(TwoRooms());
  cut[cut.size() - 1] = static_cast<char>(cut.back() ^ 1);
  WriteFile("BROKEN.MAP", cut);
  WriteFile("SHORT.MAP", "BLM\x1a");
  gl::EnterMaps(std::vector<std::string>{"BROKEN.MAP", "SHORT.MAP"});
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  const int check = FactRow("Check    damaged: CRC does");
  ASSERT_NE(check, 0);
  EXPECT_EQ(Columns(check + 1, 61, 69), "not match");
  EXPECT_EQ(AttributeAt(check, 61), 12);
  EXPECT_GT(PlanCells(15, -1), 20);  // its walls are still drawn

  fake::Reset();
  RedrawPage();
  fake::QueueBytes("i");
  fake::QueueBytes(keys::Right);
  OpenAndLeaveOpen({});
  EXPECT_NE(FactRow("Check    damaged: cut short"), 0);

  for (const std::string key : {"P", "M", "\\", "E"}) {
    SCOPED_TRACE(key);
    fake::Reset();
    StartedPrograms.clear();
    Place(0, 0, 0);
    RedrawPage();
    fake::QueueBytes("i");
    fake::QueueBytes(key);
    fake::QueueIdle(1);
    fake::QueueBytes(keys::Escape);
    EXPECT_EQ(Pass(), PassEnd::Redraw);
    EXPECT_EQ(StartedPrograms.size(), 1u);
  }
}

// Titles and file names that are UTF-8 show as their characters: a code page
// 437 byte where the code page has them, else a glyph of the cell.
TEST_F(MapPageTest, UTF8TitlesAndNamesShowAsTheirCharacters) {
  LoadRealMaps(1);
  WriteFile("MAP0001.DEF",
            "Title=\xc3\x9c"
            "ber \xc4\x80\xe6\x97\xa5\x9b\n");
  // Named from UTF-8 on every host: Windows reads a narrow name in its ANSI code page.
  std::ofstream(std::filesystem::path(u8"\u00e4.ini"), std::ios::binary)
      << "[Episode1]\nMap1=MAP0001\n";
  Place(0, 0, 0);
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  EXPECT_EQ(RowText(1), Padded("  MAP0001.MAP - \x9a"
                               "ber ??\x9b"));
  EXPECT_EQ(GlyphAt(1, 22), U'\u0100');
  EXPECT_EQ(GlyphAt(1, 23), 0u);  // a wide character stays "?"
  EXPECT_NE(FactRow("in \x84.ini"), 0);
}

// A long fact wraps by the characters the cells show, never inside one.
TEST(MapCellsTest, LongFactsWrapByTheCharactersShown) {
  std::string umlauts;
  for (int k = 0; k < 25; ++k) umlauts += "\xc3\x84";
  EXPECT_EQ(WrapText("x" + umlauts, 20),
            (std::vector<std::string>{"x" + umlauts.substr(0, 38), umlauts.substr(0, 12)}));
  EXPECT_EQ(WrapText("\xc3\x96l und \xc3\x84pfel \xc3\xbc"
                     "ber alles",
                     10),
            (std::vector<std::string>{"\xc3\x96l und",
                                      "\xc3\x84pfel \xc3\xbc"
                                      "ber",
                                      "alles"}));
  // Bytes that are no UTF-8 are a character each.
  EXPECT_EQ(WrapText("\x8e\x8e\x8e\x8e", 3), (std::vector<std::string>{"\x8e\x8e\x8e", "\x8e"}));
}

// The panel right of the grid on a wide terminal: the map under the cursor
// after every move, its kills and its check, read again only for another map.
TEST_F(MapPageTest, TheSidePanelFollowsTheCursor) {
  LoadRealMaps(2);
  WrittenMap bare = SquareRoom();
  WriteFile(MapName(2), WriteMap(bare));
  fake::sideArea = true;
  Place(0, 0, 0);
  RedrawPage();
  Pass();
  EXPECT_EQ(SideRowText(1), "  MAP0001.MAP                           ");
  EXPECT_EQ(AttributeFor(14, 4), Side.cells[1]);
  auto kills = [] {
    std::string counts;
    for (int row = 1; row <= 25; ++row) {
      const std::string text = SideRowText(row);
      if (text.find("Extra Crispy") != std::string::npos) counts += text.substr(35, 4);
    }
    return counts;
  };
  EXPECT_EQ(kills(), "   1");
  int braille = 0;
  for (char32_t g : Side.glyphs) braille += g >= 0x2801 && g <= 0x28FF;
  EXPECT_GT(braille, 10);

  // An idle pass on the same map leaves the panel as it is.
  PutSideText(25, 1, 7, "mark");
  Pass();
  EXPECT_EQ(SideRowText(25).substr(0, 4), "mark");

  Pass(keys::Right);
  Pass();
  EXPECT_EQ(SideRowText(1), "  MAP0002.MAP                           ");
  EXPECT_EQ(kills(), "   0");
  EXPECT_EQ(SideRowText(25).substr(0, 4), "    ");
  bool checked = false;
  for (int row = 1; row <= 25; ++row) checked |= SideRowText(row).find(" Check    ok") == 0;
  EXPECT_TRUE(checked);

  Pass(keys::Right);
  Pass();
  EXPECT_EQ(SideRowText(1), "  (no map)                              ");
}

// The page covers the grid: the panel beside it must not go on showing the
// map the grid's cursor was on, and it is back with the grid.
TEST_F(MapPageTest, ThePanelBesideThePageShowsNoOtherMap) {
  LoadRealMaps(2);
  fake::sideArea = true;
  Place(0, 0, 0);
  RedrawPage();
  Pass();
  ASSERT_EQ(SideRowText(1), "  MAP0001.MAP                           ");
  OpenAndLeaveOpen({"i", keys::Right});
  EXPECT_EQ(RowText(1), Padded("  MAP0002.MAP"));
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(SideRowText(row).find("MAP0001"), std::string::npos) << row;
  }
  fake::Reset();
  fake::sideArea = true;
  RedrawPage();
  Pass();
  EXPECT_EQ(SideRowText(1), "  MAP0002.MAP                           ");
}

// A fact longer than its column goes on at a blank on the rows below, on
// the page and in the panel.
TEST_F(MapPageTest, ALongFactWrapsAtABlankOntoTheRowsBelow) {
  LoadRealMaps(2);
  WriteFile("MAP0001.INI",
            "[Episode1]\nMap1=MAP0001\n[MAP0001]\nTitle=The Longest Night of the Cultists\n");
  WrittenMap large = TwoRooms();
  large.xSectorSize = 61;
  WriteFile(MapName(2), WriteMap(large));
  RedrawPage();
  OpenAndLeaveOpen({"i"});
  const int title = FactRow("Title    The Longest Night of");
  ASSERT_NE(title, 0);
  EXPECT_EQ(Columns(title + 1, 52, 80), "         the Cultists        ");
  EXPECT_EQ(Columns(title + 2, 52, 56), "Size ");

  fake::Reset();
  fake::sideArea = true;
  Place(1, 0, 0);
  RedrawPage();
  Pass();
  int check = 0;
  for (int row = 1; row <= 25 && check == 0; ++row) {
    if (SideRowText(row).find(" Check    damaged: extra sector records ") == 0) check = row;
  }
  ASSERT_NE(check, 0);
  EXPECT_EQ(SideRowText(check + 1), "          of 61 bytes, above 60         ");
}

// On a terminal larger than 80x25 the page takes every cell: the plan grows
// into the room left of the facts, which keep their column at the right
// edge; the 80x25 screen keeps its page for a terminal that shrinks.
TEST_F(MapPageTest, ALargerTerminalGetsTheWholeScreenAndALargerPlan) {
  LoadRealMaps(2);
  fake::columns = 200;
  fake::rows = 60;
  fake::sideArea = true;
  RedrawPage();
  OpenAndLeaveOpen({"i", keys::Right});
  ASSERT_TRUE(Wide.open);
  EXPECT_EQ(Wide.columns, 200);
  EXPECT_EQ(Wide.rows, 60);
  EXPECT_EQ(WideRowText(1).substr(0, 14), "  MAP0002.MAP ");
  EXPECT_EQ(WideRowText(3).substr(171), "File     MAP0002.MAP         ");
  EXPECT_NE(WideRowText(60).find("P play"), std::string::npos);
  int wideCells = 0;
  for (int row = 3; row <= 59; ++row) {
    for (int column = 2; column <= 170; ++column) {
      const std::size_t cell = static_cast<std::size_t>((row - 1) * 200 + column - 1);
      wideCells += Wide.glyphs[cell] != 0;
    }
  }
  int cells = 0;
  for (int row = 3; row <= 23; ++row) {
    for (int column = 2; column <= 49; ++column) cells += GlyphAt(row, column) != 0;
  }
  EXPECT_GT(wideCells, 2 * cells);  // the braille cells of the larger plan
  EXPECT_EQ(RowText(1), Padded("  MAP0002.MAP"));
  EXPECT_EQ(Columns(3, 52, 71), "File     MAP0002.MAP");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(SideRowText(row), std::string(40, ' '));

  // Back on the grid, the screen and the panel show again.
  fake::Reset();
  fake::columns = 200;
  fake::rows = 60;
  fake::QueueBytes("i");
  fake::QueueBytes(keys::Escape);
  EXPECT_EQ(Pass(), PassEnd::Redraw);
  EXPECT_FALSE(Wide.open);
}

// A map being written (a download) changes its size on every pass: the
// panel reads it again at most once a second, and then shows what it holds.
TEST_F(MapPageTest, ThePanelReadsAGrowingMapAtMostOnceASecond) {
  LoadRealMaps(1);
  fake::sideArea = true;
  Place(0, 0, 0);
  RedrawPage();
  Pass();
  ASSERT_EQ(SideRowText(1), "  MAP0001.MAP                           ");
  std::string map = WriteMap(Guarded());
  PutSideText(25, 1, 7, "mark");
  for (int k = 0; k < 5; ++k) {
    map += std::string(100, 'x');  // the writer goes on
    WriteFile(MapName(1), map);
    fake::QueueIdle(40);  // 160 ms a pass
    Pass();
    EXPECT_EQ(SideRowText(25).substr(0, 4), "mark") << "read again after pass " << k;
  }
  fake::QueueIdle(60);  // a second since it was drawn
  Pass();
  EXPECT_EQ(SideRowText(25).substr(0, 4), "    ");
  bool checked = false;
  for (int row = 1; row <= 25; ++row) {
    checked |= SideRowText(row).find("damaged: 500 bytes too many") != std::string::npos;
  }
  EXPECT_TRUE(checked);
}

// A taller terminal gives the panel its rows: the plan grows into them and
// the facts keep the bottom ten.
TEST_F(MapPageTest, ThePanelGrowsWithTheTerminalsHeight) {
  LoadRealMaps(1);
  fake::sideArea = true;
  fake::columns = 120;
  fake::rows = 60;
  Place(0, 0, 0);
  RedrawPage();
  Pass();
  EXPECT_EQ(Side.rows, 60);
  EXPECT_EQ(SideRowText(1), "  MAP0001.MAP                           ");
  int lastPlanRow = 0, checkRow = 0;
  for (int row = 3; row <= 60; ++row) {
    for (int column = 1; column <= SideColumns; ++column) {
      if (Side.glyphs[static_cast<std::size_t>((row - 1) * SideColumns + column - 1)] != 0) {
        lastPlanRow = row;
      }
    }
    if (SideRowText(row).find(" Check    ok") == 0) checkRow = row;
  }
  EXPECT_GT(lastPlanRow, 20);  // row 14 at most in 25 rows
  EXPECT_GE(checkRow, 51);
  // Back to 25 rows, the panel is as before.
  fake::rows = 25;
  Pass();
  EXPECT_EQ(Side.rows, 25);
  bool checked = false;
  for (int row = 16; row <= 25; ++row) checked |= SideRowText(row).find(" Check    ok") == 0;
  EXPECT_TRUE(checked);
}

TEST_F(MapPageTest, ANarrowTerminalGetsNoPanelUntilItIsWide) {
  LoadRealMaps(2);
  Place(0, 0, 0);
  RedrawPage();
  Pass();
  Pass(keys::Right);
  Pass();
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(SideRowText(row), std::string(40, ' '));
  // Made wide, the next pass draws it.
  fake::sideArea = true;
  Pass();
  EXPECT_EQ(SideRowText(1), "  MAP0002.MAP                           ");
}

}  // namespace

}  // namespace gl
