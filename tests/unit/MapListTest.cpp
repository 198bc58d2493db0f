/*
 * Checks the map directory that the program writes to a text file, byte for byte, and the message
 * and screen state it leaves behind. One test calls the writer directly; the others queue z or Z
 * on the fake terminal and let the main loop run until its input is used up. Maps, keys and the
 * idle limit are global state and must be set before the call.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "ExpectedFiles.h"
#include "GameDirectoryTest.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", std::localtime(&now));
  return text;
}

// The count comes with its own blanks, one on each side of the digits.
std::string MapListHeader(const std::string& count) {
  const std::string dashes(46, '-');
  return CrLfLines({dashes, "  This file was generated on " + Today() + " with",
                    "  GRAVELANTERN v1.0", dashes, "", "Total number of maps:" + count, ""});
}

class MapListTest : public GameDirectoryTest {
 protected:
  void ExpectMessageRow() const {
    EXPECT_EQ(RowText(19), Padded("  Map directory written to: !MAPLIST.TXT"));
    // The label fills columns 1 to 28 and the file name starts at 29, where the foreground changes
    // from 0 to 1 on the same background 2.
    for (int c = 1; c <= 28; ++c) EXPECT_EQ(AttributeAt(19, c), 32) << c;
    for (int c = 29; c <= 80; ++c) EXPECT_EQ(AttributeAt(19, c), 33) << c;
  }
};

TEST_F(MapListTest, WritesEveryEntryWithItsBlanksUnderTheDatedHeader) {
  // A name DOS reaches as its 8.3 name; one it cannot name, listed whole.
  gl::EnterMaps(std::vector<ListedMap>{{"ARENA.MAP", "ARENA.MAP"},
                                       {"newboard.map", "NEWBOARD.MAP"},
                                       {"$(X).MAP", "$(X).MAP"},
                                       {"Haunted Castle of the Damned.map", ""}});
  State.messageTicks = 500;
  // Longer than the new list, so old bytes left at the end would show.
  WriteFile("!maplist.txt", std::string(5000, '#'));

  WriteMapList();

  EXPECT_EQ(
      ReadFile("!maplist.txt"),
      MapListHeader(" 4 ") + CrLfLines({"ARENA.MAP       ", "NEWBOARD.MAP    ", "$(X).MAP        ",
                                        "Haunted Castle of the Damned.map"}));
  ExpectMessageRow();
  EXPECT_EQ(State.messageTicks, 0);
  EXPECT_EQ(Screen.foreground, 7);
  EXPECT_EQ(Screen.background, 0);
  EXPECT_EQ(Screen.row, 20);
  EXPECT_EQ(Screen.column, 1);
}

// Four steps right: column 4 of row 0, entry 5, an empty cell.
TEST_F(MapListTest, WorksOnAnEmptyCellAndThePassGoesOn) {
  AddMaps(3);
  for (int i = 0; i < 4; ++i) fake::QueueBytes("\x1b[C");
  fake::QueueBytes("z");
  fake::idleLimit = 50;  // well inside the message time

  EXPECT_EQ(Run(), -1);

  EXPECT_EQ(ReadFile("!maplist.txt"),
            MapListHeader(" 3 ") +
                CrLfLines({"MAP0001.MAP     ", "MAP0002.MAP     ", "MAP0003.MAP     "}));
  ExpectMessageRow();
  EXPECT_EQ(State.cursorColumn, 4);
  EXPECT_EQ(Maps.mapCount, 3);
  // Screen column 65 is 4 * 16 + 1, the cell under the cursor.
  EXPECT_EQ(AttributeAt(2, 65), 215);
  EXPECT_EQ(RowText(18).substr(56, 12), "Size: ------");
}

TEST_F(MapListTest, CountsTwoDigitsInThePrintFormat) {
  AddMaps(12);
  fake::QueueBytes("Z");
  fake::idleLimit = 50;

  EXPECT_EQ(Run(), -1);

  const std::string list = ReadFile("!maplist.txt");
  const std::string header = MapListHeader(" 12 ");
  EXPECT_EQ(list.substr(0, header.size()), header);
  // An entry takes 18 bytes: the name padded to 16, then CR LF.
  EXPECT_EQ(list.size(), header.size() + 12 * 18);
  EXPECT_EQ(list.substr(list.size() - 18), "MAP0012.MAP     \r\n");
}

}  // namespace

}  // namespace gl
