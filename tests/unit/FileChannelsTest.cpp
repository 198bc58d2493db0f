// File channels on a temporary directory: the case-insensitive drive, number
// fields, the bytes written, and the stop on a failure.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <vector>

#include "GameDirectoryTest.h"
#include "console/Stop.h"
#include "console/drive/DosNames.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// Stands in for a routine of the program that hits a missing file.
void DrawStatusLine() { OpenFile(1, "missing.txt", FileMode::Input); }

class FileChannelsTest : public GameDirectoryTest {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// What `count` reads of number fields give, a refused field or the end as nullopt.
std::vector<std::optional<float>> ReadNumbers(int channel, std::size_t count) {
  std::vector<std::optional<float>> read;
  for (std::size_t i = 0; i < count; ++i) {
    float value = -99;
    if (TryReadNumber(channel, value)) {
      read.emplace_back(value);
    } else {
      read.emplace_back();
    }
  }
  return read;
}

TEST_F(FileChannelsTest, OpensAnExistingFileWhateverItsCase) {
  WriteFile("NewBoard.Map", "abc");
  for (const char* name : {"NEWBOARD.MAP    ", "newboard.map", "NEWBOARD.MAPX"}) {
    SCOPED_TRACE(name);
    const int channel = FreeChannel();
    EXPECT_EQ(channel, 1);
    OpenFile(channel, name, FileMode::Binary);
    EXPECT_EQ(FileLength(channel), 3);
    EXPECT_EQ(ReadByteAt(channel, 1), 'a');
    CloseFile(channel);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"NewBoard.Map"});
}

// A DOS drive shows one of a name's case variants under the plain name (the
// first in byte order) and the others as aliases; opening a name the listing
// shows must reach the host file it stands for, whichever variants exist.
TEST_F(FileChannelsTest, EveryListedNameOpensTheFileItStandsFor) {
  REQUIRE_POSIX_HOST("two files whose names differ only in case");
  const std::vector<std::vector<std::string>> directories = {
      {"MAP.MAP", "map.map", "Map.Map"},  // the upper-case spelling among others
      {"map.map", "Map.map", "mAP.map"},  // no upper-case spelling
      {"MAP.MAP"},
      {"map.map"},
      {"averylongname.map", "AVERYL~1.MAP", "averyl~1.map", "my map.map", "MY MAP.MAP"},
  };
  for (const auto& names : directories) {
    SCOPED_TRACE(names.front());
    for (const std::string& n : Names()) fs::remove(n);
    for (const std::string& n : names) WriteFile(n, n);
    const std::vector<DosEntry> entries = DosDirectory();
    EXPECT_EQ(entries.size(), names.size());
    for (const DosEntry& e : entries) {
      const std::string_view dosName = e.dosName;
      EXPECT_EQ(HostNameFor(dosName), e.hostName) << dosName;
      OpenFile(1, dosName, FileMode::Binary);
      EXPECT_EQ(FileLength(1), static_cast<long>(e.hostName.size())) << dosName;
      EXPECT_EQ(ReadByteAt(1, 1), e.hostName[0]) << dosName;
      CloseFile(1);
    }
  }
}

TEST_F(FileChannelsTest, CaseVariantsMadeOrRemovedByOthersChangeTheFileOpened) {
  REQUIRE_POSIX_HOST("two files whose names differ only in case");
  struct Step {
    const char* make;    // made before the look, or nullptr
    const char* remove;  // removed before the look, or nullptr
    const char* opened;  // the host file that "b.map" opens
  };
  const std::vector<Step> steps = {
      {"b.map", nullptr, "b.map"}, {"B.map", nullptr, "B.map"}, {"B.MAP", nullptr, "B.MAP"},
      {nullptr, "B.MAP", "B.map"}, {nullptr, "B.map", "b.map"}, {"bB.map", nullptr, "b.map"},
  };
  for (const Step& s : steps) {
    if (s.make) WriteFile(s.make, s.make);
    if (s.remove) Remove(s.remove);
    SCOPED_TRACE(s.opened);
    EXPECT_EQ(HostNameFor("B.MAP"), s.opened);
    OpenFile(1, "b.map", FileMode::Input);
    EXPECT_EQ(FileLength(1), static_cast<long>(std::string(s.opened).size()));
    CloseFile(1);
  }
  Remove("b.map");
  EXPECT_EQ(HostNameFor("B.MAP"), "B.MAP");  // nothing matches: the name as given
}

TEST_F(FileChannelsTest, LengthIsTheFileSizeAndTheBytesAreStillRead) {
  for (std::size_t size : {0u, 1u, 100000u}) {
    SCOPED_TRACE(size);
    std::string bytes(size, 'x');
    if (size > 0) bytes.back() = '7';
    WriteFile("SIZED.MAP", bytes);
    OpenFile(1, "sized.map", FileMode::Input);
    EXPECT_EQ(FileLength(1), static_cast<long>(size));  // nothing read yet
    CloseFile(1);
    OpenFile(1, "sized.map", FileMode::Binary);
    EXPECT_EQ(FileLength(1), static_cast<long>(size));
    EXPECT_EQ(ReadByteAt(1, static_cast<long>(std::max<std::size_t>(size, 1))), size > 0 ? '7' : 0);
    EXPECT_EQ(ReadByteAt(1, 1), size > 1 ? 'x' : size > 0 ? '7' : 0);
    EXPECT_EQ(FileLength(1), static_cast<long>(size));
    CloseFile(1);
  }
  WriteFile("NUMBERS.TXT", "12\r\n34\r\n");
  OpenFile(1, "numbers.txt", FileMode::Input);
  EXPECT_EQ(FileLength(1), 8);
  EXPECT_EQ(ReadNumbers(1, 2), (std::vector<std::optional<float>>{12.0f, 34.0f}));
  CloseFile(1);
}

TEST_F(FileChannelsTest, OutputReplacesAMatchingFileAndKeepsTheSpellingOfANewOne) {
  WriteFile("!MAPLIST.TXT", "an older and longer list\r\n");
  OpenFile(1, "!maplist.txt", FileMode::Output);
  WriteLine(1, "new");
  EXPECT_EQ(ReadFile("!MAPLIST.TXT"), "an older and longer list\r\n");  // until the close
  CloseFile(1);
  EXPECT_EQ(ReadFile("!MAPLIST.TXT"), "new\r\n");

  OpenFile(1, "zok!temp.ini", FileMode::Output);
  CloseFile(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"!MAPLIST.TXT", "zok!temp.ini"}));
}

// A link in the game directory must not carry a write anywhere else: the
// written file takes the link's place and whatever it named stays as it was.
TEST_F(FileChannelsTest, AWrittenFileReplacesALinkAndLeavesWhatItNamed) {
  REQUIRE_POSIX_HOST("symbolic links");
  const fs::path outside = fs::path(dir) / "outside";
  fs::create_directory(outside);
  struct Case {
    std::string link;    // the link in the game directory, as its host spells it
    std::string name;    // the name the program writes
    std::string target;  // what the link names, in the directory outside
    bool targetExists;
    FileMode mode;
  };
  const Case cases[] = {
      {"position.zok", "position.zok", "kept.txt", true, FileMode::Output},
      {"!MAPLIST.TXT", "!maplist.txt", "made.txt", false, FileMode::Output},  // dangling
      {"zok!temp.ini", "zok!temp.ini", "sub", true, FileMode::Output},        // a directory
      {"test.zok", "test.zok", "listing.txt", false, FileMode::Binary},       // made empty
  };
  fs::create_directory(outside / "sub");
  WriteFile("outside/kept.txt", "theirs");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(outside / c.target, fs::path(dir) / c.link);
    OpenFile(1, c.name, c.mode);
    if (c.mode == FileMode::Output) WriteLine(1, "ours");
    CloseFile(1);
    EXPECT_FALSE(fs::is_symlink(fs::path(dir) / c.link));
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / c.link));
    EXPECT_EQ(ReadFile(c.link), c.mode == FileMode::Output ? "ours\r\n" : "");
    EXPECT_EQ(fs::exists(outside / c.target), c.targetExists);
  }
  EXPECT_EQ(ReadFile("outside/kept.txt"), "theirs");
  EXPECT_TRUE(fs::is_empty(outside / "sub"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"!MAPLIST.TXT", "outside", "position.zok",
                                               "test.zok", "zok!temp.ini"}));
}

// Keeps writes to at most `bytes` bytes a file while it lives, the way a
// full disk or a quota cuts a write short.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved{};
};

TEST_F(FileChannelsTest, AWriteCutShortKeepsThePreviousFileAndLeavesNothingBeside) {
  REQUIRE_POSIX_HOST("a file size limit");
  const std::string previous = "4\r\n15\r\n2\r\n";
  struct Case {
    std::string what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"at the close",
       [] {
         OpenFile(1, "position.zok", FileMode::Output);
         WriteLine(1, std::string(100, '9'));
         CloseFile(1);
       }},
      {"at the program's end",
       [] {
         OpenFile(2, "position.zok", FileMode::Output);
         WriteLine(2, std::string(100, '9'));
         EndProgram();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("position.zok", previous);
    ResetTextScreen();
    std::string screen;
    {
      const FileSizeLimit limit(10);
      screen = Stopped(c.call);
    }
    EXPECT_NE(screen.find("Disk full in "), std::string::npos) << screen;
    EXPECT_NE(screen.find(", file position.zok"), std::string::npos) << screen;
    EXPECT_EQ(ReadFile("position.zok"), previous);
    EXPECT_EQ(Names(), std::vector<std::string>{"position.zok"});
    EXPECT_EQ(FreeChannel(), 1);
  }
}

std::function<void()> onFileSizeSignal;
void OnFileSizeSignal(int) { onFileSizeSignal(); }

// A signal that comes while the bytes go out (here the file-size limit's,
// raised by the write itself) finds the file beside the target still marked:
// the end's removal takes it away.
TEST_F(FileChannelsTest, ASignalDuringTheWriteFindsTheFileBesideMarkedForRemoval) {
  REQUIRE_POSIX_HOST("a file size limit");
  WriteFile("test.zok", "old listing");
  std::vector<std::string> atSignal;
  onFileSizeSignal = [&] {
    RemovePartialFiles();
    atSignal = Names();
  };
  OpenFile(1, "test.zok", FileMode::Output);
  WriteLine(1, std::string(100, 'n'));
  {
    const FileSizeLimit limit(10);
    signal(SIGXFSZ, OnFileSizeSignal);
    const std::string screen = Stopped([] { CloseFile(1); });
    EXPECT_NE(screen.find("Disk full in "), std::string::npos) << screen;
  }
  EXPECT_EQ(atSignal, std::vector<std::string>{"test.zok"});
  EXPECT_EQ(ReadFile("test.zok"), "old listing");
  EXPECT_EQ(Names(), std::vector<std::string>{"test.zok"});
}

// A replaced file keeps its permission bits, never a set-id or sticky bit
// of another user's file.
TEST_F(FileChannelsTest, AReplacedFileKeepsOnlyThePermissionBits) {
  REQUIRE_POSIX_HOST("set-id and sticky permission bits");
  struct Case {
    mode_t before, after;
  };
  const std::vector<Case> cases = {
      {06777, 0777}, {04755, 0755}, {02750, 0750}, {01644, 0644}, {0640, 0640}, {0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before));
    WriteFile("test.zok", "old");
    ASSERT_EQ(chmod((dir + "/test.zok").c_str(), c.before), 0);
    struct stat set {};
    ASSERT_EQ(stat((dir + "/test.zok").c_str(), &set), 0);
    if ((set.st_mode & 07777) != c.before) GTEST_SKIP() << "the file system keeps no such mode";
    OpenFile(1, "test.zok", FileMode::Output);
    WriteLine(1, "new");
    CloseFile(1);
    struct stat info {};
    ASSERT_EQ(stat((dir + "/test.zok").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.after);
    EXPECT_EQ(info.st_uid, geteuid());
  }
}

// What an end by a signal calls: the files being written beside their
// targets go, and the targets stay as they were.
TEST_F(FileChannelsTest, PartialFilesAreRemovedWhileTheTargetsStay) {
  REQUIRE_POSIX_HOST("a name that goes at once when an open file is removed");
  WriteFile("test.zok", "old listing");
  OpenFile(1, "test.zok", FileMode::Output);
  OpenFile(2, "!bla.bla", FileMode::Output);
  WriteLine(1, "new listing");
  EXPECT_EQ(Names().size(), 3u);  // test.zok and the two files beside their targets
  RemovePartialFiles();
  EXPECT_EQ(Names(), std::vector<std::string>{"test.zok"});
  EXPECT_EQ(ReadFile("test.zok"), "old listing");
  CloseAllFilesAnyway();
  EXPECT_EQ(Names(), std::vector<std::string>{"test.zok"});
}

// The terminal's signal handler runs the stop's signal end hooks: an open
// channel has put the removal there, so the file being written never takes
// its target's place.
TEST_F(FileChannelsTest, AnEndBySignalRemovesTheFilesBeingWritten) {
  WriteFile("test.zok", "old listing");
  OpenFile(1, "test.zok", FileMode::Output);
  WriteLine(1, "new listing");
  EXPECT_EQ(Names().size(), 2u);
  RunSignalEndHooks();
  CloseAllFilesAnyway();
  EXPECT_EQ(Names(), std::vector<std::string>{"test.zok"});
  EXPECT_EQ(ReadFile("test.zok"), "old listing");
}

TEST_F(FileChannelsTest, ANewFileGetsTheCreateModeAndAReplacedOneKeepsItsOwn) {
  REQUIRE_POSIX_HOST("permission bits and the umask");
  const mode_t mask = umask(027);
  WriteFile("KEPT.TXT", "old");
  chmod((dir + "/KEPT.TXT").c_str(), 0604);
  for (const char* name : {"kept.txt", "new.txt"}) {
    OpenFile(1, name, FileMode::Output);
    CloseFile(1);
  }
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat((dir + "/KEPT.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  ASSERT_EQ(stat((dir + "/new.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The values, then the end: a read past it finds nothing, again and again,
// and shows nothing.
TEST_F(FileChannelsTest, NumberFieldsAndTheEndOfTheFile) {
  struct Case {
    std::string label;
    std::string bytes;
    std::vector<float> values;
  };
  const std::vector<Case> cases = {
      {"three lines", "4\r\n7\r\n2\r\n", {4, 7, 2}},
      {"commas and blanks", "  1, 2 ,3  4\r\n5", {1, 2, 3, 4, 5}},
      {"no line end", "12", {12}},
      {"empty file", "", {}},
      {"empty line gives 0", "\r\n5\r\n", {0, 5}},
      {"sign, point, exponent", "-1.5E+2,+3,.25,2.5e-1\r\n", {-150, 3, 0.25f, 0.25f}},
      {"only blanks left", "9   ", {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetTextScreen();
    const CellBuffer before = Screen.cells;
    WriteFile("NUMBERS.TXT", c.bytes);
    OpenFile(1, "numbers.txt", FileMode::Input);
    std::vector<std::optional<float>> expected(c.values.begin(), c.values.end());
    expected.resize(c.values.size() + 2);
    EXPECT_EQ(ReadNumbers(1, expected.size()), expected);
    EXPECT_EQ(Screen.cells, before);
    CloseAllFiles();
  }
}

TEST_F(FileChannelsTest, OtherFieldsAreRefusedAndTheFieldsAfterThemStillFound) {
  struct Field {
    std::string text;
    std::optional<float> value;
  };
  const Field fields[] = {
      {"7abc", std::nullopt},
      {"x9", std::nullopt},
      {"1e999999999999", std::nullopt},
      {"-1e999999999999", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"1e39", std::nullopt},      // too large for a real
      {"1e-999999999", 0.0f},      // too small for one
      {"3.40282356e38", FLT_MAX},  // rounds to the largest
      {"42", 42.0f},
  };
  std::string line;
  for (const Field& f : fields) line += (line.empty() ? "" : ",") + f.text;
  WriteFile("ODD.TXT", line + "\r\n");
  OpenFile(1, "ODD.TXT", FileMode::Input);
  for (const Field& f : fields) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(ReadNumbers(1, 1).front(), f.value);
  }
}

TEST_F(FileChannelsTest, ReadByteAtPastTheEndIsZeroAndBelowOneStops) {
  WriteFile("TWO.BIN", "AB");
  OpenFile(1, "two.bin", FileMode::Binary);
  EXPECT_EQ(ReadByteAt(1, 1), 'A');
  EXPECT_EQ(ReadByteAt(1, 3), 0);
  EXPECT_EQ(ReadByteAt(1, 100000), 0);
  EXPECT_EQ(ReadByteAt(1, 2), 'B');  // still usable
  const std::string screen = Stopped([] { ReadByteAt(1, 0); });
  EXPECT_NE(screen.find("Bad record number"), std::string::npos);
}

TEST_F(FileChannelsTest, BinaryOpenCreatesAMissingFileEmpty) {
  OpenFile(1, "test.zok", FileMode::Binary);
  EXPECT_EQ(FileLength(1), 0);
  EXPECT_EQ(ReadByteAt(1, 1), 0);
  CloseFile(1);
  EXPECT_TRUE(Exists("test.zok"));
  EXPECT_EQ(ReadFile("test.zok"), "");
}

TEST_F(FileChannelsTest, WrittenFilesHoldExactlyTheTexts) {
  OpenFile(1, "OUT.TXT", FileMode::Output);
  EXPECT_EQ(FreeChannel(), 2);
  WriteDataLine(1, 0);
  WriteDataLine(1, -1);
  WriteDataLine(1, 4);
  Write(1, "Total number of maps:");
  WriteNumber(1, 42);
  WriteLine(1);
  WriteLine(1, "last");
  CloseFile(1);
  EXPECT_EQ(FreeChannel(), 1);
  EXPECT_EQ(ReadFile("OUT.TXT"), "0\r\n-1\r\n4\r\nTotal number of maps: 42 \r\nlast\r\n");
}

TEST_F(FileChannelsTest, EndProgramWritesOutOpenFiles) {
  OpenFile(3, "PENDING.TXT", FileMode::Output);
  WriteLine(3, "kept");
  EXPECT_EQ(EndStatus([] { EndProgram(); }), 0);
  EXPECT_EQ(ReadFile("PENDING.TXT"), "kept\r\n");
  EXPECT_EQ(FreeChannel(), 1);
}

TEST_F(FileChannelsTest, FailuresStopWithTheirTexts) {
  fs::create_directory(fs::path(dir) / "board.map");
  struct Case {
    std::string label;
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing input", [] { OpenFile(1, "NOFILE.TXT", FileMode::Input); }, "File not found"},
      {"output onto a directory", [] { OpenFile(1, "BOARD.MAP", FileMode::Output); },
       "Path/File access error"},
      {"input of a directory", [] { OpenFile(1, "board.map", FileMode::Input); },
       "Path/File access error"},
      {"a path outside", [] { OpenFile(1, "../x.txt", FileMode::Output); }, "Path not found"},
      {"a backslash path", [] { OpenFile(1, "..\\x.txt", FileMode::Output); }, "Path not found"},
      {"forbidden character", [] { OpenFile(1, "A+B.TXT", FileMode::Output); }, "Bad file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResetTextScreen();
    EXPECT_NE(Stopped(c.call).find(c.text), std::string::npos);
    EXPECT_EQ(FreeChannel(), 1);
  }
  EXPECT_FALSE(Exists("x.txt"));
  EXPECT_FALSE(fs::exists(fs::path(dir).parent_path() / "x.txt"));
}

// No write permission bit makes a DOS read-only file, for root too.
TEST_F(FileChannelsTest, ReadOnlyOutputIsAnAccessError) {
  REQUIRE_POSIX_HOST("permission bits");
  WriteFile("LOCKED.TXT", "x");
  chmod((dir + "/LOCKED.TXT").c_str(), 0444);
  for (FileMode mode : {FileMode::Output, FileMode::Binary}) {
    ResetTextScreen();
    const std::string screen = Stopped([mode] { OpenFile(1, "locked.txt", mode); });
    EXPECT_NE(screen.find("Path/File access error in "), std::string::npos) << screen;
    EXPECT_NE(screen.find(", file locked.txt"), std::string::npos) << screen;
  }
  EXPECT_EQ(ReadFile("LOCKED.TXT"), "x");
  EXPECT_EQ(Names(), std::vector<std::string>{"LOCKED.TXT"});
  OpenFile(1, "locked.txt", FileMode::Input);  // it may still be read
  CloseFile(1);
}

TEST_F(FileChannelsTest, TryOpenFileReportsFailureAndChangesNothing) {
  ClearScreen();
  const CellBuffer before = Screen.cells;
  EXPECT_FALSE(TryOpenFile(1, "MISSING.INI", FileMode::Input));
  EXPECT_EQ(FreeChannel(), 1);
  EXPECT_EQ(Screen.cells, before);
  WriteFile("present.ini", "1\r\n");
  EXPECT_TRUE(TryOpenFile(1, "PRESENT.INI", FileMode::Input));
  EXPECT_EQ(ReadNumbers(1, 1), std::vector<std::optional<float>>{1.0f});
}

TEST_F(FileChannelsTest, StopWritesOverTheCellsInTheirOwnColoursAndWaitsForAKey) {
  ClearScreen();
  for (int c = 1; c <= ScreenColumns; ++c) SetAttribute(2, c, 0x1E);
  SetColor(15, 4);  // the stop's text must not take these colours
  Locate(1, 1);
  OpenFile(2, "LEFT.TXT", FileMode::Output);
  WriteLine(2, "open when the stop came");

  const std::string screen = Stopped(DrawStatusLine);
  const std::string reason = "File not found in DrawStatusLine, file missing.txt";
  EXPECT_EQ(RowText(2).substr(0, reason.size()), reason);
  EXPECT_EQ(RowText(2).substr(reason.size()), std::string(80 - reason.size(), ' '));
  EXPECT_EQ(AttributeAt(2, 1), 0x1E);
  EXPECT_EQ(AttributeAt(2, static_cast<int>(reason.size())), 0x1E);
  EXPECT_EQ(RowText(3), std::string(80, ' '));
  EXPECT_EQ(RowText(4).substr(0, 31), "Hit any key to return to system");
  EXPECT_EQ(AttributeAt(4, 1), 0x07);
  EXPECT_EQ(Screen.row, 5);
  EXPECT_EQ(Screen.column, 1);
  EXPECT_EQ(ReadFile("LEFT.TXT"), "open when the stop came\r\n");
  EXPECT_EQ(FreeChannel(), 1);
}

// Ctrl+C at "Hit any key" ends the stop as any key does: with the stop's
// status and its screen printed back, not as the break. Unlike the other
// keys it is never discarded: typed before the message came or in the pause
// after it, it ends the stop at once, with no other key needed.
TEST_F(FileChannelsTest, CtrlCAtTheStopsKeyWaitIsAKeyAsAnyOther) {
  struct Case {
    std::string ahead;  // typed before the key wait: discarded but for Ctrl+C
    std::string key;    // "": none comes
  };
  const std::vector<Case> cases = {{"", "\x03"},     {"", "x\x03"},  {"", "\x03x"},
                                   {"\x03", ""},     {"x\x03y", ""}, {"\x1b[A\x03", ""},
                                   {"\x03", "\x03"}, {"x", "\x03"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ahead + "|" + c.key);
    StartOver();
    if (!c.ahead.empty()) fake::QueueBytes(c.ahead);
    if (!c.key.empty()) {
      fake::QueueIdle(1);
      fake::QueueBytes(c.key);
    }
    EXPECT_EQ(EndStatus(DrawStatusLine), FailureStatus);
    EXPECT_EQ(fake::printBackLine, "");
    EXPECT_FALSE(ScreenShows("*Break*"));
    EXPECT_TRUE(ScreenShows("Hit any key to return to system"));
  }
  // Other keys typed before the key wait do not answer it.
  StartOver();
  fake::QueueBytes("xy");
  EXPECT_THROW(DrawStatusLine(), OutOfInput);
  // Elsewhere Ctrl+C is still the break.
  StartOver();
  fake::QueueBytes("\x03");
  EXPECT_EQ(EndStatus([] { WaitKey(); }), 0);
  EXPECT_EQ(fake::printBackLine, "*Break*");
}

// Under UTC the local date is the calendar day of the system clock, which
// the standard calendar gives here without the C time functions.
TEST_F(FileChannelsTest, CurrentDateIsMonthDayYear) {
  const char* zone = std::getenv("TZ");
  const std::string savedZone = zone ? zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  auto today = [] {
    using namespace std::chrono;
    const year_month_day day{floor<days>(system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
    return std::string(text);
  };
  const std::string before = today();
  const std::string date = CurrentDate();
  const std::string after = today();  // midnight may pass in between
  if (zone) {
    setenv("TZ", savedZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  EXPECT_TRUE(
      std::regex_match(date, std::regex("(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])-[0-9]{4}")))
      << date;
  EXPECT_TRUE(date == before || date == after) << date << " against " << before;
}

}  // namespace

}  // namespace gl
