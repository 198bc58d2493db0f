#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ExpectedFiles.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

struct SeenScreen {
  std::vector<std::string> rows;
  std::vector<std::vector<int>> attributes;
};

class QuickPlayTest : public GameDirectoryTest {
 protected:
  void CaptureScreens() {
    WhileProgramRuns = [this](const StartedProgram&) {
      SeenScreen s;
      for (int r = 1; r <= 25; ++r) {
        s.rows.push_back(RowText(r));
        std::vector<int> row;
        for (int c = 1; c <= 80; ++c) row.push_back(AttributeAt(r, c));
        s.attributes.push_back(row);
      }
      seen.push_back(s);
    };
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      names.insert(e.path().filename().string());
    }
    return names;
  }

  std::vector<SeenScreen> seen;
};

// The saved position puts the cursor on column 2; Left brings it to entry 2.
TEST_F(QuickPlayTest, HandsTheWholeEntryOverAndSavesNothing) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddMaps(10);
  AddStandIns();
  WriteFile("position.zok", PositionFileBytes(2, 0, 0));
  CaptureScreens();
  fake::idleLimit = 50;
  fake::QueueBytes(keys::Left);
  for (const std::string key : {"\\", "|", "e", "E"}) fake::QueueTyped(key);

  EXPECT_EQ(Run(), -1);

  ASSERT_EQ(StartedPrograms.size(), 4u);
  const std::vector<std::string> play = {"BLOOD", "-map", "MAP0002.MAP"};
  const std::vector<std::string> edit = {"mapedit", "MAP0002.MAP"};
  EXPECT_EQ(StartedPrograms[0].arguments, play);
  EXPECT_EQ(StartedPrograms[1].arguments, play);
  EXPECT_EQ(StartedPrograms[2].arguments, edit);
  EXPECT_EQ(StartedPrograms[3].arguments, edit);

  for (int i = 0; i < 2; ++i) {
    const SeenScreen& s = seen[i];
    EXPECT_EQ(s.rows[0], Padded(""));
    EXPECT_EQ(s.rows[1], Padded("  Running Blood without difficulty select..."));
    EXPECT_EQ(s.rows[2], Padded(""));
    for (int c = 1; c <= 15; ++c) EXPECT_EQ(s.attributes[1][c - 1], 9) << c;
    for (int c = 16; c <= 24; ++c) EXPECT_EQ(s.attributes[1][c - 1], 14) << c;
    for (int c = 25; c <= 44; ++c) EXPECT_EQ(s.attributes[1][c - 1], 9) << c;
    EXPECT_EQ(s.attributes[24][79], 7);
  }
  for (int i = 2; i < 4; ++i) {
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(seen[i].rows[r - 1], Padded("")) << r;
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(seen[i].attributes[r - 1][c - 1], 7);
    }
  }

  EXPECT_FALSE(Exists("zok!temp.ini"));
  EXPECT_FALSE(Exists("zok!temp.bat"));
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(2, 0, 0));
  // The page is back with the cursor on entry 2.
  EXPECT_EQ(AttributeAt(2, 17), 32);
  EXPECT_EQ(AttributeAt(2, 33), 7);
  EXPECT_EQ(State.cursorColumn, 1);
}

// The interpreter gets the lines as built: the whole entry, its trailing
// blanks kept.
TEST_F(QuickPlayTest, TheLinesCarryTheWholeEntry) {
  REQUIRE_POSIX_HOST("COMSPEC naming the interpreter");
  const std::string shell = AddInterpreter();
  gl::EnterMaps({"MAP0002.MAP"});
  State.selectedIndex = 1;
  State.selectedLength = 11;

  QuickPlay();
  EditMap();

  ASSERT_EQ(StartedPrograms.size(), 2u);
  EXPECT_EQ(StartedPrograms[0].arguments,
            (std::vector<std::string>{shell, "/C", "BLOOD -map MAP0002.MAP     "}));
  EXPECT_EQ(StartedPrograms[1].arguments,
            (std::vector<std::string>{shell, "/C", "mapedit MAP0002.MAP     "}));
}

// Valid DOS names that a shell would read as code reach the programs as
// names, and nothing else runs or changes.
TEST_F(QuickPlayTest, PlainNamesReachBloodAndMapeditAsTheName) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  for (const std::string name : {"$(X).MAP", "A&B.MAP", "a`b.map"}) {
    SCOPED_TRACE(name);
    StartOver();
    WriteFile(name, "map");
    AddStandIns();
    fake::QueueTyped("\\");
    fake::QueueTyped("e");

    EXPECT_EQ(Run(), -1);

    ASSERT_EQ(StartedPrograms.size(), 2u);
    EXPECT_EQ(StartedPrograms[0].arguments, (std::vector<std::string>{"BLOOD", "-map", name}));
    EXPECT_EQ(StartedPrograms[1].arguments, (std::vector<std::string>{"mapedit", name}));
    EXPECT_EQ(Files(), (std::set<std::string>{name, "blood", "mapedit", "test.zok"}));
    EXPECT_EQ(ReadFile(name), "map");
  }
}

// Keys typed into the terminal while the game ran were the game's: at its
// return they are gone, and the first key pressed after it acts (Right).
TEST_F(QuickPlayTest, KeysTypedWhileTheGameRunsAreDiscardedAtItsReturn) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string what;
    std::vector<std::string> reads;  // as the terminal hands them over
  };
  const std::vector<Case> cases = {
      {"Del then y", {keys::Delete, "y"}},
      {"Del and y in one read", {keys::Delete + "y"}},
      {"exit and Enter", {"exit\r"}},
      {"z", {"z"}},
      {"Escape", {"\x1b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    AddMaps(3);
    AddStandIns();
    WhileProgramRuns = [&c](const StartedProgram&) {
      for (const std::string& bytes : c.reads) fake::QueueBytes(bytes);
      fake::QueueTyped(keys::Right);
    };
    fake::idleLimit = 50;
    fake::QueueBytes("\\");

    EXPECT_EQ(Run(), -1);

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments[0], "BLOOD");
    for (const char* map : {"MAP0001.MAP", "MAP0002.MAP", "MAP0003.MAP"}) EXPECT_TRUE(Exists(map));
    EXPECT_FALSE(Exists("!maplist.txt"));
    EXPECT_EQ(State.cursorColumn, 1);
    EXPECT_EQ(RowText(19), Padded("  Press [F1] for help"));
  }
}

// The map reaches the game's -map and the editor as the file is spelled on
// disk; one whose name starts with "-" as a path, which no program takes for
// an option.
TEST_F(QuickPlayTest, TheMapGoesOverAsSpelledOnDiskAndNeverAsAnOption) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string file;
    std::string argument;
  };
  const Case cases[] = {
      {"Mansion.map", "Mansion.map"},
      {"-x.map", "./-x.map"},
      {"-MAP.MAP", "./-MAP.MAP"},
      {"-nodudes.Map", "./-nodudes.Map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    StartOver();
    WriteFile(c.file, "map");
    AddStandIns();
    fake::idleLimit = 50;
    fake::QueueBytes("\\");
    fake::QueueTyped("e");  // after the game, which discards the keys typed so far

    EXPECT_EQ(Run(), -1);

    ASSERT_EQ(StartedPrograms.size(), 2u);
    EXPECT_EQ(StartedPrograms[0].arguments,
              (std::vector<std::string>{"BLOOD", "-map", c.argument}));
    EXPECT_EQ(StartedPrograms[1].arguments, (std::vector<std::string>{"mapedit", c.argument}));
    EXPECT_EQ(Files(), (std::set<std::string>{c.file, "blood", "mapedit", "test.zok"}));
  }
}

}  // namespace

}  // namespace gl
