// The find line: the matching on a small table of names, then the line in the
// pass, typed into key by key over several pages of maps.
#include <span>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "browser/FindLine.h"

namespace gl {

namespace {

// Names as the table holds them; one in small letters, one with blanks and
// longer than a cell, whose end the grid does not show.
const std::vector<std::string> Names = {
    "ARENA.MAP",                       // 0
    "CASTLE.MAP",                      // 1
    "TOWER.MAP",                       // 2
    "CRYPT.MAP",                       // 3
    "XTOWER.MAP",                      // 4
    "CASTLE2.MAP",                     // 5
    "ZTOWER.MAP",                      // 6
    "arena2.map",                      // 7
    "The Haunted Castle of Doom.map",  // 8
};

TEST(FindMatchTest, FirstMatchPrefersAStartOverAnyNameThatHoldsTheText) {
  struct Case {
    const char* text;
    int found;
  };
  const std::vector<Case> cases = {
      {"c", 1},            // the first of three that start with it
      {"cr", 3},           // a longer text, a later name
      {"CaSt", 1},         // case does not matter, either side
      {"ARENA2", 7},       // a name in small letters
      {"tow", 2},          // TOWER starts with it, so XTOWER before it does not count
      {"ower", 2},         // none starts with it: the first that holds it
      {"2.M", 5},          // across the dot
      {"wer.map", 2},      // up to the end of the name
      {"a.map", 0},        // the end of ARENA.MAP
      {"qq", -1},          // in no name
      {"towerx", -1},      // longer than what the names hold
      {"", -1},            // nothing typed yet
      {"arena.map ", -1},  // the trailing blanks belong to no name
      {"arena.map", 0},    // the whole name
      {"doom", 8},         // past what the cell shows
      {"haunted castle", 8},
      {"the haunted castle of doom.map", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FirstMatch(Names, c.text), c.found);
  }
}

TEST(FindMatchTest, NextMatchStepsThroughTheMatchesOfTheFirstOnesKindAndWraps) {
  struct Case {
    const char* text;
    int from, step, found;
  };
  const std::vector<Case> cases = {
      {"c", 1, 1, 3},      // three start with it
      {"c", 3, 1, 5},      // CRYPT, then CASTLE2
      {"c", 5, 1, 1},      // wraps to the first
      {"c", 1, -1, 5},     // and back to the last
      {"C", 3, -1, 1},     // case
      {"ower", 2, 1, 4},   // none starts with it: those that hold it
      {"ower", 4, 1, 6},   // XTOWER, then ZTOWER
      {"ower", 6, 1, 2},   // wraps
      {"ower", 2, -1, 6},  // back from the first to the last
      {"tow", 2, 1, 2},    // the only name that starts with it
      {"tow", 2, -1, 2},   // either way
      {"tow", 4, 1, 2},    // from a name that only holds it
      {"c", -1, 1, 1},     // from no name: the first match
      {"c", -1, -1, 5},    // or the last
      {"qq", 0, 1, -1},    // no match
      {"", 0, 1, -1},      // nothing typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from) + " by " +
                 std::to_string(c.step));
    EXPECT_EQ(NextMatch(Names, c.text, c.from, c.step), c.found);
  }
}

TEST(FindMatchTest, AnEmptyTableHasNoMatch) {
  EXPECT_EQ(FirstMatch(std::span<const std::string>(), "a"), -1);
  EXPECT_EQ(NextMatch(std::span<const std::string>(), "a", 0, 1), -1);
}

const std::string Hint = "  Press [F1] for help";

// 170 maps on three pages: MAP0001.MAP ... with a few other names among them.
class FindLineTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    LoadMaps(170);
    AddStandIns();
    SetEntry(20, "ZAP.MAP");        // page 1, column 4, row 3
    SetEntry(40, "PTEMPLE.MAP");    // page 1, column 4, row 7
    SetEntry(90, "TEMPLE2.MAP");    // page 2, column 4, row 1
    SetEntry(150, "ZEPPELIN.MAP");  // page 2, column 4, row 13
  }

  // From the cell (2, 3) of the first page, each key in a pass of its own.
  static void Type(const std::vector<std::string>& keys) {
    Place(2, 3, 0);
    RedrawPage();
    Pass();
    for (const std::string& key : keys) Pass(key);
    Pass();  // the lag: the bar shows what the new cell holds
  }
};

TEST_F(FindLineTest, TypedTextMovesTheBarAndTheOtherKeysActOnTheLine) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    float column, row, page;
    bool open;
    std::string line;  // row 19 up to the cursor, or the hint
  };
  const std::string t = "  Find map: ";
  const std::vector<Case> cases = {
      {"the slash alone", {"/"}, 2, 3, 0, true, t},
      {"a prefix on another page", {"/", "z", "e"}, 4, 13, 1, true, t + "ze"},
      {"a prefix before a name that holds it", {"/", "t", "e", "m"}, 4, 1, 1, true, t + "tem"},
      {"held, not started with", {"/", "e", "m", "p", "l"}, 4, 7, 0, true, t + "empl"},
      {"case", {"/", "Z", "e", "P"}, 4, 13, 1, true, t + "ZeP"},
      {"no match: the bar stays", {"/", "z", "e", "q"}, 4, 13, 1, true, t + "zeq"},
      {"no match from the start", {"/", "q"}, 2, 3, 0, true, t + "q"},
      {"down to the next", {"/", "e", "m", "p", "l", keys::Down}, 4, 1, 1, true, t + "empl"},
      {"down wraps", {"/", "e", "m", "p", "l", keys::Down, keys::Down}, 4, 7, 0, true, t + "empl"},
      {"up wraps", {"/", "e", "m", "p", "l", keys::Up}, 4, 1, 1, true, t + "empl"},
      {"ctrl n and ctrl p",
       {"/", "e", "m", "p", "l", keys::CtrlN, keys::CtrlN, keys::CtrlP},
       4,
       1,
       1,
       true,
       t + "empl"},
      {"down with no match", {"/", "q", keys::Down}, 2, 3, 0, true, t + "q"},
      {"backspace back to the shorter match",
       {"/", "z", "e", keys::Backspace},
       4,
       3,
       0,
       true,
       t + "z"},
      {"backspace after no match", {"/", "z", "e", "q", keys::Backspace}, 4, 13, 1, true, t + "ze"},
      {"backspace to nothing puts the bar back",
       {"/", "z", "e", keys::Backspace, keys::Backspace},
       2,
       3,
       0,
       true,
       t},
      {"backspace on nothing", {"/", keys::Backspace}, 2, 3, 0, true, t},
      {"escape puts the bar back", {"/", "z", "e", keys::Escape}, 2, 3, 0, false, Hint},
      {"escape after down",
       {"/", "e", "m", "p", "l", keys::Down, keys::Escape},
       2,
       3,
       0,
       false,
       Hint},
      {"enter leaves the bar on the match", {"/", "z", "e", keys::Enter}, 4, 13, 1, false, Hint},
      {"enter with no match", {"/", "q", keys::Enter}, 2, 3, 0, false, Hint},
      {"keys of the browser are text", {"/", "p", "t", "e"}, 4, 7, 0, true, t + "pte"},
      {"keys that are no text are ignored",
       {"/", "z", keys::PageDown, keys::Home, keys::Left, keys::Delete, "\t", "\x01", keys::F1,
        "\xc3\xa9", "a"},
       4,
       3,
       0,
       true,
       t + "za"},
      {"a blank is text", {"/", "z", " "}, 4, 3, 0, true, t + "z "},
      {"the line closed, keys act again",
       {"/", "z", keys::Enter, keys::Right},
       0,
       4,
       0,
       false,
       Hint},
      {"the slash inside the line is text", {"/", "/", "z"}, 2, 3, 0, true, t + "/z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    Type(c.keys);
    EXPECT_EQ(State.cursorColumn, c.column);
    EXPECT_EQ(State.cursorRow, c.row);
    EXPECT_EQ(State.page, c.page);
    EXPECT_EQ(State.find.open, c.open);
    const float index = c.page * 80 + 1 + c.column + 5 * c.row;
    EXPECT_EQ(CellAttribute(static_cast<int>(c.column), static_cast<int>(c.row)),
              index <= 170 ? 32 : 215);
    EXPECT_EQ(RowText(19).substr(0, c.line.size()), c.line);
    EXPECT_TRUE(StartedPrograms.empty());
    EXPECT_FALSE(Exists("position.zok"));
  }
}

TEST_F(FindLineTest, TheLineShowsPromptTextCursorAndTheNoMatchNote) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    bool note;
  };
  const std::vector<Case> cases = {
      {{"/"}, "  Find map:  ", false},
      {{"/", "z", "e"}, "  Find map: ze ", false},
      {{"/", "z", "e", "q"}, "  Find map: zeq   No map by that name here!", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    StartOver();
    Type(c.keys);
    EXPECT_EQ(RowText(19), Padded(c.text));
    const int cursor = 13 + static_cast<int>(State.find.text.size());
    for (int col = 1; col <= 80; ++col) {
      int want = 23;                                                // 7 on 1: the rest of the row
      if (col <= 12) want = 30;                                     // 14 on 1: the prompt
      if (col > 12 && col < cursor) want = 31;                      // 15 on 1: the text
      if (col == cursor) want = 112;                                // 0 on 7: the cursor
      if (c.note && col > cursor && col <= cursor + 27) want = 28;  // 12 on 1: the note
      EXPECT_EQ(AttributeAt(19, col), want) << "column " << col;
    }
  }
}

TEST_F(FindLineTest, TheTextStopsAtFortyCharacters) {
  std::vector<std::string> keys = {"/"};
  const std::string typed = "map0abcdefghijklmnopqrstuvwxyz0123456789ABCDE";
  for (char c : typed) keys.emplace_back(1, c);
  Type(keys);
  EXPECT_EQ(State.find.text, typed.substr(0, 40));
  EXPECT_EQ(RowText(19),
            Padded("  Find map: " + typed.substr(0, 40) + "   No map by that name here!"));
}

TEST_F(FindLineTest, TheTimerLeavesTheOpenLineAndTheHintComesBackWhenItCloses) {
  Place(0, 5, 2);  // an empty cell: "p" is refused with a message
  RedrawPage();
  Pass("p");
  EXPECT_EQ(RowText(19).substr(0, 21), "  Did a gargoyle just");
  Pass("/");
  EXPECT_EQ(RowText(19), Padded("  Find map:  "));
  for (int pass = 1; pass <= 900; ++pass) Pass();
  fake::QueueIdle(250);
  const int before = fake::emptyReads;
  Pass();
  EXPECT_EQ(fake::emptyReads - before, 250);  // asleep for a second, not woken by the timer
  EXPECT_EQ(RowText(19), Padded("  Find map:  "));
  Pass(keys::Escape);
  EXPECT_EQ(RowText(19), Padded(Hint));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(AttributeAt(19, col), 28);
}

TEST_F(FindLineTest, APageTurnedByTheLineIsDrawnWithTheLine) {
  Type({"/", "z"});
  EXPECT_EQ(Pass("e"), PassEnd::Redraw);  // ZEPPELIN.MAP is on the second page
  // The redraw itself shows the line: no hint goes out in between.
  EXPECT_EQ(RowText(19), Padded("  Find map: ze "));
  EXPECT_EQ(CellText(4, 13), "ZEPPELIN.MAP    ");
  Pass();
  EXPECT_EQ(Columns(18, 1, 14), "  Page: 2 / 3 ");
  EXPECT_EQ(Pass(keys::Escape), PassEnd::Redraw);
  Pass();
  EXPECT_EQ(RowText(19), Padded(Hint));
  EXPECT_EQ(CellText(2, 3), "MAP0018.MAP     ");
}

TEST_F(FindLineTest, EscapeInTheLineKeepsTheProgramAndAFindSavesNothing) {
  Restart();  // the whole program: its table is the one its own scan fills
  for (const std::string& key : std::vector<std::string>{
           "/", "z", "e", "p", keys::Escape, "/", "m", "a", "p", "0", "1", "6", "0", keys::Enter}) {
    fake::QueueBytes(key);
    fake::QueueIdle(100);  // typed by hand: nothing follows an Escape within the decoder's wait
  }
  fake::QueueBytes(keys::Escape);  // the browser's own Escape: the end
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_FALSE(Exists("zok!temp.ini"));
  // The scan lists the 170 maps and the four other names after them; entry
  // 160 is the last cell of the second page, where the Enter left the bar.
  EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "4\r\n15\r\n1\r");
}

}  // namespace

}  // namespace gl
