// DOS programs under DOSBox, with a stand-in dosbox: the argument vector the
// interpreter builds and the refusals with their key wait. The real DOSBox is
// in tests/dos/RealDosBoxTest.cpp, a test program of its own.
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DosProgramTest.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "flow/StartUp.h"
#include "host/CommandShell.h"
#include "host/Settings.h"
#include "maps/MapEpisodes.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// Runs typed command lines against a DOS program, with a do-nothing dosbox on PATH, and checks
// what would have been started or what the screen says instead. A test puts files in the game
// directory, sets PATH through AddDosBox, calls RunCommand or PlayEpisode, then reads the recorded
// starts in StartedPrograms and the rows of the text screen. StartedPrograms grows with each
// start, so a test that runs several lines empties it between them. AddDosBox sets PATH to the bin
// directory alone, so a test that needs a longer PATH must set it afterwards. Messages that wait
// for a key take it from the queued input, and an empty queue throws OutOfInput.
TEST_F(DosProgramTest, ADosProgramHereRunsUnderDosBoxWithTheLineAsOneCommand) {
  AddDosBox();
  WriteFile("ARENA.MAP", "m");
  struct Case {
    std::string label;
    std::vector<std::pair<std::string, std::string>> files;  // not executable
    std::string line;
    std::string run;  // the command DOSBox is given after "c:"
  };
  // The name is padded with blanks to 16 characters, while the file on disk is plain ARENA.MAP.
  // The blanks have to reach DOS unchanged, so the expected commands repeat them.
  const std::string entry = "ARENA.MAP       ";
  // The expected command is the typed line, letter case included, but for two changes. A batch
  // file gets "call" in front, since one batch file started from another without it does not
  // return, and "exit" would not be reached. A percent sign is doubled, so 100%.MAP goes out as
  // 100%%.MAP and is read back as 100%.MAP.
  const std::vector<Case> cases = {
      {"a .COM by its name",
       {{"BLOOD.COM", "\xb4\x4c\xcd\x21"}},
       "blood -ini zok!temp.ini",
       "blood -ini zok!temp.ini"},
      {"an .EXE by its MZ",
       {{"BLOOD.EXE", "MZ\x90\x00"}},
       "blood -nodudes -ini zok!temp.ini",
       "blood -nodudes -ini zok!temp.ini"},
      {"a lower-case name, trailing blanks kept",
       {{"blood.exe", "MZ"}},
       "BLOOD -map " + entry,
       "BLOOD -map " + entry},
      {"the editor", {{"MapEdit.Exe", "MZ"}}, "mapedit " + entry, "mapedit " + entry},
      {"a .COM before an .EXE, as DOS chooses",
       {{"BLOOD.COM", "x"}, {"BLOOD.EXE", "MZ"}},
       "blood -ini ARENA.INI",
       "blood -ini ARENA.INI"},
      {"a batch file is called, so that it comes back to the exit",
       {{"BLOOD.BAT", "@echo off\r\n"}},
       "blood -ini zok!temp.ini",
       "call blood -ini zok!temp.ini"},
      {"a percent sign reaches DOS as itself",
       {{"MAPEDIT.COM", "x"}},
       "mapedit 100%.MAP        ",
       "mapedit 100%%.MAP        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& [name, bytes] : c.files) WriteFile(name, bytes);
    StartedPrograms.clear();
    RunCommand(c.line);
    // The files go before the next case starts: a BLOOD.COM left behind would be chosen ahead of
    // the BLOOD.EXE that the next case is about.
    for (const auto& file : c.files) Remove(file.first);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    // The path is the full one found through PATH, while the first argument stays the bare name
    // "dosbox", as DosBoxVector has it.
    EXPECT_EQ(StartedPrograms[0].path, bin + "/dosbox");
    EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(dir, c.run));
    EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Kept);
  }
}

// Enter on map 2 of a pack for the DOS game, which has no flag to start an
// episode at a map: the episode file it gets, byte for byte, opens with that
// map, the later ones after it with their sections, so its New Game menu
// asks the difficulty and the episode goes on.
TEST_F(DosProgramTest, EnterHandsTheDosGameTheEpisodeFromTheMapOn) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  CurrentSettings.game = Game::Dos;
  // The pack mixes spellings on purpose: Map2 is in lower case without an extension, its section
  // is in upper case, and Map3 has .MAP in both places. EndingA = 3 of the second map leads on to
  // Map3, and EndingB = 1 leads back to Map1.
  const std::string pack =
      "[Episode1]\r\nTitle=Zombie Days\r\nMap1=E1M1ZD1\r\nMap2=e1m1zdf\r\nMap3=E1M1ZD3.MAP\r\n"
      "CutSceneB=ZDEND.SMK\r\n[E1M1ZD1]\r\nTitle=Rise\r\n"
      "[E1M1ZDF]\r\n; the field\r\nTitle = Field of Bones\r\nAuthor = Ann Smith\r\n"
      "EndingA = 3\r\nEndingB = 1\r\n[E1M1ZD3.MAP]\r\nSong=zd3\r\nEndingA=0\r\n";
  WriteFile("ZDAYS.INI", pack);
  for (const char* map : {"E1M1ZD1.MAP", "E1M1ZDF.MAP", "E1M1ZD3.MAP"}) WriteFile(map, "x");
  // The listing finds the map under its file name, though the pack writes it as e1m1zdf. It stands
  // in one episode only, so one place comes back, and the check below guards places[0].
  const std::vector<EpisodeEntry> places = EpisodesListing(pack, "ZDAYS.INI", "E1M1ZDF.MAP");
  ASSERT_EQ(places.size(), 1u);

  PlayEpisode(places[0]);

  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].path, bin + "/dosbox");
  EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(dir, "blood -ini zok!temp.ini"));
  const std::string dashes(60, '-');
  // Starting at map 2 drops Map1 and moves the others down by one: old Map2 is Map1 and old Map3
  // is Map2. The endings move with them, so EndingA = 3 becomes 3 - 1 = 2, while 0 stays 0.
  // EndingB = 1 pointed at the dropped map and is left out, as are the section of that map and the
  // comment line.
  EXPECT_EQ(ReadFile("zok!temp.ini"),
            dashes + "\r\n  Episode file written by GRAVELANTERN v1.0\r\n" + dashes +
                "\r\n\r\n[EPISODE1]\r\nTitle = Zombie Days\r\nMap1 = e1m1zdf\r\n"
                "Map2 = E1M1ZD3.MAP\r\nCutSceneB = ZDEND.SMK\r\n[e1m1zdf]\r\n"
                "Title = Field of Bones\r\nAuthor = Ann Smith\r\nEndingA = 2\r\n"
                "[E1M1ZD3.MAP]\r\nSong = zd3\r\nEndingA = 0\r\n");
  // The batch file is written as well, but the command given to DOSBox above is the game's own
  // line and not a call of this file.
  EXPECT_EQ(ReadFile("zok!temp.bat"), "Blood -ini zok!temp.ini\r\n");
}

// Names that look like an option, a DOS command or shell syntax must stay inside the one argument
// after their "-c". The expected vector therefore has the same eleven elements for each name, with
// the typed line as the ninth.
TEST_F(DosProgramTest, AMapNameCannotAddADosBoxCommand) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  for (const char* name : {"-C.MAP", "EXIT.MAP", "A&B.MAP", "$(X).MAP", "`ID`.MAP", "'Q'.MAP"}) {
    WriteFile(name, "m");
  }
  // This runs before CutListing, so the lines below are built from fields cut out of a listing,
  // not from the names as written above.
  RunCommand("dir *.map /w > test.zok");
  const std::vector<std::string> fields = CutListing();
  // Stops the test if a name got lost on the way; the loop would otherwise pass with fewer names
  // tried.
  ASSERT_EQ(fields.size(), 6u);
  for (const std::string& field : fields) {
    const std::string line = "BLOOD -map " + field;
    SCOPED_TRACE(line);
    StartedPrograms.clear();
    RunCommand(line);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(dir, line));
  }
}

// The game directory stays drive C: and the current drive, and the program is started as D:\blood,
// so that a relative name such as zok!temp.ini still means the file in the game directory.
TEST_F(DosProgramTest, ADosProgramOnPathIsMountedAsDriveD) {
  AddDosBox();
  // The blank in the directory name needs the quotes of the mount command, and the percent sign
  // has to be doubled there just as in a program line.
  const std::string games = dir + "/games 50%";
  fs::create_directory(games);
  WriteFile("games 50%/BLOOD.EXE", "MZ");
  // The bin directory stays on PATH, or dosbox itself would not be found.
  setenv("PATH", (bin + ":" + games).c_str(), 1);
  RunCommand("blood -ini zok!temp.ini");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(
      StartedPrograms[0].arguments,
      (std::vector<std::string>{"dosbox", "-c", "mount -u c", "-c", "mount c \"" + dir + "\"", "-c",
                                "mount -u d", "-c", "mount d \"" + dir + "/games 50%%\"", "-c",
                                "c:", "-c", "D:\\blood -ini zok!temp.ini", "-c", "exit"}));
}

// A relative PATH entry names a directory of the game directory, which
// drive C: does not reach: DOSBox mounts it as drive D: by its full path.
TEST_F(DosProgramTest, ARelativePathEntryIsMountedByItsFullPath) {
  AddDosBox();
  fs::create_directory(dir + "/tools");
  WriteFile("tools/BLOOD.EXE", "MZ");
  fs::create_directory(dir + "/game");
  // From here the game directory is dir/game, and relative PATH entries are resolved against it.
  fs::current_path(dir + "/game");
  const std::string game = dir + "/game";
  const std::string dDrive = "mount d \"" + dir + "/tools\"";
  // Four spellings of one directory: each comes down to dir/tools, so the mount command has to be
  // the same text for all of them. For example, ../game/../tools goes up, into game, up again and
  // into tools.
  for (const std::string entry : {"../tools", "./../tools", "../tools/", "../game/../tools"}) {
    SCOPED_TRACE(entry);
    setenv("PATH", (bin + ":" + entry).c_str(), 1);
    StartedPrograms.clear();
    RunCommand("blood -ini zok!temp.ini");
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(
        StartedPrograms[0].arguments,
        (std::vector<std::string>{"dosbox", "-c", "mount -u c", "-c", "mount c \"" + game + "\"",
                                  "-c", "mount -u d", "-c", dDrive, "-c", "c:", "-c",
                                  "D:\\blood -ini zok!temp.ini", "-c", "exit"}));
  }
  // Inside the game directory, "./tools" and "tools" are no drive C: either.
  fs::create_directory(game + "/tools");
  // WriteFile takes names relative to the directory of the fixture, not to the current one, hence
  // the leading "game/".
  WriteFile("game/tools/BLOOD.EXE", "MZ");
  for (const std::string entry : {"./tools", "tools", "tools/.", ".//tools"}) {
    SCOPED_TRACE(entry);
    setenv("PATH", (bin + ":" + entry).c_str(), 1);
    StartedPrograms.clear();
    RunCommand("blood -ini zok!temp.ini");
    ASSERT_EQ(StartedPrograms.size(), 1u);
    // Fifteen elements are the form with drive D:, four more than the form with C: alone. The
    // check comes first because elements 8 and 12 are read next.
    ASSERT_EQ(StartedPrograms[0].arguments.size(), 15u);
    EXPECT_EQ(StartedPrograms[0].arguments[8], "mount d \"" + game + "/tools\"");
    EXPECT_EQ(StartedPrograms[0].arguments[12], "D:\\blood -ini zok!temp.ini");
  }
  // "." and "./" are the game directory itself.
  WriteFile("game/BLOOD.EXE", "MZ");
  // The tools directories are off PATH now, so the BLOOD.EXE found is the one in the game
  // directory, and the vector has no drive D:.
  setenv("PATH", (bin + ":./").c_str(), 1);
  StartedPrograms.clear();
  RunCommand("blood -ini zok!temp.ini");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(game, "blood -ini zok!temp.ini"));
}

// DOSBox is available here, so a direct start shows a choice and not a lack of DOSBox. What
// decides is that the host can execute the file, even where a BLOOD.EXE lies beside it or the name
// ends in .bat.
TEST_F(DosProgramTest, HostProgramsAndWrappersStillStartDirectly) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  WriteFile("arena.map", "m");
  MakeExecutable("blood", "#!/bin/sh\nexit 0\n");    // the player's wrapper wins
  MakeExecutable("bin/mapedit.bat", "#!/bin/sh\n");  // a .BAT on PATH is a host program
  // A host program gets separate arguments with the trailing blanks gone and the map name spelled
  // as on disk, arena.map. A DOS program gets the line as typed.
  RunCommand("BLOOD -map ARENA.MAP     ");
  RunCommand("mapedit ARENA.MAP");
  ASSERT_EQ(StartedPrograms.size(), 2u);
  // The name typed in capitals finds the lower-case file, yet the first argument keeps the typed
  // spelling.
  EXPECT_EQ(StartedPrograms[0].path, "./blood");
  EXPECT_EQ(StartedPrograms[0].arguments, (std::vector<std::string>{"BLOOD", "-map", "arena.map"}));
  // A host program writes straight to the terminal, whereas the output of DOSBox is kept back.
  EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Terminal);
  EXPECT_EQ(StartedPrograms[1].path, bin + "/mapedit.bat");
  EXPECT_EQ(StartedPrograms[1].arguments, (std::vector<std::string>{"mapedit", "arena.map"}));
}

#ifndef _WIN32
// A display whose server answers is DOSBox's to open its window on, by
// every spelling of DISPLAY.
TEST_F(DosProgramTest, ADisplayThatAnswersGetsDosBoxStarted) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  const std::string number = display.substr(display.find(':') + 1);
  // A socket file that answers, as a display named by its path.
  const int local = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = dir + "/x0";
  // sun_path is an array of fixed size and the closing zero byte must fit too, so the length has
  // to be strictly smaller.
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(local, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nobody calls accept: the system completes a connection as soon as the socket listens, which is
  // all the answer that is needed.
  ASSERT_EQ(listen(local, 4), 0);
  const std::vector<std::string> displays = {display, "localhost:" + number,
                                             "127.0.0.1:" + number + ".0", path + ":0"};
  for (const std::string& d : displays) {
    SCOPED_TRACE(d);
    setenv("DISPLAY", d.c_str(), 1);
    StartedPrograms.clear();
    RunCommand("blood -ini zok!temp.ini");
    EXPECT_EQ(StartedPrograms.size(), 1u);
  }
  close(local);
  // Without a display to reach, a video driver the user chose for SDL is
  // taken at its word.
  setenv("DISPLAY", ClosedDisplay().c_str(), 1);
  // SetUp removes this variable, so the other tests depend on DISPLAY alone, and TearDown puts the
  // user's value back.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  StartedPrograms.clear();
  RunCommand("blood -ini zok!temp.ini");
  EXPECT_EQ(StartedPrograms.size(), 1u);
}
#endif

// The start is tried and recorded, then refused by the host. The message has to give the full path
// of dosbox and the system's reason, and wait for a key.
TEST_F(DosProgramTest, ADosBoxTheHostWillNotStartIsNamedWithTheReason) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  const RefusedStarts refused;
  ClearScreen();
  // Queued beforehand because the refusal waits for a key, and an empty queue would throw
  // OutOfInput out of RunCommand.
  fake::QueueBytes("x");
  RunCommand("blood -ini zok!temp.ini");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].path, bin + "/dosbox");
  const std::string message = "Cannot run " + bin + "/dosbox: Exec format error";
  // The path of the bin directory varies in length, so the message may wrap at 80 columns. With 60
  // characters this gives 60 / 80 + 1 = 1 row, with 95 it gives 2.
  const int rows = static_cast<int>(message.size()) / 80 + 1;
  std::string shown;
  for (int r = 1; r <= rows; ++r) shown += RowText(r);
  // One character more than the message is compared, a blank, so that nothing can follow the
  // reason unnoticed.
  EXPECT_EQ(shown.substr(0, message.size() + 1), message + " ");
  EXPECT_EQ(RowText(rows + 1).substr(0, 32), "Press any key to continue . . . ");
  EXPECT_EQ(Screen.row, rows + 2);
}

// DOSBox keeps its log to itself unless it did not run the program: it
// stopped on an error, ended at once or failed; then its last lines show,
// as plain text, until a key typed after they appeared.
TEST_F(DosProgramTest, ADosBoxThatDidNotRunTheGameShowsItsLastLines) {
  const std::string sdl =
      "DOSBox version 0.74-3\nCONFIG:Loading primary settings\n"
      "Exit to error: Can't init SDL Couldn't open X11 display\n";
  std::string many;
  for (int i = 1; i <= 12; ++i) many += "line " + std::to_string(i) + "\r\n";
  struct Case {
    std::string label;
    std::string output;
    long long milliseconds;
    unsigned long status;
    std::vector<std::string> rows;  // "" for none: the page comes back at once
  };
  const Case cases[] = {
      {"no window, at once",
       sdl,
       17,
       0,
       {"DOSBox stopped on an error. Its last lines:", "DOSBox version 0.74-3",
        "CONFIG:Loading primary settings",
        "Exit to error: Can't init SDL Couldn't open X11 display"}},
      {"an error after a while",
       sdl,
       9000,
       0,
       {"DOSBox stopped on an error. Its last lines:", "DOSBox version 0.74-3",
        "CONFIG:Loading primary settings",
        "Exit to error: Can't init SDL Couldn't open X11 display"}},
      {"ended within two seconds, the last eight lines, sequences dropped",
       "\x1b]0;caca\x07\x1b[?1049hstart\n" + many + "\x1b[39;49m\xc3\xa9t\xc3\xa9\n\n",
       1900,
       0,
       {"DOSBox ended at once. Its last lines:", "line 6", "line 7", "line 8", "line 9", "line 10",
        "line 11", "line 12", "??t??"}},
      {"ended at once, silent", "", 300, 0, {"DOSBox ended at once. It wrote nothing."}},
      {"a status",
       "MIXER: no sound\n",
       60000,
       1,
       {"dosbox ended with status 1. Its last lines:", "MIXER: no sound"}},
      {"a game played for a while", "DOSBox version 0.74-3\n", 2000, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Nothing in this loop clears StartedPrograms, so the check for exactly one start relies on
    // the fresh state set up here.
    StartOver();
    AddDosBox();
    WriteFile("BLOOD.EXE", "MZ");
    // Lives until the end of this pass of the loop, so each case has its own status, output and
    // running time.
    const EndedPrograms ended(c.status, 0, c.output, c.milliseconds);
    ClearScreen();
    // The page is given a cursor at row 4, which is why the checks below count rows from there.
    Locate(4, 1);
    fake::QueueBytes("q");  // typed while DOSBox ran
    // The pause parts the two keys: "q" is already there when DOSBox returns, "x" comes only once
    // the message is up.
    fake::QueueIdle(1);
    fake::QueueBytes("x");
    RunCommand("blood -ini zok!temp.ini");
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Kept);
    if (c.rows.empty()) {
      EXPECT_EQ(RowText(4), Padded(""));
      EXPECT_EQ(WaitKey(), "x");  // "q" went at the return, and no wait took "x"
      continue;
    }
    const int rows = static_cast<int>(c.rows.size());
    for (int r = 0; r < rows; ++r) EXPECT_EQ(RowText(4 + r), Padded(c.rows[r])) << r;
    EXPECT_EQ(RowText(4 + rows), Padded("Press any key to continue . . ."));
    // With four rows of text they fill rows 4 to 7, the prompt is in row 8 and the cursor ends in
    // row 9.
    EXPECT_EQ(Screen.row, 5 + rows);
    // No key is left, so the wait took "x". Had it accepted the early "q", "x" would still be
    // here.
    EXPECT_THROW(WaitKey(), OutOfInput);
  }
}

// Each refusal must start nothing, show its exact text from the top row on, and hold the page
// until a key comes.
TEST_F(DosProgramTest, WhatCannotRunUnderDosBoxIsSaidAndWaitsForAKey) {
  struct Case {
    std::string label;
    std::function<void()> prepare;
    std::string line;
    std::vector<std::string> rows;
  };
  // The game moved into a directory whose name holds `bytes`.
  auto GameDirectoryHolding = [this](const std::string& what, const std::string& bytes) {
    // The inner lambda copies the bytes, since it runs later in the loop, when the string passed
    // in here may be gone.
    return Case{"a game directory with " + what,
                [this, bytes] {
                  AddDosBox();
                  fs::create_directory(dir + "/" + bytes);
                  // Relies on the loop having written BLOOD.EXE just before prepare is called.
                  fs::copy_file(dir + "/BLOOD.EXE", dir + "/" + bytes + "/BLOOD.EXE");
                  fs::current_path(dir + "/" + bytes);
                },
                "blood -ini zok!temp.ini",
                {"DOSBox cannot mount a directory whose path holds a control character.",
                 "Move the game to a directory without one and try again."}};
  };
  // The name comes as a function, called only when the case runs, so a closed port is looked for
  // at that moment and not while the table is built.
  auto StaleDisplay = [this](const std::string& what, std::function<std::string()> name) {
    return Case{what,
                [this, name] {
                  AddDosBox();
                  setenv("DISPLAY", name().c_str(), 1);
                },
                "blood -ini zok!temp.ini",
                {"DOSBox needs a graphical display to run BLOOD.EXE.",
                 "Start the browser from a terminal of your desktop session and try again."}};
  };
  const std::vector<Case> cases = {
      {"no dosbox on PATH",
       [this] { setenv("PATH", bin.c_str(), 1); },
       "blood -ini zok!temp.ini",
       {"BLOOD.EXE is a DOS program and needs DOSBox to run.",
        "Install DOSBox (on Debian: sudo apt-get install dosbox) and try again."}},
#ifndef __APPLE__  // a Mac always has its display
      {"no display",
       [this] {
         AddDosBox();
         unsetenv("DISPLAY");
       },
       "blood -ini zok!temp.ini",
       {"DOSBox needs a graphical display to run BLOOD.EXE.",
        "Start the browser from a terminal of your desktop session and try again."}},
      // A DISPLAY that outlived its desktop names a server nobody runs.
      StaleDisplay("a display on a closed port", [] { return ClosedDisplay(); }),
      StaleDisplay("a local display without a server", [] { return std::string(":7391"); }),
      StaleDisplay("a local display without a server, a screen",
                   [] { return std::string(":7391.0"); }),
      StaleDisplay("a socket path without a server", [this] { return dir + "/no-such-socket:0"; }),
      StaleDisplay("no display number", [] { return std::string("localhost"); }),
      StaleDisplay("a word for a number", [] { return std::string(":zero"); }),
#endif
      {"a pipe",
       [this] { AddDosBox(); },
       "blood -map A.MAP|X",
       {"A DOS program cannot be given a line holding <, >, | or a control character."}},
      {"an input redirection",
       [this] { AddDosBox(); },
       "blood -map <A.MAP",
       {"A DOS program cannot be given a line holding <, >, | or a control character."}},
      {"a control character",
       [this] { AddDosBox(); },
       "blood -map A\x1b.MAP",
       {"A DOS program cannot be given a line holding <, >, | or a control character."}},
      {"a game directory with a double quote",
       [this] {
         AddDosBox();
         // The mount command puts the path between double quotes, and a quote inside the path
         // would end it early.
         fs::create_directory(dir + "/a\"b");
         fs::copy_file(dir + "/BLOOD.EXE", dir + "/a\"b/BLOOD.EXE");
         fs::current_path(dir + "/a\"b");
       },
       "blood -ini zok!temp.ini",
       {"DOSBox cannot mount a directory whose path holds a double quote.",
        "Move the game to a directory without one and try again."}},
      // DOSBox reads its -c commands as batch lines: a line feed in the
      // mount line would start a command, a carriage return is dropped.
      GameDirectoryHolding("a line feed", "a\nc:\ndel x"),
      GameDirectoryHolding("a carriage return", "a\rb"),
      GameDirectoryHolding("an escape", "a\x1b[2Jb"),
      GameDirectoryHolding("a delete",
                           "a\x7f"
                           "b"),
      GameDirectoryHolding("an end of file",
                           "a\x1a"
                           "b"),
      {"a DOS program on PATH in a directory with a line feed",
       [this] {
         AddDosBox();
         // A BLOOD.EXE in the game directory would be run from drive C:, and the directory on PATH
         // would never be mounted.
         Remove("BLOOD.EXE");
         fs::create_directory(dir + "/g\nexit");
         WriteFile("g\nexit/BLOOD.EXE", "MZ");
         setenv("PATH", (bin + ":" + dir + "/g\nexit").c_str(), 1);
       },
       "blood -ini zok!temp.ini",
       {"DOSBox cannot mount a directory whose path holds a control character.",
        "Move the game to a directory without one and try again."}},
      {"an MZ file DOS cannot start by its name",
       [this] {
         AddDosBox();
         // Only the file without an extension may remain. Its MZ bytes still mark it as a DOS
         // program, which leads to the advice to rename it.
         Remove("BLOOD.EXE");
         WriteFile("blood", "MZ");
       },
       "blood -ini zok!temp.ini",
       {"BLOOD is a DOS program, but DOS runs only .COM, .EXE and .BAT files.",
        "Rename it to BLOOD.EXE and try again."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    setenv("DISPLAY", display.c_str(), 1);
    fs::current_path(dir);
    fs::remove_all(bin);
    fs::create_directory(bin);
    WriteFile("BLOOD.EXE", "MZ");
    c.prepare();
    StartedPrograms.clear();
    ClearScreen();
    // The line runs twice. This first run has no key queued, and the exception proves that the
    // message waits; the second run gets a key and shows that the command then returns.
    EXPECT_THROW(RunCommand(c.line), OutOfInput);  // it waits for a key

    ClearScreen();
    fake::QueueBytes("x");
    RunCommand(c.line);
    // The list was last emptied before the first run, so this covers both runs.
    EXPECT_TRUE(StartedPrograms.empty());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(RowText(static_cast<int>(r) + 1), Padded(c.rows[r]));
    }
    const int keyRow = static_cast<int>(c.rows.size()) + 1;
    EXPECT_EQ(RowText(keyRow).substr(0, 32), "Press any key to continue . . . ");
    // After a message of two rows the prompt is in row 3, and the key moves the cursor to the
    // start of row 4.
    EXPECT_EQ(Screen.row, keyRow + 1);
    EXPECT_EQ(Screen.column, 1);
  }
}

}  // namespace

}  // namespace gl
