#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExpectedFiles.h"
#include "GameDirectoryTest.h"
#include "browser/BrowserState.h"
#include "browser/Position.h"
#include "console/drive/FileChannels.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/TextScreen.h"
#include "host/UserFolders.h"

namespace gl {

namespace {

using PositionTest = GameDirectoryTest;

TEST_F(PositionTest, SaveWritesTheEightLinesOverAnyEarlierFile) {
  // Longer than what is saved, so leftovers of the old file would show in the comparison.
  WriteFile("position.zok", std::string(3000, 'q'));
  Place(4, 15, 2);
  SavePosition();
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(4, 15, 2));
  // Channel 1 is free again only if the save closed the file.
  EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(PositionTest, LoadTakesThreeNumbersOrStartsOnTheFirstCell) {
  struct Case {
    const char* what;
    std::string bytes;
    float column, row, page;
  };
  // One unusable number discards all three, so a huge page also resets a good column and row. The
  // limit is 2^24 because a float cannot hold 16777217: adding 1 to 16777216 changes nothing, and
  // paging would stand still. As a float, 16777215.5 already rounds to 16777216 and is refused.
  // Negative or too large cells below that limit are kept as read.
  const std::vector<Case> cases = {
      {"one a line with the block", PositionFileBytes(2, 7, 1), 2, 7, 1},
      {"one line with commas", "3,9,1\r\n", 3, 9, 1},
      {"one line with blanks", "3 9 1\r\n", 3, 9, 1},
      {"blanks around commas", "  3 , 9,   1  \r\n", 3, 9, 1},
      {"only the numbers, no last line end", "4\r\n15\r\n2", 4, 15, 2},
      {"comment block changed", "1\r\n2\r\n0\r\nhello\r\n", 1, 2, 0},
      {"an empty line reads as 0", "\r\n5\r\n1\r\n", 0, 5, 1},
      {"out of range kept", "-1\r\n20\r\n30\r\n", -1, 20, 30},
      {"a steppable page kept", "0\r\n0\r\n16777215\r\n", 0, 0, 16777215},
      // The nearest whole number, halves to the even one, as the bar shows them.
      {"fractions made whole", "2.5\r\n1.5\r\n0.4\r\n", 2, 2, 0},
      {"fractions above a half", "0.6\r\n14.51\r\n1.7\r\n", 1, 15, 2},
      {"negative fractions", "-0.4\r\n-1.5\r\n-2.6\r\n", 0, -2, -3},
      {"one a key cannot step", "0\r\n0\r\n16777216\r\n", 0, 0, 0},
      {"a huge negative page", "1\r\n2\r\n-1E+30\r\n", 0, 0, 0},
      {"a huge column", "1E+30\r\n2\r\n3\r\n", 0, 0, 0},
      {"rounded up to 2^24", "16777215.5\r\n0\r\n0\r\n", 0, 0, 0},
      {"empty file", "", 0, 0, 0},
      {"two numbers only", "4\r\n15\r\n", 0, 0, 0},
      {"blanks only after two", "4\r\n15\r\n   ", 0, 0, 0},
      {"text first", "abc\r\n1\r\n2\r\n", 0, 0, 0},
      {"text in the middle", "1\r\nx7\r\n2\r\n", 0, 0, 0},
      {"not a number", "nan\r\n0\r\n0\r\n", 0, 0, 0},
      {"infinite", "1\r\ninf\r\n0\r\n", 0, 0, 0},
      {"too large for a real", "1\r\n1e39\r\n0\r\n", 0, 0, 0},
      // A file an editor saved with its own line ends.
      {"LF line ends", "2\n7\n1\n\n" + std::string(60, '-') + "\n", 2, 7, 1},
      {"LF, no last line end", "4\n15\n2", 4, 15, 2},
      {"LF, blanks before the end", "4 \n 15\n2\n", 4, 15, 2},
      {"LF, an empty line reads as 0", "\n5\n1\n", 0, 5, 1},
      {"a lone CR ends a number too", "3\r9\r1\r", 3, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("position.zok", c.bytes);
    // No case expects 9, 9, 9, so a load that left State alone would fail.
    Place(9, 9, 9);
    LoadPosition();
    EXPECT_EQ(State.cursorColumn, c.column);
    EXPECT_EQ(State.cursorRow, c.row);
    EXPECT_EQ(State.page, c.page);
    // -0.4 rounds to minus zero, which compares equal to 0, so the sign has to be checked
    // separately.
    if (c.column == 0) {
      EXPECT_FALSE(std::signbit(State.cursorColumn));  // saved as "0", not "-0"
    }
    EXPECT_EQ(FreeChannel(), 1);
  }
}

// The numbers lie at the start; a file of a terabyte, even behind a link,
// is read no further than they can reach.
TEST_F(PositionTest, AHugeFileIsReadOnlyAsFarAsThreeNumbersReach) {
  REQUIRE_POSIX_HOST("a sparse file of a terabyte and symbolic links");
  const std::string outside = dir + "/huge.bin";
  WriteFile("huge.bin", "2\r\n7\r\n1\r\n");
  // The shift is done in off_t because 1 << 40 does not fit a 32-bit int. The added length reads
  // as zero bytes and follows directly on the three numbers.
  ASSERT_EQ(truncate(outside.c_str(), off_t{1} << 40), 0);
  std::filesystem::create_symlink(outside, std::filesystem::path(dir) / "position.zok");
  Place(9, 9, 9);
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 2);
  EXPECT_EQ(State.cursorRow, 7);
  EXPECT_EQ(State.page, 1);

  // Past the first few hundred bytes nothing counts as a number.
  WriteFile("late.bin", std::string(300, ' ') + "2\r\n7\r\n1\r\n");
  // This removes the link and not its target; creating the second link would fail while the first
  // one exists.
  std::filesystem::remove(std::filesystem::path(dir) / "position.zok");
  std::filesystem::create_symlink(dir + "/late.bin", std::filesystem::path(dir) / "position.zok");
  LoadPosition();
  // Leading blanks are otherwise skipped, so zeros here mean that the 300 blanks used up the part
  // that is read. State held 2, 7, 1 before, so the zeros come from this load.
  EXPECT_EQ(State.cursorColumn, 0);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);
}

// Two ways to fail: no file at all, then a directory of that name. Neither may leave the old
// position in State or keep a channel taken.
TEST_F(PositionTest, MissingOrUnreadableFileStartsOnTheFirstCell) {
  Place(3, 3, 3);
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 0);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);

  std::filesystem::create_directory(std::filesystem::path(dir) / "position.zok");
  Place(3, 3, 3);
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 0);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);
  EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(PositionTest, FileWithoutReadPermissionStartsOnTheFirstCell) {
  REQUIRE_POSIX_HOST("permission bits");
  // Permission bits do not hold root back, so the load would succeed and give 1, 2, 3.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  WriteFile("position.zok", "1\r\n2\r\n3\r\n");
  chmod("position.zok", 0);
  Place(3, 3, 3);
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 0);
  EXPECT_EQ(State.cursorRow, 0);
  EXPECT_EQ(State.page, 0);
}

TEST_F(PositionTest, SavedPositionsLoadBackUnchanged) {
  struct Case {
    float column, row, page;
  };
  const std::vector<Case> cases = {{0, 0, 0}, {4, 15, 2}, {2, 7, 1}, {3, 11, 24}, {0, 15, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.row) + " " +
                 std::to_string(c.page));
    Place(c.column, c.row, c.page);
    SavePosition();
    // Values outside the grid, so the cell compared below must come from the file.
    Place(-5, -5, -5);
    LoadPosition();
    EXPECT_EQ(State.cursorColumn, c.column);
    EXPECT_EQ(State.cursorRow, c.row);
    EXPECT_EQ(State.page, c.page);
  }
  // A file cut down to its numbers gets its comment block back on the next save.
  // Values the data form would write in exponent form go back digit for digit.
  WriteFile("position.zok", "1\r\n2\r\n3\r\n");
  LoadPosition();
  SavePosition();
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(1, 2, 3));
}

// Values from the file between 10^7 and 2^24 are kept, so they are written
// back as read, never rounded to seven digits.
TEST_F(PositionTest, LargeValuesReadAreWrittenBackDigitForDigit) {
  struct Case {
    int column, row, page;  // as read and as written back
  };
  const std::vector<Case> cases = {
      {0, 0, 16777215},
      {12345678, -10000001, 10000000},
      {-16777215, 9999999, -12345679},
  };
  for (const Case& c : cases) {
    const std::string file = PositionFileBytes(c.column, c.row, c.page);
    // Cuts the label at the blank line, leaving just the three numbers.
    SCOPED_TRACE(file.substr(0, file.find("\r\n\r\n")));
    WriteFile("position.zok", file);
    LoadPosition();
    SavePosition();
    EXPECT_EQ(ReadFile("position.zok"), file);
  }
}

// A directory of that name blocks the save. The same obstacle makes a load start on the first
// cell, but here the program stops with an error on the screen.
TEST_F(PositionTest, SaveThatCannotCreateTheFileStopsTheProgram) {
  std::filesystem::create_directory(std::filesystem::path(dir) / "position.zok");
  Stopped([] { SavePosition(); });
  EXPECT_TRUE(ScreenShows("Path/File access error"));
}

// A folder the player may not write keeps its position in the state folder,
// in a file of its own that names the folder; the folder gets nothing.
class KeptPositionTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    state = dir + "-state";
    // The base folder exists, as the local application data always does.
    std::filesystem::create_directories(state);
#ifdef _WIN32
    _putenv_s("LOCALAPPDATA", state.c_str());
#else
    setenv("XDG_STATE_HOME", state.c_str(), 1);
#endif
    Maps.readOnly = true;
  }
  void TearDown() override {
#ifdef _WIN32
    _putenv_s("LOCALAPPDATA", "");
#else
    unsetenv("XDG_STATE_HOME");
#endif
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    GameDirectoryTest::TearDown();
  }
  // The files of the state folder's own folder of the program.
  std::vector<std::string> Kept() const {
    std::vector<std::string> names;
    std::error_code none;
    for (const auto& e : std::filesystem::directory_iterator(StateFolderPath(), none)) {
      names.push_back(e.path().filename().string());
    }
    return names;
  }
  std::string state;
};

TEST_F(KeptPositionTest, SavedInTheStateFolderAndLoadedBackNothingInTheFolder) {
  WriteFile("ARENA.MAP", "m");
  WriteFile("position.zok", PositionFileBytes(3, 3, 0));
  Place(4, 15, 2);
  SavePosition();
  Place(1, 1, 1);
  SavePosition();  // over the first
  Place(0, 0, 0);
  LoadPosition();
  EXPECT_EQ(State.cursorColumn, 1);
  EXPECT_EQ(State.cursorRow, 1);
  EXPECT_EQ(State.page, 1);

  const std::vector<std::string> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].substr(0, 9), "position-");
  std::ifstream in(std::filesystem::path(StateFolderPath()) / kept[0], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, PositionFileBytes(1, 1, 1) + "  Folder: " + HostCurrentDirectory() + "\r\n");
  // The folder's own file is neither read nor written.
  EXPECT_EQ(ReadFile("position.zok"), PositionFileBytes(3, 3, 0));
  std::vector<std::string> here;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    here.push_back(e.path().filename().string());
  }
  std::sort(here.begin(), here.end());
  EXPECT_EQ(here, (std::vector<std::string>{"ARENA.MAP", "position.zok"}));
}

TEST_F(KeptPositionTest, AnotherFoldersOrADamagedFileIsSetAsideAndTheFirstCellTaken) {
  Place(2, 5, 1);
  SavePosition();
  const std::vector<std::string> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  const auto path = std::filesystem::path(StateFolderPath()) / kept[0];
  int aside = 0;
  for (const std::string& bytes :
       {PositionFileBytes(2, 5, 1) + "  Folder: /elsewhere\r\n",
        std::string("x\r\ny\r\n  Folder: ") + HostCurrentDirectory() + "\r\n", std::string()}) {
    SCOPED_TRACE(bytes);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    Place(4, 4, 4);
    LoadPosition();
    EXPECT_EQ(State.cursorColumn, 0);
    EXPECT_EQ(State.cursorRow, 0);
    EXPECT_EQ(State.page, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Each under the first name free: the earlier ones stay.
    std::ifstream in(path.string() + ".damaged-" + std::to_string(++aside), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              bytes);
  }
}

}  // namespace

}  // namespace gl
