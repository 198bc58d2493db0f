// The history in the browser: the marks in the grid, the finished key, the
// orders and the filter over a folder of set dates and sizes, the position
// file across them, and the history file in a state folder of the test's own.
#include "browser/GridView.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ProgramStartRecorder.h"
#include "browser/Position.h"
#include "console/terminal/Renderer.h"
#include "flow/CommandLine.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Jan3 = 1798977600;  // 2027-01-03T12:00:00Z

class GridViewTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ShowBeyondCodePage(true);
  }
  void TearDown() override {
    ShowBeyondCodePage(true);
    BrowserTest::TearDown();
  }
  std::string HistoryPath() const {
    return (fs::path(StateFolder()) / HistoryFileName(fs::current_path().string())).string();
  }
  // The history as the browser reads it at a start.
  static void Played(const std::string& name, std::int64_t when, bool finished = false) {
    LoadPlayHistory();
    RecordPlay(History, name, std::nullopt, PlayWay::Play, when,
               [](std::string_view) { return true; });
    if (finished)
      ToggleFinished(History, name, std::nullopt, [](std::string_view) { return true; });
  }
  // The names the grid shows, in its order.
  static std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (int i = 1; i <= static_cast<int>(Maps.mapCount); ++i) {
      names.push_back(MapEntry(static_cast<float>(i)));
    }
    return names;
  }
  static char LastColumn(int x, int y) { return CellText(x, y).back(); }
  static std::string ReadFileAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static void WriteFileAt(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::set<std::string> GameFiles() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(GridViewTest, PlayedAndFinishedMapsCarryTheirMarks) {
  LoadMaps(3);
  Played(MapName(1), Jan3);
  Played(MapName(2), Jan3, true);
  RedrawPage();
  EXPECT_EQ(CellText(0, 0), "MAP0001.MAP    \xf9");
  EXPECT_EQ(CellText(1, 0), "MAP0002.MAP    \xfb");
  EXPECT_EQ(CellText(2, 0), "MAP0003.MAP     ");
  // Where the terminal shows ASCII alone.
  ShowBeyondCodePage(false);
  RedrawPage();
  EXPECT_EQ(LastColumn(0, 0), '+');
  EXPECT_EQ(LastColumn(1, 0), '*');
  EXPECT_EQ(LastColumn(2, 0), ' ');
}

TEST_F(GridViewTest, APlayCountsWhenTheGameRanAWhileAndShowedNoFailure) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    long long ms;  // how long the game runs
    unsigned long status;
    PlayWay way;  // None: no play counted
  };
  const std::vector<Case> cases = {
      {"P, a while", {"p"}, LeastPlayMs, 0, PlayWay::Play},
      {"M", {"M"}, 60000, 0, PlayWay::NoMonsters},
      {"quick play", {"\\"}, 60000, 0, PlayWay::Quick},
      {"P on the map page", {"i", "p"}, 60000, 0, PlayWay::Play},
      {"Enter on the map page", {"i", keys::Enter}, 60000, 0, PlayWay::Episode},
      {"ended at once", {"p"}, LeastPlayMs - 1, 0, PlayWay::None},
      {"ended on an error", {"p"}, 60000, 3, PlayWay::None},
      {"the editor", {"e"}, 60000, 0, PlayWay::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    AddStandIns();
    LoadMaps(1);
    WriteFile("cryptic.ini", "[Episode1]\nMap1=MAP0001\n[MAP0001]\n");
    RedrawPage();
    Pass();
    const EndedPrograms ended(c.status, 0, {}, c.ms);
    WhileProgramRuns = [&](const StartedProgram&) { fake::clockMs += c.ms; };
    for (const std::string& key : c.keys) fake::QueueBytes(key);
    // Typed after the game: the key a failure waits for, the page's Escape.
    if (c.status != 0) fake::QueueTyped(" ");
    if (c.keys[0] == "i") fake::QueueTyped(keys::Escape);
    EXPECT_EQ(Pass(), PassEnd::Redraw);
    WhileProgramRuns = nullptr;
    const PlayRecord* r = FindPlayRecord(History, "MAP0001.MAP");
    if (c.way == PlayWay::None) {
      EXPECT_EQ(r, nullptr);
      EXPECT_FALSE(fs::exists(HistoryPath()));
      EXPECT_EQ(LastColumn(0, 0), ' ');
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->plays, 1u);
    EXPECT_EQ(r->way, c.way);
    EXPECT_EQ(r->crc, 0x78787878u);
    EXPECT_GT(r->lastPlayed, Jan3 - 86400 * 365);  // the clock's time, not the test's
    EXPECT_NE(ReadFileAt(HistoryPath()).find("\tMAP0001.MAP\n"), std::string::npos);
    if (c.keys[0] != "i") {
      EXPECT_EQ(LastColumn(0, 0), PlayedMark);
    }
  }
}

TEST_F(GridViewTest, TheFinishedKeyMarksAndUnmarksTheMapAndWritesTheHistory) {
  // The map's last four bytes, its CRC, are "xxxx".
  LoadMaps(3);
  Place(2, 0, 0);
  RedrawPage();
  Pass();
  Pass("f");
  EXPECT_EQ(LastColumn(2, 0), '\xfb');
  EXPECT_EQ(RowText(MessageRow), Padded("  MAP0003.MAP marked finished"));
  const std::string file = ReadFileAt(HistoryPath());
  EXPECT_NE(file.find("finished\t0\t-\t-\t78787878\tMAP0003.MAP\n"), std::string::npos) << file;
  // Nothing is written into the game folder.
  EXPECT_EQ(GameFiles(), (std::set<std::string>{"MAP0001.MAP", "MAP0002.MAP", "MAP0003.MAP"}));

  Pass("F");
  EXPECT_EQ(LastColumn(2, 0), ' ');
  EXPECT_EQ(RowText(MessageRow), Padded("  MAP0003.MAP no longer marked finished"));
  EXPECT_NE(ReadFileAt(HistoryPath()).find("-\t0\t-\t-\t78787878\tMAP0003.MAP\n"),
            std::string::npos);

  Place(4, 0, 0);  // an empty cell
  Pass();
  Pass("f");
  EXPECT_EQ(RowText(MessageRow), Padded("  Finished already? There's no map to mark here!"));
}

// A folder of five maps with set sizes and dates, listed in the listing's order.
class GridOrderTest : public GridViewTest {
 protected:
  void SetUp() override {
    GridViewTest::SetUp();
    struct File {
      const char* name;
      std::size_t bytes;
      int minutes;  // the file's time, after a fixed one
    };
    const File files[] = {
        {"ARENA.MAP", 5000, 50}, {"MAP10.MAP", 5000, 30}, {"map2.map", 9000, 10},
        {"OLD.MAP", 300, 0},     {"Zeta.map", 100, 40},
    };
    std::vector<std::string> names;
    for (const File& f : files) {
      WriteFile(f.name, std::string(f.bytes, 'x'));
      fs::last_write_time(fs::path(dir) / f.name, fs::file_time_type::clock::now() -
                                                      std::chrono::hours(24) +
                                                      std::chrono::minutes(f.minutes));
      names.emplace_back(f.name);
    }
    gl::EnterMaps(names);
    Played("map2.map", Jan3 + 100);
    Played("Zeta.map", Jan3 + 200);
    Played("OLD.MAP", Jan3, true);
    ArrangeTable();
  }
};

TEST_F(GridOrderTest, EachOrderAndTheFilterKeepTheCursorOnItsMap) {
  Place(1, 0, 0);  // MAP10.MAP
  RedrawPage();
  Pass();
  struct Step {
    std::string key;
    std::vector<std::string> shown;
    std::string counts;  // the status line's count part, columns 29 to 56
    std::string cursorOn;
  };
  const std::vector<Step> steps = {
      {"o",
       {"ARENA.MAP", "map2.map", "MAP10.MAP", "OLD.MAP", "Zeta.map"},
       "Maps: 5 by name",
       "MAP10.MAP"},
      // Newest first.
      {"O",
       {"ARENA.MAP", "Zeta.map", "MAP10.MAP", "map2.map", "OLD.MAP"},
       "Maps: 5 by date",
       "MAP10.MAP"},
      // Largest first, ties in the listing's order.
      {"o",
       {"map2.map", "ARENA.MAP", "MAP10.MAP", "OLD.MAP", "Zeta.map"},
       "Maps: 5 by size",
       "MAP10.MAP"},
      // The last played first, then the maps never played.
      {"o",
       {"Zeta.map", "map2.map", "OLD.MAP", "ARENA.MAP", "MAP10.MAP"},
       "Maps: 5 last played",
       "MAP10.MAP"},
      {"n", {"ARENA.MAP", "MAP10.MAP"}, "Unplayed: 2 last played", "MAP10.MAP"},
      {"o", {"ARENA.MAP", "MAP10.MAP"}, "Unplayed: 2", "MAP10.MAP"},
      {"N",
       {"ARENA.MAP", "MAP10.MAP", "map2.map", "OLD.MAP", "Zeta.map"},
       "Maps found: 5",
       "MAP10.MAP"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key + " to " + s.counts);
    EXPECT_EQ(Pass(s.key), PassEnd::Redraw);
    Pass();
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(Columns(StatusRow, 29, 56), s.counts + std::string(28 - s.counts.size(), ' '));
    EXPECT_EQ(MapEntry(State.selectedIndex), s.cursorOn);
    EXPECT_EQ(
        CellAttribute(static_cast<int>(State.cursorColumn), static_cast<int>(State.cursorRow)), 32);
  }
}

TEST_F(GridOrderTest, AHiddenMapGivesTheCursorToTheNextShownAndTheFindLineSearchesWhatIsShown) {
  Place(2, 0, 0);  // map2.map, played
  RedrawPage();
  Pass();
  Pass("n");
  Pass();
  // None after it is shown: the last one before it.
  EXPECT_EQ(MapEntry(State.selectedIndex), "MAP10.MAP");
  Pass("/");
  Pass("z");
  EXPECT_TRUE(ScreenShows("No map by that name here!"));
  Pass(keys::Backspace);
  Pass("a");
  Pass();
  EXPECT_EQ(MapEntry(State.selectedIndex), "ARENA.MAP");
  Pass(keys::Enter);
  // Z lists every map all the same.
  Pass("z");
  const std::string list = ReadFile("!maplist.txt");
  EXPECT_NE(list.find("Total number of maps: 5"), std::string::npos) << list;
  EXPECT_NE(list.find("ZETA.MAP"), std::string::npos) << list;
}

TEST_F(GridOrderTest, ThePositionFileHoldsTheMapsPlaceInTheListing) {
  Pass("o");  // by name: ARENA.MAP, map2.map, MAP10.MAP, OLD.MAP, Zeta.map
  Place(4, 0, 0);
  Pass();
  ASSERT_EQ(MapEntry(State.selectedIndex), "Zeta.map");
  SavePosition();
  // The listing has it in column 4 as well; take one that moved.
  Place(1, 0, 0);
  Pass();
  ASSERT_EQ(MapEntry(State.selectedIndex), "map2.map");
  SavePosition();
  EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "2\r\n0\r\n0\r\n");

  // A rescan in the same run keeps the order and comes back to the map.
  gl::EnterMaps(
      std::vector<std::string>{"ARENA.MAP", "MAP10.MAP", "map2.map", "OLD.MAP", "Zeta.map"});
  ArrangeTable();
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 1);
  // The next run starts in the listing's order, on the same map.
  View = GridView{};
  gl::EnterMaps(
      std::vector<std::string>{"ARENA.MAP", "MAP10.MAP", "map2.map", "OLD.MAP", "Zeta.map"});
  ArrangeTable();
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 2);
}

TEST_F(GridViewTest, ARenamedMapIsKnownByItsCrcWhenItsPageIsRead) {
  // OLD.MAP was played and is gone; NEW.MAP ends in the same four bytes.
  LoadPlayHistory();
  RecordPlay(History, "OLD.MAP", 0x04030201, PlayWay::Play, Jan3,
             [](std::string_view) { return false; });
  WriteFile("NEW.MAP", std::string(100, 'x') + "\x01\x02\x03\x04");
  WriteFile("OTHER.MAP", std::string(100, 'x') + "\x09\x02\x03\x04");
  gl::EnterMaps(std::vector<std::string>{"NEW.MAP", "OTHER.MAP"});
  RedrawPage();
  EXPECT_EQ(LastColumn(0, 0), ' ');  // not known before it is read
  Place(0, 0, 0);
  Pass();
  fake::idleLimit = 5;
  fake::QueueBytes("i");
  fake::QueueBytes("x");  // back to the grid
  EXPECT_EQ(Pass(), PassEnd::Redraw);
  EXPECT_EQ(LastColumn(0, 0), '\xf9');
  EXPECT_EQ(LastColumn(1, 0), ' ');
  const std::string file = ReadFileAt(HistoryPath());
  EXPECT_NE(file.find("\t04030201\tNEW.MAP\n"), std::string::npos) << file;
  EXPECT_EQ(file.find("OLD.MAP"), std::string::npos) << file;
}

TEST_F(GridViewTest, ADamagedHistoryIsSetAsideWithAMessageAndTheRunStartsWithout) {
  AddMaps(2);
  fs::create_directories(StateFolder());
  const std::string path = HistoryPath();
  WriteFileAt(path, "GRAVELANTERN play history 1\nfolder\t" + fs::current_path().string() +
                        "\nnot a record\n");
  fake::idleLimit = 5;
  EXPECT_EQ(Run(), -1);
  const std::string aside = path.substr(0, path.size() - 4) + "-damaged-1.txt";
  EXPECT_EQ(RowText(MessageRow),
            Padded("  Play history damaged; set aside as " + fs::path(aside).filename().string()));
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(ReadFileAt(aside).substr(0, 27), "GRAVELANTERN play history 1");
  EXPECT_EQ(LastColumn(0, 0), ' ');
}

TEST_F(GridViewTest, ARestartShowsTheMarksAndInfoAndThePageSayWhenAMapWasPlayed) {
  REQUIRE_POSIX_HOST("the time zone set for the test");
  setenv("TZ", "UTC", 1);
  tzset();
  AddMaps(2);
  Played(MapName(2), Jan3);
  Played(MapName(2), Jan3 + 60, true);
  fs::create_directories(StateFolder());
  ASSERT_TRUE(SaveHistory(StateFolder(), History));
  ResetGridView();  // a new run

  const CommandLineAnswer info = AnswerCommandLine({"--info", "MAP0002.MAP"});
  EXPECT_NE(info.out.find("\nPlayed: 2027-01-03, 2 times, finished\n"), std::string::npos)
      << info.out;
  EXPECT_EQ(AnswerCommandLine({"--info", "MAP0001.MAP"}).out.find("Played"), std::string::npos);
  const CommandLineAnswer json = AnswerCommandLine({"--info", "--json", "MAP0002.MAP"});
  EXPECT_NE(json.out.find(R"("played":{"last":"2027-01-03T12:01:00Z","how":"play","plays":2,)"
                          R"("finished":true})"),
            std::string::npos)
      << json.out;

  fake::idleLimit = 5;
  fake::QueueBytes(keys::Right);
  fake::QueueBytes("i");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(ScreenShows("Played   2027-01-03, 2 times,")) << ScreenText();
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace gl
