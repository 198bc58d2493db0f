#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ExpectedFiles.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "console/Stop.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

std::string EpisodeBytes(const std::string& entry) {
  const std::string dashes(60, '-');
  return CrLfLines({dashes, "  Episode file written by GRAVELANTERN v1.0", dashes, "", "[EPISODE1]",
                    "Title = " + entry, "Map1 = " + entry, "[" + entry + "]", "Title = " + entry});
}

// The episode file whose map entry and section name the file as spelled on
// disk (`map`), the titles keeping the entry.
std::string EpisodeBytes(const std::string& entry, const std::string& map) {
  const std::string dashes(60, '-');
  return CrLfLines({dashes, "  Episode file written by GRAVELANTERN v1.0", dashes, "", "[EPISODE1]",
                    "Title = " + entry, "Map1 = " + map, "[" + map + "]", "Title = " + entry});
}

const std::string BatchBytes = "Blood -ini zok!temp.ini\r\n";

TEST(BuildOwnIniNameTest, CopiesUpToTheFirstDotOfTheFirstFifteenCharacters) {
  struct Case {
    std::string entry;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"ARENA.MAP       ", "ARENA.INI"},
      {"NEWBOARD.MAP    ", "NEWBOARD.INI"},
      {".MAP            ", ".INI"},
      {"A.B.MAP         ", "A.INI"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO.INI"},
      {"AB CD  EFGHIJK  ", "AB CD  EFGHIJK .INI"},
      // The sixteenth character is never looked at, a dot there included.
      {"ABCDEFGHIJKLMNO.", "ABCDEFGHIJKLMNO.INI"},
      {"", ".INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry [" + c.entry + "]");
    EXPECT_EQ(BuildOwnIniName(c.entry), c.name);
  }
}

// What the screen showed while the game ran.
struct LaunchScreen {
  std::vector<std::string> rows;  // rows 1 to 25
  std::vector<std::vector<int>> attributes;
  int writingRow = 0;
  std::string positionFile;
};

class PlayLaunchTest : public GameDirectoryTest {
 protected:
  void CaptureLaunchScreen() {
    WhileProgramRuns = [this](const StartedProgram&) {
      seen.rows.clear();
      seen.attributes.clear();
      for (int r = 1; r <= 25; ++r) {
        seen.rows.push_back(RowText(r));
        std::vector<int> row;
        for (int c = 1; c <= 80; ++c) row.push_back(AttributeAt(r, c));
        seen.attributes.push_back(row);
      }
      seen.writingRow = Screen.row;
      seen.positionFile = ReadFile("position.zok");
    };
  }
  int SeenAttribute(int row, int column) const { return seen.attributes[row - 1][column - 1]; }
  void ExpectColours(int row, int from, int to, int attribute) const {
    for (int c = from; c <= to; ++c) {
      EXPECT_EQ(SeenAttribute(row, c), attribute) << "row " << row << " column " << c;
    }
  }

  LaunchScreen seen;
};

// The cursor goes to column 1, row 1 of page 0: entry 7.
TEST_F(PlayLaunchTest, ShowsTheReportRunsTheGameAndComesBack) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string key;
    std::string ownIniFile;              // host name of the map's own INI file, "" for none
    std::vector<std::string> arguments;  // as the built-in interpreter hands them over
  };
  const std::vector<Case> cases = {
      {"p", "", {"blood", "-ini", "zok!temp.ini"}},
      {"P", "MAP0007.INI", {"blood", "-ini", "MAP0007.INI"}},
      {"m", "", {"blood", "-nodudes", "-ini", "zok!temp.ini"}},
      {"M", "map0007.ini", {"blood", "-nodudes", "-ini", "map0007.ini"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.key +
                 (c.ownIniFile.empty() ? ", no own INI" : ", own INI " + c.ownIniFile));
    StartOver();
    AddMaps(10);
    AddStandIns();
    if (!c.ownIniFile.empty()) WriteFile(c.ownIniFile, "[EPISODE1]\r\n");
    WriteFile("zok!temp.ini", std::string(3000, '#'));
    WriteFile("zok!temp.bat", std::string(300, '#'));
    CaptureLaunchScreen();
    fake::idleLimit = 50;
    fake::QueueBytes(keys::Right);
    fake::QueueBytes(keys::Down);
    fake::QueueBytes(c.key);

    EXPECT_EQ(Run(), -1);

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, c.arguments);

    const bool found = !c.ownIniFile.empty();
    const bool withoutMonsters = c.key == "m" || c.key == "M";
    const std::string how = withoutMonsters ? " without " : " with ";
    const std::string running =
        "  Running Blood" + how + (withoutMonsters ? "monsters!" : "difficulty select...");
    const int runningRow = found ? 3 : 2;

    EXPECT_EQ(seen.rows[0], Padded(""));
    if (found) {
      EXPECT_EQ(seen.rows[1], Padded("  MAP0007.INI was found!"));
      ExpectColours(2, 1, 24, 10);
    }
    EXPECT_EQ(seen.rows[runningRow - 1], Padded(running));
    ExpectColours(runningRow, 1, 15, 9);
    ExpectColours(runningRow, 16, 15 + static_cast<int>(how.size()), 14);
    ExpectColours(runningRow, 16 + static_cast<int>(how.size()), static_cast<int>(running.size()),
                  9);
    EXPECT_EQ(seen.rows[runningRow], Padded(""));
    EXPECT_EQ(seen.writingRow, runningRow + 2);
    EXPECT_EQ(seen.rows[24], Padded(""));
    EXPECT_EQ(SeenAttribute(25, 80), 7);

    // Saved before the game starts, found or not.
    EXPECT_EQ(seen.positionFile, PositionFileBytes(1, 1, 0));
    EXPECT_EQ(ReadFile("zok!temp.ini"), EpisodeBytes("MAP0007.MAP     "));
    EXPECT_EQ(ReadFile("zok!temp.bat"), BatchBytes);

    // Back on the page with the cursor where it was.
    EXPECT_EQ(RowText(1).substr(0, 19), "  GRAVELANTERN v1.0");
    EXPECT_EQ(RowText(3).substr(16, 16), "MAP0007.MAP     ");
    EXPECT_EQ(AttributeAt(3, 17), 32);
    EXPECT_EQ(AttributeAt(3, 32), 32);
    EXPECT_EQ(State.cursorColumn, 1);
    EXPECT_EQ(State.cursorRow, 1);
    EXPECT_EQ(State.page, 0);
  }
}

// An own episode file the ports would stop on: its faults under the line
// that names it, and the game only after a key; the game still decides.
TEST_F(PlayLaunchTest, AFaultyEpisodeFileIsNamedAndTheGameWaitsForAKey) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  for (const bool keyTyped : {false, true}) {
    SCOPED_TRACE(keyTyped ? "a key typed" : "no key typed");
    StartOver();
    AddMaps(10);
    AddStandIns();
    WriteFile("MAP0007.INI", "[Episode1]\r\nMap1=MAP0007\r\nMap2=GONE\r\n[MAP0007]\r\n");
    CaptureLaunchScreen();
    fake::idleLimit = 50;
    fake::QueueBytes(keys::Right);
    fake::QueueBytes(keys::Down);
    fake::QueueBytes("p");
    if (keyTyped) fake::QueueBytes("x");

    EXPECT_EQ(Run(), -1);
    if (!keyTyped) {
      EXPECT_TRUE(StartedPrograms.empty());
      EXPECT_TRUE(ScreenShows("  Section [GONE] expected in MAP0007.INI"));
      continue;
    }
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments,
              (std::vector<std::string>{"blood", "-ini", "MAP0007.INI"}));
    EXPECT_EQ(seen.rows[1], Padded("  MAP0007.INI was found!"));
    EXPECT_EQ(seen.rows[2], Padded("  Section [GONE] expected in MAP0007.INI"));
    EXPECT_EQ(seen.rows[3], Padded("  GONE, named in MAP0007.INI, is not there"));
    ExpectColours(3, 1, 40, 12);
    ExpectColours(4, 1, 40, 12);
    EXPECT_EQ(seen.rows[4], Padded("  The game may stop on this. Press any key to start it . . ."));
    EXPECT_EQ(seen.rows[6], Padded("  Running Blood with difficulty select..."));
    EXPECT_EQ(seen.positionFile, PositionFileBytes(1, 1, 0));
  }
}

// The line as the interpreter gets it: the own episode file by its DOS name.
TEST_F(PlayLaunchTest, TheGameLineNamesTheEpisodeFileAsDosShowsIt) {
  REQUIRE_POSIX_HOST("COMSPEC naming the interpreter");
  struct Case {
    std::string key;
    std::string ownIniFile;  // host name of the map's own INI file, "" for none
    std::string line;
  };
  const std::vector<Case> cases = {
      {"p", "", "blood -ini zok!temp.ini"},
      {"P", "MAP0007.INI", "blood -ini MAP0007.INI"},
      {"m", "", "blood -nodudes -ini zok!temp.ini"},
      {"M", "map0007.ini", "blood -nodudes -ini MAP0007.INI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.key + (c.ownIniFile.empty() ? "" : ", own INI " + c.ownIniFile));
    StartOver();
    const std::string shell = AddInterpreter();
    if (!c.ownIniFile.empty()) WriteFile(c.ownIniFile, "[EPISODE1]\r\n");
    gl::EnterMaps({"MAP0007.MAP"});
    State.selectedIndex = 1;
    State.selectedLength = 11;
    State.lastKey = c.key;

    PlayLaunch();

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, (std::vector<std::string>{shell, "/C", c.line}));
  }
}

// A port on a case-sensitive file system opens the map by the name in the
// episode file, so that name is the one on disk, padded as the entry is.
TEST_F(PlayLaunchTest, TheEpisodeFileNamesTheMapAsSpelledOnDisk) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string file;   // the map on disk
    std::string entry;  // as the listing shows it
    std::string map;    // the episode file's map entry and section
  };
  const Case cases[] = {
      {"Mansion.map", "MANSION.MAP     ", "Mansion.map     "},
      {"-x.map", "-X.MAP          ", "-x.map          "},
      {"arena.MAP", "ARENA.MAP       ", "arena.MAP       "},
      {"NEWBOARD.MAP", "NEWBOARD.MAP    ", "NEWBOARD.MAP    "},
      {"a&b.map", "A&B.MAP         ", "a&b.map         "},
  };
  for (const Case& c : cases) {
    for (const std::string key : {"p", "m"}) {
      SCOPED_TRACE(c.file + ", key " + key);
      StartOver();
      WriteFile(c.file, "map");
      AddStandIns();
      fake::idleLimit = 50;
      fake::QueueBytes(key);

      EXPECT_EQ(Run(), -1);

      ASSERT_EQ(StartedPrograms.size(), 1u);
      EXPECT_EQ(ReadFile("zok!temp.ini"), EpisodeBytes(c.entry, c.map));
      EXPECT_EQ(ReadFile("zok!temp.bat"), BatchBytes);
    }
  }
}

TEST_F(PlayLaunchTest, AnOwnNameTheFileSystemRejectsGivesTheGeneratedEpisode) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  // Entries the scan never yields, but the probe must not stop on them.
  for (const std::string name : {"A+B.MAP", "A[1].MAP", "NO DOT HERE  XYZ"}) {
    SCOPED_TRACE(name);
    const std::string entry = Entry(name);
    StartedPrograms.clear();
    gl::EnterMaps({name});
    State.selectedIndex = 1;
    State.selectedLength = static_cast<float>(name.size());
    State.lastKey = "p";
    State.ownIniName.clear();

    PlayLaunch();

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments,
              (std::vector<std::string>{"blood", "-ini", "zok!temp.ini"}));
    EXPECT_EQ(State.ownIniFound, 0);
    EXPECT_EQ(RowText(2), Padded("  Running Blood with difficulty select..."));
    EXPECT_EQ(ReadFile("zok!temp.ini"), EpisodeBytes(entry));
  }
}

// A directory in the way of "zok!temp.ini" stops the program; what the user
// is left with shows whether the files came before or after the running line.
TEST_F(PlayLaunchTest, OnlyTheDifficultyVariantShowsItsLineBeforeTheFiles) {
  for (const std::string key : {"p", "m"}) {
    SCOPED_TRACE(key);
    StartOver();
    AddMaps(1);
    AddStandIns();
    std::filesystem::create_directory(std::filesystem::path(dir) / "zok!temp.ini");
    fake::QueueBytes(key);
    fake::QueueIdle(1);
    fake::QueueBytes("x");

    EXPECT_EQ(Run(), FailureStatus);

    EXPECT_TRUE(StartedPrograms.empty());
    EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(0, 0, 0));
    if (key == "p") {
      EXPECT_EQ(RowText(2), Padded("  Running Blood with difficulty select..."));
    } else {
      EXPECT_EQ(RowText(2), Padded(""));
    }
    bool stopped = false;
    for (int r = 1; r <= 25; ++r) {
      stopped = stopped || RowText(r).find("Path/File access error") != std::string::npos;
    }
    EXPECT_TRUE(stopped);
  }
}

}  // namespace

}  // namespace gl
