// The built-in interpreter and COMSPEC on a temporary directory: the parse,
// echo, del, program lookup and what a program is handed.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "GameDirectoryTest.h"
#include "browser/BrowserState.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "flow/StartUp.h"
#include "host/BuiltIns.h"
#include "host/CommandShell.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// Command lines go through RunCommand in a temporary directory, and the tests look at what they
// leave: files, rows of the virtual screen, the cursor, and the program starts recorded in
// StartedPrograms. Keys have to be queued before a command that waits for one; a wait that finds
// none throws OutOfInput, which is also how a test proves that there was a wait. PATH and COMSPEC
// steer how a line is run and belong to the whole process, so the fixture puts PATH back and
// clears COMSPEC after each test.
class CommandShellTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset PATH, which a std::string must not be built from; it is kept
    // as empty, and TearDown then sets an empty PATH.
    savedPath = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("COMSPEC");
    GameDirectoryTest::TearDown();
  }

  // The parent directories come first because the name may lie in one, as "bin/Tool" does. The
  // owner's bits are added to those the file already has.
  void MakeProgram(const std::string& relative) const {
    const fs::path p = fs::path(dir) / relative;
    fs::create_directories(p.parent_path());
    WriteFile(relative, "#!/bin/sh\nexit 0\n");
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
  }

  std::string savedPath;
};

// The listing without its last line, whose free bytes can change meanwhile.
std::string WithoutFreeBytes(const std::string& listing) {
  // The closing line end begins at size - 2, so a search backwards from size - 3 finds the one
  // before the last line. For "a", line end, "b", line end the size is 6, the search starts at 3
  // and finds 1, and "a" is left, without its line end.
  const std::size_t end = listing.rfind("\r\n", listing.size() - 3);
  return listing.substr(0, end);
}

TEST_F(CommandShellTest, EchoRedirectionWithAndWithoutBlanks) {
  REQUIRE_POSIX_HOST("two files whose names differ only in case");
  struct Case {
    std::string line;
    std::string file;
    std::string bytes;
  };
  // Blanks before the command and the case of its name do not matter, blanks after ">" are not
  // part of the file's name, and a bare ECHO reports its state instead of writing an empty line.
  const std::vector<Case> cases = {
      {"echo bla>!bla.bla", "!bla.bla", "bla\r\n"},
      {"echo bla> out2.txt", "out2.txt", "bla\r\n"},
      {"echo bla > out1.txt", "out1.txt", "bla \r\n"},  // the blank before ">" is text
      {"  Echo two words>out3.txt", "out3.txt", "two words\r\n"},
      {"ECHO>out4.txt", "out4.txt", "ECHO is on.\r\n"},
  };
  ClearScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RunCommand(c.line);
    EXPECT_EQ(ReadFile(c.file), c.bytes);
  }
  EXPECT_EQ(RowText(1), std::string(80, ' '));  // nothing went to the screen
  // The cursor still on row 1 shows that not even a line end reached the screen.
  EXPECT_EQ(Screen.row, 1);

  // Both redirections find out1.txt under a name typed in another case: ">>" adds to it, ">"
  // empties it first, and no second file OUT1.TXT appears beside it.
  RunCommand("echo more>>OUT1.TXT");
  EXPECT_EQ(ReadFile("out1.txt"), "bla \r\nmore\r\n");
  EXPECT_FALSE(Exists("OUT1.TXT"));
  RunCommand("echo again>OUT1.TXT");
  EXPECT_EQ(ReadFile("out1.txt"), "again\r\n");
}

TEST_F(CommandShellTest, EchoWritesToTheScreen) {
  ClearScreen();
  Locate(3, 1);
  RunCommand("echo hello there");
  EXPECT_EQ(RowText(3).substr(0, 12), "hello there ");
  EXPECT_EQ(Screen.row, 4);
  EXPECT_EQ(Screen.column, 1);
}

TEST_F(CommandShellTest, DirRedirectionWithAndWithoutBlanks) {
  AddMaps(7);
  WriteFile("notes.txt", "n");
  // Each name fills a field of 16 characters, so five make a row of 80 and no line end stands
  // between the fifth and the sixth. Seven files of 100 bytes give the 700, and notes.txt must not
  // be counted.
  const std::string expected =
      "Directory of C:\\.\r\n"
      "MAP0001.MAP     MAP0002.MAP     MAP0003.MAP     MAP0004.MAP     MAP0005.MAP     "
      "MAP0006.MAP     MAP0007.MAP     \n"
      "    7 File(s)               700 Bytes.";
  for (const char* line : {"dir *.map /w > test.zok", "dir *.map /w>test.zok",
                           "DIR *.MAP /W >test.zok", "dir *.map/w> test.zok"}) {
    SCOPED_TRACE(line);
    // Removed so that a line which writes nothing cannot pass on the file left by the line before.
    Remove("test.zok");
    RunCommand(line);
    EXPECT_EQ(WithoutFreeBytes(ReadFile("test.zok")), expected);
  }
}

TEST_F(CommandShellTest, DelRemovesExactlyOneFileOfTheCurrentDirectory) {
  REQUIRE_POSIX_HOST("symbolic links, permission bits and names that differ only in case");
  // The commands run one level down, so that "..", with an A.MAP of its own, is a place a wrong
  // del could really reach.
  const fs::path game = fs::path(dir) / "game";
  fs::create_directories(game / "sub");
  for (const fs::path& p :
       {fs::path(dir) / "A.MAP", game / "a.map", game / "B.MAP", game / "sub" / "A.MAP"}) {
    WriteFile(fs::relative(p, dir).string(), "x");
  }
  fs::create_directory(game / "X.MAP");
  // Read-only: no write permission bit, which holds for root too.
  WriteFile("game/LOCKED.MAP", "x");
  fs::permissions(game / "LOCKED.MAP", fs::perms::owner_read | fs::perms::group_read);
  // A link is removed itself, whatever it names.
  fs::permissions(fs::path(dir) / "A.MAP", fs::perms::owner_read);
  // Its target has just been made read-only, so a del that judged the target instead of the link
  // would answer "Access denied".
  fs::create_symlink(fs::path(dir) / "A.MAP", game / "LINK.MAP");
  fs::current_path(game);

  struct Case {
    std::string line;
    std::string screen;  // what the interpreter says, "" for nothing
  };
  // The order matters: the first line removes a.map whatever its case, so the second finds
  // nothing. "*" is not expanded, a name with either kind of slash is refused even where the file
  // exists, and x.map meets the directory X.MAP.
  const std::vector<Case> cases = {
      {"del A.MAP", ""},
      {"del a.map", "File not found"},
      {"del *.map", "File not found"},
      {"del ..\\A.MAP", "Path not found"},
      {"del ../A.MAP", "Path not found"},
      {"del sub/A.MAP", "Path not found"},
      {"del x.map", "Access denied"},
      {"del locked.map", "Access denied"},
      {"del link.map", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearScreen();
    // A del that fails says why and waits, so that the restart after a
    // map's delete does not wipe the reason before it is read.
    if (!c.screen.empty()) fake::QueueBytes("k");
    RunCommand(c.line);
    EXPECT_EQ(RowText(1), Padded(c.screen));
    EXPECT_EQ(RowText(2), Padded(c.screen.empty() ? "" : "Press any key to continue . . ."));
    // A silent del leaves the cursor on row 1; a failed one puts the reason on row 1 and the
    // prompt on row 2, and ends on row 3.
    EXPECT_EQ(Screen.row, c.screen.empty() ? 1 : 3);
  }
  EXPECT_FALSE(fs::exists(game / "a.map"));
  EXPECT_TRUE(fs::exists(game / "B.MAP"));
  EXPECT_TRUE(fs::exists(game / "sub" / "A.MAP"));
  // Still there after two tries through ".." and after the removal of the link that named it.
  EXPECT_TRUE(fs::exists(fs::path(dir) / "A.MAP"));
  EXPECT_TRUE(fs::is_directory(game / "X.MAP"));
  EXPECT_EQ(ReadFile("game/LOCKED.MAP"), "x");
  // is_symlink looks at the entry itself, while exists would follow the link and answer for its
  // target.
  EXPECT_FALSE(fs::is_symlink(game / "LINK.MAP"));
}

TEST_F(CommandShellTest, AFailedDelWaitsForAKeyBeforeAnythingGoesOn) {
  ClearScreen();
  // No key is queued, so the wait itself throws; the reason is already on row 1 because it is
  // written before the wait.
  EXPECT_THROW(RunCommand("del NOMAP.MAP"), OutOfInput);
  EXPECT_EQ(RowText(1), Padded("File not found"));
}

// The redirection writes as every channel does: a link is replaced, never
// followed, and a file that cannot be made stops the program naming it.
TEST_F(CommandShellTest, RedirectionReplacesALinkAndStopsOnAFileItCannotMake) {
  REQUIRE_POSIX_HOST("symbolic links");
  // The links' targets lie outside the directory the commands run in, so a write that followed a
  // link would show up there.
  const fs::path outside = fs::path(dir) / "outside";
  fs::create_directories(outside / "game");
  WriteFile("outside/theirs.txt", "theirs");
  fs::create_symlink(outside / "theirs.txt", outside / "game" / "!bla.bla");
  fs::create_symlink(outside / "made.txt", outside / "game" / "test.zok");  // dangling
  // The name out.txt, typed below in lower case, meets this directory, so no file can be made
  // under it.
  fs::create_directory(outside / "game" / "OUT.TXT");
  fs::current_path(outside / "game");

  RunCommand("echo bla>!bla.bla");
  RunCommand("dir *.map /w > test.zok");
  EXPECT_EQ(ReadFile("outside/game/!bla.bla"), "bla\r\n");
  EXPECT_FALSE(fs::is_symlink(outside / "game" / "test.zok"));
  EXPECT_EQ(ReadFile("outside/game/test.zok").substr(0, 19), "Directory of C:\\.\r\n");
  EXPECT_EQ(ReadFile("outside/theirs.txt"), "theirs");
  // Opening the dangling link for writing would have created this file.
  EXPECT_FALSE(fs::exists(outside / "made.txt"));

  const std::string screen = Stopped([] { RunCommand("echo x>out.txt"); });
  // The message gives the name as typed, not the directory's OUT.TXT.
  EXPECT_NE(screen.find("Path/File access error in RunWithBuiltInInterpreter, file out.txt"),
            std::string::npos)
      << screen;
  EXPECT_TRUE(fs::is_empty(outside / "game" / "OUT.TXT"));
}

TEST_F(CommandShellTest, MapNamesReachProgramsAsPlainArguments) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  for (const char* name : {"$(X).MAP", "a&b.map", "`id`.map", "OTHER.MAP", "x;y.map"}) {
    WriteFile(name, "m");
  }
  // The names come from the listing and not from literals, so the commands below get the form in
  // which a listing shows them.
  RunCommand("dir *.map /w > test.zok");
  const std::vector<std::string> fields = CutListing();
  // An ASSERT, because fields[3] is read further down.
  ASSERT_EQ(fields.size(), 4u);  // the name with ";" is shown as a "~" alias

  for (const std::string& field : fields) RunCommand("mapedit " + field);
  ASSERT_EQ(StartedPrograms.size(), 4u);
  // The fields match these by index because the listing is ordered by upper-case names: "$" is 24
  // in hex, "A" 41, "O" 4F and the backquote 60. By plain bytes the small "a", 61, would come
  // last.
  const std::vector<std::string> hostNames = {"$(X).MAP", "a&b.map", "OTHER.MAP", "`id`.map"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(hostNames[i]);
    EXPECT_EQ(StartedPrograms[i].path, "./mapedit");
    // The name arrives as a single argument in the host's spelling; a shell in between would have
    // split it at "&" or run what stands between the backquotes.
    EXPECT_EQ(StartedPrograms[i].arguments, (std::vector<std::string>{"mapedit", hostNames[i]}));
  }

  RunCommand("del " + fields[0]);
  RunCommand("del " + fields[3]);
  EXPECT_FALSE(Exists("$(X).MAP"));
  EXPECT_FALSE(Exists("`id`.map"));
  for (const char* kept : {"a&b.map", "OTHER.MAP", "x;y.map", "mapedit", "blood", "test.zok"}) {
    EXPECT_TRUE(Exists(kept)) << kept;
  }
}

TEST_F(CommandShellTest, ProgramsAreFoundCaseInsensitivelyHereThenOnPath) {
  REQUIRE_POSIX_HOST(
      "stand-in programs that are executable files without an extension, on a PATH split at "
      "colons");
  MakeProgram("Blood");
  MakeProgram("MAPEDIT.EXE");
  MakeProgram("bin/Tool");
  MakeProgram("bin/blood");  // the current directory comes first
  // A file without its execute bit does not end the search while PATH still offers a program of
  // that name, so TOOL is found in bin.
  WriteFile("tool", "not executable");
  WriteFile("arena.map", "m");
  setenv("PATH", (dir + "/bin:" + savedPath).c_str(), 1);

  struct Case {
    std::string line;
    std::string path;
    std::vector<std::string> arguments;
  };
  // The path has the spelling found on disk, while the first argument stays the word as typed.
  // ARENA.MAP takes the spelling of the existing file, NEW.MAP has none and stays, and the blanks
  // at the end of a line add no empty argument.
  const std::vector<Case> cases = {
      {"BLOOD -map ARENA.MAP    ", "./Blood", {"BLOOD", "-map", "arena.map"}},
      {"mapedit NEW.MAP", "./MAPEDIT.EXE", {"mapedit", "NEW.MAP"}},
      {"TOOL -x", dir + "/bin/Tool", {"TOOL", "-x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StartedPrograms.clear();
    RunCommand(c.line);
    // An ASSERT, since the lines below read entry 0; the clear above makes the count that of this
    // one command.
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].path, c.path);
    EXPECT_EQ(StartedPrograms[0].arguments, c.arguments);
  }
}

TEST_F(CommandShellTest, OptionWordsPassAsTypedBesideFilesOfTheirName) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  // Files named like the options but in another case: a lookup that ignored the dash would turn
  // "-map" into "-Map" and "-ini" into "-INI".
  for (const char* name : {"-Map", "-INI", "-nodudes", "-c", "arena.map", "zok!temp.ini"}) {
    WriteFile(name, "f");
  }
  struct Case {
    std::string line;
    std::vector<std::string> arguments;
  };
  // Only file operands take the host spelling.
  const Case cases[] = {
      {"BLOOD -map ARENA.MAP     ", {"BLOOD", "-map", "arena.map"}},
      {"blood -ini zok!temp.ini", {"blood", "-ini", "zok!temp.ini"}},
      {"blood -NODUDES -ini ZOK!TEMP.INI", {"blood", "-NODUDES", "-ini", "zok!temp.ini"}},
      {"mapedit -C /c /W", {"mapedit", "-C", "/c", "/W"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StartedPrograms.clear();
    RunCommand(c.line);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, c.arguments);
  }
}

TEST_F(CommandShellTest, AMissingProgramIsReportedAndWaitsForAKey) {
  // A directory called blood is no program, so the lookup must report the name as missing.
  fs::create_directory(fs::path(dir) / "blood");
  // An empty PATH keeps programs installed on the host out of the search.
  setenv("PATH", "", 1);
  ClearScreen();
  EXPECT_THROW(RunCommand("blood -map X.MAP"), OutOfInput);  // it waits for a key

  // The DOS line, then what was looked for and where, each as typed.
  struct Case {
    std::string line;
    std::string looked;
  };
  // What the host tries: Windows runs no name without .COM or .EXE.
  const auto tried = [](const std::string& word) {
#ifdef _WIN32
    return word + ": not in the game directory or on PATH (tried " + word + ".COM, .EXE)";
#else
    return word + ": not in the game directory or on PATH (tried " + word + ", .COM, .EXE, .BAT)";
#endif
  };
  const Case cases[] = {
      {"nosuchprogram", tried("nosuchprogram")},
      {"mapedit ARENA.MAP       ", tried("mapedit")},
      {"BLOOD -map ARENA.MAP    ", tried("BLOOD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearScreen();
    fake::QueueBytes("x");
    RunCommand(c.line);
    EXPECT_TRUE(StartedPrograms.empty());
    EXPECT_EQ(RowText(1), Padded("Bad command or file name"));
    // The message can wrap. With the four names tried, "nosuchprogram" gives 91 characters, so
    // rows is 91 / 80 + 1 = 2, the prompt stands on row 4 and the cursor ends on row 5. "mapedit"
    // gives 79 characters and fits on one row.
    const int rows = static_cast<int>(c.looked.size()) / 80 + 1;
    std::string shown;
    for (int r = 2; r <= rows + 1; ++r) shown += RowText(r);
    EXPECT_EQ(shown, c.looked + std::string(80 * rows - c.looked.size(), ' '));
    EXPECT_EQ(RowText(rows + 2), Padded("Press any key to continue . . ."));
    EXPECT_EQ(Screen.row, rows + 3);
  }
}

// The host may refuse to run a file it found (a script without its "#!"
// line or its interpreter, a binary for another machine, a file it may not
// execute); the interpreter names the program and the reason.
TEST_F(CommandShellTest, AProgramFoundButNotRunIsNamedWithTheReason) {
  REQUIRE_POSIX_HOST(
      "stand-in programs that are executable files without an extension and the execute bit");
  struct Case {
    std::string label;
    int refusal;          // the exec's errno; 0: the lookup alone decides
    std::string script;   // the wrapper's bytes
    bool executable;      // whether blood has its execute bit
    bool dosBeside;       // a BLOOD.EXE beside it
    std::size_t started;  // starts tried
    std::vector<std::string> lines;
  };
  const std::string wrapper = "#!/bin/sh\nexit 0\n";
  // With an errno the start is tried once and refused; with 0 the missing execute bit settles it
  // and nothing is started. A carriage return in the "#!" line becomes part of the name looked up,
  // hence the longer advice. A script without its execute bit is still named when BLOOD.EXE is
  // beside it, but without a "#!" line too it is passed over and the DOS program is taken.
  const Case cases[] = {
      {"no #! line",
       ENOEXEC,
       "exit 0\n",
       true,
       false,
       1,
       {"Cannot run ./blood: Exec format error"}},
      {"a missing interpreter",
       ENOENT,
       wrapper,
       true,
       false,
       1,
       {"Cannot run ./blood: No such file or directory"}},
      {"Windows line ends",
       ENOENT,
       "#!/bin/sh\r\nexec port \"$@\"\r\n",
       true,
       false,
       1,
       {"Cannot run ./blood: No such file or directory",
        "Its first line names the interpreter /bin/sh and a carriage return:",
        "the file has Windows line ends; save it with Unix ones and try again."}},
      {"Windows line ends after an option",
       ENOENT,
       "#! /usr/bin/env sh\r\n",
       true,
       false,
       1,
       {"Cannot run ./blood: No such file or directory",
        "Its first line names the interpreter /usr/bin/env and a carriage return:",
        "the file has Windows line ends; save it with Unix ones and try again."}},
      {"a file system that runs nothing",
       EACCES,
       wrapper,
       true,
       false,
       1,
       {"Cannot run ./blood: Permission denied"}},
      {"no execute bit",
       0,
       wrapper,
       false,
       false,
       0,
       {"Cannot run ./blood: Permission denied",
        "It is not executable: make it so with chmod +x ./blood"}},
      {"no execute bit, a BLOOD.EXE beside it",
       0,
       wrapper,
       false,
       true,
       0,
       {"Cannot run ./blood: Permission denied",
        "It is not executable: make it so with chmod +x ./blood"}},
      {"no execute bit and no #! line, a BLOOD.EXE beside it",
       0,
       "exit 0\n",
       false,
       true,
       0,
       {"BLOOD.EXE is a DOS program and needs DOSBox to run."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartOver();
    setenv("PATH", "", 1);
    WriteFile("blood", c.script);
    if (c.executable) fs::permissions(fs::path(dir) / "blood", fs::perms::owner_all);
    // Here the bits are replaced, not added to, so none to execute is left for group or others
    // either.
    if (!c.executable) fs::permissions(fs::path(dir) / "blood", fs::perms::owner_read);
    if (c.dosBeside) WriteFile("BLOOD.EXE", "MZ");
    // It has a name so that it lives until the end of the pass; an unnamed temporary would be gone
    // before RunCommand.
    const RefusedStarts refused(c.refusal);
    StartedPrograms.clear();
    ClearScreen();
    fake::QueueBytes("x");
    RunCommand("blood -map X.MAP");
    ASSERT_EQ(StartedPrograms.size(), c.started);
    if (c.started > 0) {
      EXPECT_EQ(StartedPrograms[0].path, "./blood");
    }
    const int rows = static_cast<int>(c.lines.size());
    for (int r = 1; r <= rows; ++r) EXPECT_EQ(RowText(r), Padded(c.lines[r - 1])) << r;
    // Both conditions together pick out the last case, as the other one with a BLOOD.EXE expects
    // two lines.
    if (c.dosBeside && c.lines.size() == 1) continue;  // the DOS program's own refusal follows
    EXPECT_EQ(RowText(rows + 1).substr(0, 32), "Press any key to continue . . . ");
    // One row of reason puts the prompt on row 2 and the cursor on row 3.
    EXPECT_EQ(Screen.row, rows + 2);
    EXPECT_EQ(Screen.column, 1);
  }

  // With COMSPEC the program is the interpreter itself: nothing can run.
  StartOver();
  AddStandIns();
  const RefusedStarts refused;
  setenv("COMSPEC", (dir + "/blood").c_str(), 1);
  EXPECT_NE(Stopped([] { RunCommand("echo x"); }).find("Illegal function call"), std::string::npos);
  // The one start is that of COMSPEC itself: after its refusal the built-in echo does not step in.
  EXPECT_EQ(StartedPrograms.size(), 1u);
}

// A game that fails leaves its last words on the screen: the line naming it
// and how it ended goes under them, and a key typed while it ran answers
// nothing. A status of 0 comes back at once.
TEST_F(CommandShellTest, AProgramThatFailsIsNamedWithHowItEndedAndWaits) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    unsigned long status;
    int signal;
    std::string line;  // "" for none
  };
  // Small statuses are shown in decimal, up to 255 here, and the large Windows code in hex. A
  // signal is named instead of the status, which is 0 in those cases.
  const Case cases[] = {
      {3, 0, "blood ended with status 3"},
      {1, 0, "blood ended with status 1"},
      {255, 0, "blood ended with status 255"},
      {0, 11, "blood ended by signal 11"},
      {0, 2, "blood ended by signal 2"},
      {0xC0000005, 0, "blood ended with status 0xC0000005"},  // a Windows crash
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    StartOver();
    setenv("PATH", "", 1);
    AddStandIns();
    const EndedPrograms ended(c.status, c.signal);
    ClearScreen();
    // Row 4 stands for the place where the game's output ended; a failure is named there, the
    // prompt goes on row 5 and the cursor ends on row 6.
    Locate(4, 1);
    fake::QueueBytes("q");  // typed while the game ran
    // The idle step separates the key typed during the game from the one that comes after it, so
    // dropping the waiting keys takes "q" and leaves "x" for the prompt.
    fake::QueueIdle(1);
    fake::QueueBytes("x");
    RunCommand("blood -map X.MAP");
    ASSERT_EQ(StartedPrograms.size(), 1u);
    if (c.line.empty()) {
      EXPECT_EQ(RowText(4), Padded(""));
      EXPECT_EQ(Screen.row, 4);
      EXPECT_EQ(WaitKey(), "x");  // "q" went at the return, and no wait took "x"
      continue;
    }
    EXPECT_EQ(RowText(4), Padded(c.line));
    EXPECT_EQ(RowText(5), Padded("Press any key to continue . . ."));
    EXPECT_EQ(Screen.row, 6);
    EXPECT_THROW(WaitKey(), OutOfInput);  // "q" was dropped, "x" answered
  }
}

TEST_F(CommandShellTest, ALineOver124CharactersStops) {
  const std::string screen =
      Stopped([] { RunCommand("echo " + std::string(111, 'a') + ">long.txt"); });  // 125
  EXPECT_NE(screen.find("Illegal function call"), std::string::npos);
  // The length is refused before the redirection makes its file. The line has 5 characters of
  // "echo ", 111 of text and 9 of ">long.txt", which is one too many.
  EXPECT_FALSE(Exists("long.txt"));
}

TEST_F(CommandShellTest, ALineOf124CharactersRuns) {
  const std::string line = "echo " + std::string(110, 'a') + ">a124.txt";
  // Guards the sum 5 + 110 + 9, so that a change to the text or the file's name cannot quietly
  // move the test off the limit.
  ASSERT_EQ(line.size(), 124u);
  RunCommand(line);
  EXPECT_EQ(ReadFile("a124.txt"), std::string(110, 'a') + "\r\n");
}

TEST_F(CommandShellTest, ComspecGetsSlashCAndTheLine) {
  REQUIRE_POSIX_HOST("COMSPEC naming the interpreter");
  MakeProgram("shell");
  // Gives the built-in del something to remove, so that its staying proves which interpreter had
  // the line.
  WriteFile("!bla.bla", "b");
  const std::string comspec = dir + "/shell";
  setenv("COMSPEC", comspec.c_str(), 1);
  RunCommand("del !bla.bla");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].path, comspec);
  // The line is handed over whole as one argument after "/C"; splitting it is left to the
  // interpreter named.
  EXPECT_EQ(StartedPrograms[0].arguments,
            (std::vector<std::string>{comspec, "/C", "del !bla.bla"}));
  EXPECT_TRUE(Exists("!bla.bla"));  // the built-in did not run

  // No such file was made, and the program stops instead of falling back on the built-in
  // interpreter.
  setenv("COMSPEC", (dir + "/COMMAND.COM").c_str(), 1);
  EXPECT_NE(Stopped([] { RunCommand("echo x"); }).find("Illegal function call"), std::string::npos);
}

TEST_F(CommandShellTest, ACommandEndingOnRow25LeavesALineEnd) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddStandIns();
  ClearScreen();
  // On the last row the return from a program adds a line end, which scrolls the screen and leaves
  // the cursor on row 24; from row 10 the cursor stays where it was.
  Locate(25, 1);
  RunCommand("blood");
  EXPECT_EQ(Screen.row, 24);
  EXPECT_EQ(Screen.column, 1);
  Locate(10, 1);
  RunCommand("blood");
  EXPECT_EQ(Screen.row, 10);
}

}  // namespace

}  // namespace gl
