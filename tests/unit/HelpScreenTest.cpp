/*
 * Checks the key help and the about page by feeding key bytes to a fake terminal and reading back
 * the text screen. Each test queues its input first, then calls Run for the whole browser or
 * ShowHelp for the two pages alone, and last compares rows, attributes and saved state. Rows and
 * columns count from 1. Run is expected to give 0 where an Escape is queued and -1 where none is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrowserTest.h"
#include "ExpectedFiles.h"
#include "browser/BrowserState.h"
#include "browser/HelpScreen.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

// Entry i is expected on row 3 + i, so the fifteen entries fill rows 3 to 17. A sixteenth would
// fall on row 18, which holds the page status.
const std::vector<std::string> HelpRows = {
    "         [ESC] = quit",
    "  [PAGE UP/DN] = cycle through pages",
    "        [HOME] = goto first map",
    "        [CRSR] = move cursor",
    "           [/] = find a map by its name",
    "           [P] = play",
    "           [\\] = play quick",
    "           [M] = play without monsters",
    "        [I/F3] = map page: its plan and facts",
    "           [E] = edit map",
    "         [DEL] = delete map",
    "           [U] = update browser",
    "           [Z] = write directory to textfile",
    "           [F] = mark map finished, or not",
    "         [O/N] = next order / only maps not yet played",
};

class HelpScreenTest : public GameDirectoryTest {
 protected:
  // The part both pages share. The ASSERT inside leaves only this helper at the first wrong cell:
  // the checks of rows 19, 1 and 18 are then skipped, but the calling test goes on.
  void ExpectBoxAndBlueMessageRow() const {
    for (int r = 2; r <= 17; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const int a = AttributeAt(r, c);
        // An attribute is background * 16 + foreground: 113 is 7 * 16 + 1, blue on light grey, and
        // 116 is 7 * 16 + 4, red on light grey. Red is accepted on rows 14 and 15 alone, where the
        // about page has its credits.
        ASSERT_TRUE(a == 113 || (a == 116 && (r == 14 || r == 15))) << r << "," << c;
      }
    }
    EXPECT_EQ(RowText(19), Padded(""));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(19, c), 17) << c;
    EXPECT_EQ(RowText(1).substr(0, 19), "  GRAVELANTERN v1.0");
    EXPECT_EQ(RowText(18).substr(0, 14), "  Page: 1 / 1 ");
  }
};

// A pass without a key first, so that row 18 holds a status line.
TEST_F(HelpScreenTest, F1ShowsTheKeyHelpInTheBox) {
  AddMaps(3);
  fake::QueueWake();  // a pass without a key
  fake::QueueBytes(keys::F1);

  EXPECT_EQ(Run(), -1);

  ExpectBoxAndBlueMessageRow();
  EXPECT_EQ(RowText(2), Padded(""));
  for (int i = 0; i < static_cast<int>(HelpRows.size()); ++i) {
    EXPECT_EQ(RowText(3 + i), Padded(HelpRows[i])) << "row " << 3 + i;
  }
  // The shared check lets row 14 be red as well; on the key help it has to be blue like the rest.
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(AttributeAt(14, c), 113) << c;
}

TEST_F(HelpScreenTest, SecondKeyShowsTheAboutPage) {
  AddMaps(3);
  fake::QueueWake();  // a pass without a key
  fake::QueueBytes(keys::F1);
  fake::QueueBytes(keys::F1);

  EXPECT_EQ(Run(), -1);

  ExpectBoxAndBlueMessageRow();
  EXPECT_EQ(RowText(3), Padded(""));
  EXPECT_EQ(RowText(4),
            Padded("    This product was written in march 2011 with the main goal of making"));
  EXPECT_EQ(RowText(5),
            Padded("    the process between playing and editing maps considerably more pleasant."));
  EXPECT_EQ(RowText(6),
            Padded("    To all newcomers: don't be surprised if this little piece of software"));
  EXPECT_EQ(RowText(7).substr(0, 72),
            "    becomes your main hub for all Blood related activities from now on! ");
  // Column 73 holds the character with code 1, so it is compared by code. With the 72 columns
  // before it and the 7 blanks after it, the row's 80 columns are covered.
  EXPECT_EQ(CharacterAt(7, 73), 1);
  EXPECT_EQ(RowText(7).substr(73), std::string(7, ' '));
  EXPECT_EQ(RowText(9), Padded("    Have loads of fun,"));
  EXPECT_EQ(RowText(10), Padded("    VARNEK/ZOK"));
  for (int r : {8, 11, 12, 13, 16, 17}) EXPECT_EQ(RowText(r), Padded("")) << r;

  // The credit lines: four blanks, then red on light grey words.
  for (int r : {14, 15}) {
    const std::string row = RowText(r);
    // The index counts from 0, so adding 1 gives the column of the last character that is not
    // blank. On an empty row npos + 1 wraps to 0 and the colour loop would check nothing; the test
    // of row[4] catches that case.
    const std::size_t end = row.find_last_not_of(' ') + 1;
    EXPECT_EQ(row.substr(0, 4), "    ") << r;
    EXPECT_NE(row[4], ' ') << r;
    for (std::size_t c = 1; c <= end; ++c) EXPECT_EQ(AttributeAt(r, static_cast<int>(c)), 116);
  }
  EXPECT_NE(RowText(14).find("three beta-testers"), std::string::npos);
  EXPECT_NE(RowText(15).find("web page"), std::string::npos);
  EXPECT_EQ(Screen.foreground, 7);
  EXPECT_EQ(Screen.background, 0);
}

// An arrow key on the about page only returns: the cursor stays on entry 2.
TEST_F(HelpScreenTest, ThirdKeyReturnsToThePageWithTheCursorWhereItWas) {
  AddMaps(3);
  fake::QueueBytes(keys::Right);
  fake::QueueBytes(keys::F1);
  fake::QueueBytes(keys::F1);
  fake::QueueBytes(keys::Right);
  fake::idleLimit = 50;

  EXPECT_EQ(Run(), -1);

  EXPECT_EQ(RowText(19), Padded("  Press [F1] for help"));
  // Entries are 16 columns wide and so start at columns 1, 17 and 33. Only the second has the
  // cursor's attribute 32, which agrees with cursorColumn 1, counted from 0.
  EXPECT_EQ(RowText(2).substr(0, 48), "MAP0001.MAP     MAP0002.MAP     MAP0003.MAP     ");
  EXPECT_EQ(AttributeAt(2, 1), 7);
  EXPECT_EQ(AttributeAt(2, 17), 32);
  EXPECT_EQ(AttributeAt(2, 33), 7);
  EXPECT_EQ(State.cursorColumn, 1);
  EXPECT_FALSE(Exists("position.zok"));
  EXPECT_TRUE(StartedPrograms.empty());
}

TEST_F(HelpScreenTest, KeysReadOnTheScreensLeaveTheLastKeyAlone) {
  // The length is given because the text begins with a NUL, which would otherwise end it at once.
  // The semicolon is character 59, the second byte of F1.
  const std::string f1("\0;", 2);
  State.lastKey = f1;
  // Neither key is F1: whatever is pressed turns the first page, and "p" on the second only closes
  // it.
  fake::QueueBytes("x");
  fake::QueueBytes("p");

  EXPECT_EQ(ShowHelp(), HelpEnd::Back);

  EXPECT_EQ(State.lastKey, f1);
}

// Nothing on the two screens changes by itself: each wait lasts until the key.
TEST_F(HelpScreenTest, EachScreenWaitsForItsKeyInOneWait) {
  fake::QueueIdle(100000);
  fake::QueueBytes("x");
  fake::QueueIdle(250000);
  fake::QueueBytes("p");

  EXPECT_EQ(ShowHelp(), HelpEnd::Back);

  // One wait for each page, however long: the 100000 and 250000 idle polls add up to the 350000
  // empty reads.
  EXPECT_EQ(fake::waits, 2);
  EXPECT_EQ(fake::emptyReads, 350000);
}

// Escape after one F1 (help) or two (about), with the cursor on entry 2.
TEST_F(HelpScreenTest, EscapeEndsWithTheBannerAndThePositionSaved) {
  for (int screens : {1, 2}) {
    SCOPED_TRACE(screens == 1 ? "help" : "about");
    // Both rounds run inside one test, so the second must not find the maps, keys or position file
    // of the first.
    StartOver();
    AddMaps(3);
    fake::QueueBytes(keys::Right);
    for (int i = 0; i < screens; ++i) fake::QueueBytes(keys::F1);
    fake::QueueBytes(keys::Escape);
    fake::QueueIdle(1);

    EXPECT_EQ(Run(), 0);

    EXPECT_EQ(RowText(2), Padded("  GRAVELANTERN v1.0 - Let's make things bloodier"));
    EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(1, 0, 0));
  }
}

}  // namespace

}  // namespace gl
