#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ExpectedFiles.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "console/Stop.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

const std::string Question =
    "              Are you sure you want to delete ARENA.MAP       ? (Y/N)";

class DeleteMapTest : public GameDirectoryTest {
 protected:
  // ARENA.MAP as entry 18: column 2, row 3, so screen row 5, columns 33 to 48.
  void PrepareDirectCall() {
    WriteFile("ARENA.MAP", "map");
    Maps.entries.assign(19, "");
    Maps.entries[18] = "ARENA.MAP";
    Maps.mapCount = 18;
    State.cursorColumn = 2;
    State.cursorRow = 3;
    State.selectedIndex = 18;
    State.selectedLength = 9;
    State.promptTicks = 0;
    Locate(5, 33);
    Write("ARENA.MAP       ");
  }
  // Input reads that one poll finding no key makes.
  static int ReadsPerEmptyPoll() {
    const int before = fake::emptyReads;
    PollKey();
    return fake::emptyReads - before;
  }
};

// The screen as the poll that read the key left it.
TEST_F(DeleteMapTest, RowNineteenBlinksByPolls) {
  struct Case {
    int poll;  // the poll, counted from 1, on which the key arrives
    bool question;
  };
  const std::vector<Case> cases = {{1, false},   {101, false}, {102, true}, {401, true},
                                   {402, false}, {502, false}, {503, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("poll " + std::to_string(c.poll));
    StartOver();
    PrepareDirectCall();
    fake::QueueIdle(ReadsPerEmptyPoll() * (c.poll - 1));
    fake::QueueTyped("n");

    EXPECT_FALSE(DeleteWithConfirmation());

    EXPECT_EQ(RowText(19), Padded(c.question ? Question : ""));
    EXPECT_EQ(RowText(19).substr(62, 7), c.question ? "? (Y/N)" : "       ");
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttributeAt(19, col), 78) << col;
    for (int col = 33; col <= 48; ++col) EXPECT_EQ(AttributeAt(5, col), 160) << col;
    EXPECT_EQ(AttributeAt(5, 32), 7);
    EXPECT_EQ(AttributeAt(5, 49), 7);
    EXPECT_EQ(RowText(5).substr(32, 16), "ARENA.MAP       ");
    EXPECT_EQ(State.promptTicks, static_cast<float>(c.poll % 401));
    EXPECT_TRUE(Exists("ARENA.MAP"));
    EXPECT_FALSE(Exists("position.zok"));
  }
}

// `idle` polls' time without a key, then "n": once as single polls (each
// wait woken at once, as by a change in the directory), once as the prompt
// sleeps; the screen and the count must come out the same.
TEST_F(DeleteMapTest, ALongWaitLeavesTheScreenAndTheCountOfSinglePolls) {
  auto prompt = [&](int idle, bool singlePolls) {
    StartOver();
    PrepareDirectCall();
    if (singlePolls) {
      for (int poll = 1; poll <= idle; ++poll) fake::QueueWake();
    } else {
      fake::QueueIdle(idle);
    }
    fake::QueueTyped("n");
    EXPECT_FALSE(DeleteWithConfirmation());
  };
  for (int idle : {0, 99, 100, 101, 399, 400, 401, 1203, 2000}) {
    SCOPED_TRACE(std::to_string(idle) + " polls");
    prompt(idle, true);
    const CellBuffer polled = Screen.cells;
    EXPECT_EQ(State.promptTicks, static_cast<float>((idle + 1) % 401));

    prompt(idle, false);
    EXPECT_EQ(State.promptTicks, static_cast<float>((idle + 1) % 401));
    EXPECT_EQ(Screen.cells, polled);
    // One wait a turn: 101 polls blank, 300 with the question.
    EXPECT_LE(fake::waits, 2 * (idle / 401) + 3);
  }
}

// Keys already typed when the prompt came (a y right behind the Del) answer
// nothing: the first key pressed after it does.
TEST_F(DeleteMapTest, KeysTypedBeforeThePromptDoNotAnswerIt) {
  struct Case {
    std::vector<std::string> ahead;
    std::string answer;
    bool deleted;
  };
  const std::vector<Case> cases = {
      {{"y"}, "n", false},
      {{"y", "y"}, "\x1b[B", false},
      {{"n"}, "y", true},
      {{"\x1b", "y"}, "N", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead.front() + " then " + c.answer);
    StartOver();
    PrepareDirectCall();
    for (const std::string& bytes : c.ahead) fake::QueueBytes(bytes);
    fake::QueueIdle(30);
    fake::QueueTyped(c.answer);

    EXPECT_EQ(DeleteWithConfirmation(), c.deleted);

    EXPECT_EQ(Exists("ARENA.MAP"), !c.deleted);
    if (!c.deleted) {
      EXPECT_EQ(State.promptTicks, 31);  // the answer's poll, after the wait
    }
  }
}

TEST_F(DeleteMapTest, ConfirmClearsRedSavesThenDeletes) {
  PrepareDirectCall();
  fake::QueueTyped("y");

  EXPECT_TRUE(DeleteWithConfirmation());

  EXPECT_FALSE(Exists("ARENA.MAP"));
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(2, 3, 0));
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(RowText(r), Padded("")) << r;
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttributeAt(r, col), 78) << r << "," << col;
  }
  EXPECT_TRUE(StartedPrograms.empty());
}

// The cursor on entry 2; the answer key, then the browser again.
TEST_F(DeleteMapTest, CancelKeysKeepTheMapAndRedrawThePage) {
  struct Case {
    std::string what;
    std::vector<std::string> chunks;  // "" is a read that finds nothing
  };
  const std::vector<Case> cases = {
      {"Y", {"Y"}},
      {"n", {"n"}},
      {"N", {"N"}},
      {"a lone Escape", {keys::Escape, ""}},
      {"Delete", {keys::Delete}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    AddMaps(3);
    fake::QueueBytes(keys::Right);
    fake::QueueBytes(keys::Delete);
    fake::idleLimit = 50;
    for (const std::string& chunk : c.chunks) {
      if (chunk.empty()) {
        fake::QueueIdle(1);
      } else {
        fake::QueueTyped(chunk);
      }
    }

    EXPECT_EQ(Run(), -1);

    EXPECT_TRUE(Exists("MAP0002.MAP"));
    EXPECT_FALSE(Exists("position.zok"));
    EXPECT_EQ(Maps.mapCount, 3);
    EXPECT_EQ(RowText(19), Padded("  Press [F1] for help"));
    EXPECT_EQ(RowText(2).substr(16, 16), "MAP0002.MAP     ");
    for (int col = 17; col <= 32; ++col) EXPECT_EQ(AttributeAt(2, col), 32) << col;
    EXPECT_EQ(State.cursorColumn, 1);
    EXPECT_EQ(State.cursorRow, 0);
  }
}

TEST_F(DeleteMapTest, YesRemovesTheMapAndRescansOntoTheSameCell) {
  AddMaps(3);
  fake::QueueBytes(keys::Right);
  fake::QueueBytes(keys::Delete);
  fake::idleLimit = 50;
  fake::QueueTyped("y");

  EXPECT_EQ(Run(), -1);

  EXPECT_FALSE(Exists("MAP0002.MAP"));
  EXPECT_TRUE(Exists("MAP0001.MAP"));
  EXPECT_TRUE(Exists("MAP0003.MAP"));
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(1, 0, 0));
  EXPECT_EQ(Maps.mapCount, 2);
  EXPECT_EQ(MapEntry(2), "MAP0003.MAP");
  EXPECT_EQ(State.cursorColumn, 1);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);
  EXPECT_EQ(RowText(2).substr(0, 32), "MAP0001.MAP     MAP0003.MAP     ");
  EXPECT_EQ(AttributeAt(2, 17), 32);
}

TEST_F(DeleteMapTest, DeletingTheOnlyMapEndsWithTheNoMapsError) {
  AddMaps(1);
  fake::QueueBytes(keys::Delete);
  fake::QueueTyped("y");

  EXPECT_EQ(Run(), FailureStatus);

  EXPECT_FALSE(Exists("MAP0001.MAP"));
  EXPECT_EQ(RowText(2), Padded("  Error: No maps in folder!"));
  EXPECT_EQ(RowText(3), Padded("  Searched in " + dir));
}

// Each name sorts before ZZZ.MAP, so it is entry 1.
TEST_F(DeleteMapTest, PlainNamesReachDelAsTheNameAndNothingElseGoes) {
  for (const std::string name : {"$(X).MAP", "A&B.MAP", "a`b.map"}) {
    SCOPED_TRACE(name);
    StartOver();
    WriteFile(name, "map");
    WriteFile("ZZZ.MAP", "other");
    fake::QueueBytes(keys::Delete);
    fake::QueueTyped("y");

    EXPECT_EQ(Run(), -1);

    EXPECT_FALSE(Exists(name));
    EXPECT_EQ(ReadFile("ZZZ.MAP"), "other");
    EXPECT_EQ(Maps.mapCount, 1);
    EXPECT_EQ(MapEntry(1), "ZZZ.MAP");
    EXPECT_TRUE(StartedPrograms.empty());
  }
}

// Whatever its name, the map under the cursor goes and no other file: a case
// twin's 8.3 name leads to the other twin, so DOS's del is not asked.
TEST_F(DeleteMapTest, EveryListedNameDeletesThatFileAlone) {
  REQUIRE_POSIX_HOST("names that differ only in case");
  // In the listing's order, so that each one's cell is its place here.
  const std::vector<std::string> all = {"a very long name for a map.map", "ARENA.MAP", "Arena.map",
                                        "castle.map", "Haunted Castle.map"};
  for (const std::string gone : {"Arena.map", "ARENA.MAP", "castle.map", "Haunted Castle.map",
                                 "a very long name for a map.map"}) {
    SCOPED_TRACE(gone);
    StartOver();
    for (const std::string& name : all) WriteFile(name, name);
    const auto at = std::find(all.begin(), all.end(), gone) - all.begin();
    for (auto k = at; k > 0; --k) fake::QueueBytes(keys::Right);
    fake::QueueBytes(keys::Delete);
    fake::QueueIdle(150);
    fake::QueueTyped("y");

    EXPECT_EQ(Run(), -1);

    for (const std::string& name : all) EXPECT_EQ(Exists(name), name != gone) << name;
    EXPECT_EQ(Maps.mapCount, 4);
    EXPECT_TRUE(StartedPrograms.empty());
  }
}

}  // namespace

}  // namespace gl
