// DOS programs under DOSBox: the argument vector the interpreter builds, the
// refusals with their key wait, and, with the real DOSBox, the command tail a
// DOS program receives and DOSBox's own wide listing against the built-in one.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "ProgramTest.h"
#include "console/TextScreen.h"
#include "flow/BrowserState.h"
#include "flow/StartUp.h"
#include "host/CommandShell.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const SavedVariables[] = {"PATH", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

class DosProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : SavedVariables) {
      if (const char* value = std::getenv(name)) saved[name] = value;
    }
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":0", 1);
    bin = dir + "/bin";
    fs::create_directory(bin);
  }
  void TearDown() override {
    for (const char* name : SavedVariables) {
      if (saved.count(name) != 0) {
        setenv(name, saved[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    ProgramTest::TearDown();
  }

  void MakeExecutable(const std::string& relative, const std::string& bytes) const {
    WriteFile(relative, bytes);
    fs::permissions(fs::path(dir) / relative, fs::perms::owner_all, fs::perm_options::add);
  }
  // A stand-in dosbox on PATH; the recorder never starts it.
  void AddDosBox() const {
    MakeExecutable("bin/dosbox", "#!/bin/sh\nexit 0\n");
    setenv("PATH", bin.c_str(), 1);
  }

  static std::vector<std::string> DosBoxVector(const std::string& game, const std::string& run) {
    return {"dosbox", "-c", "mount -u c", "-c",  "mount c \"" + game + "\"", "-c", "c:",
            "-c",     run,  "-c",         "exit"};
  }

  std::string bin;
  std::map<std::string, std::string> saved;
};

TEST_F(DosProgramTest, ADosProgramHereRunsUnderDosBoxWithTheLineAsOneCommand) {
  AddDosBox();
  WriteFile("ARENA.MAP", "m");
  struct Case {
    std::string label;
    std::vector<std::pair<std::string, std::string>> files;  // not executable
    std::string line;
    std::string run;  // the command DOSBox is given after "c:"
  };
  const std::string entry = "ARENA.MAP       ";
  const Case cases[] = {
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
    for (const auto& file : c.files) Remove(file.first);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].line, c.line);
    EXPECT_EQ(StartedPrograms[0].path, bin + "/dosbox");
    EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(dir, c.run));
    EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Discarded);
  }
}

TEST_F(DosProgramTest, AMapNameCannotAddADosBoxCommand) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  for (const char* name : {"-C.MAP", "EXIT.MAP", "A&B.MAP", "$(X).MAP", "`ID`.MAP", "'Q'.MAP"}) {
    WriteFile(name, "m");
  }
  RunCommand("dir *.map /w > test.zok");
  ScanListing();
  ASSERT_EQ(Maps.mapCount, 6);
  for (int i = 1; i <= 6; ++i) {
    const std::string line = "BLOOD -map " + Maps.entries[i];
    SCOPED_TRACE(line);
    StartedPrograms.clear();
    RunCommand(line);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].arguments, DosBoxVector(dir, line));
  }
}

TEST_F(DosProgramTest, ADosProgramOnPathIsMountedAsDriveD) {
  AddDosBox();
  const std::string games = dir + "/games 50%";
  fs::create_directory(games);
  WriteFile("games 50%/BLOOD.EXE", "MZ");
  setenv("PATH", (bin + ":" + games).c_str(), 1);
  RunCommand("blood -ini zok!temp.ini");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(
      StartedPrograms[0].arguments,
      (std::vector<std::string>{"dosbox", "-c", "mount -u c", "-c", "mount c \"" + dir + "\"", "-c",
                                "mount -u d", "-c", "mount d \"" + dir + "/games 50%%\"", "-c",
                                "c:", "-c", "D:\\blood -ini zok!temp.ini", "-c", "exit"}));
}

TEST_F(DosProgramTest, HostProgramsAndWrappersStillStartDirectly) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  WriteFile("arena.map", "m");
  MakeExecutable("blood", "#!/bin/sh\nexit 0\n");    // the player's wrapper wins
  MakeExecutable("bin/mapedit.bat", "#!/bin/sh\n");  // a .BAT on PATH is a host program
  RunCommand("BLOOD -map ARENA.MAP     ");
  RunCommand("mapedit ARENA.MAP");
  ASSERT_EQ(StartedPrograms.size(), 2u);
  EXPECT_EQ(StartedPrograms[0].path, "./blood");
  EXPECT_EQ(StartedPrograms[0].arguments, (std::vector<std::string>{"BLOOD", "-map", "arena.map"}));
  EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Terminal);
  EXPECT_EQ(StartedPrograms[1].path, bin + "/mapedit.bat");
  EXPECT_EQ(StartedPrograms[1].arguments, (std::vector<std::string>{"mapedit", "arena.map"}));
}

TEST_F(DosProgramTest, ADosBoxTheHostWillNotStartIsAnsweredByTheInterpreter) {
  AddDosBox();
  WriteFile("BLOOD.EXE", "MZ");
  const RefusedStarts refused;
  ClearScreen();
  fake::QueueBytes("x");
  RunCommand("blood -ini zok!temp.ini");
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].path, bin + "/dosbox");
  EXPECT_EQ(RowText(1).substr(0, 25), "Bad command or file name ");
  EXPECT_EQ(RowText(2).substr(0, 32), "Press any key to continue . . . ");
  EXPECT_EQ(Screen.row, 3);
}

TEST_F(DosProgramTest, WhatCannotRunUnderDosBoxIsSaidAndWaitsForAKey) {
  struct Case {
    std::string label;
    std::function<void()> prepare;
    std::string line;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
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
         fs::create_directory(dir + "/a\"b");
         fs::copy_file(dir + "/BLOOD.EXE", dir + "/a\"b/BLOOD.EXE");
         fs::current_path(dir + "/a\"b");
       },
       "blood -ini zok!temp.ini",
       {"DOSBox cannot mount a directory whose path holds a double quote.",
        "Move the game to a directory without one and try again."}},
      {"an MZ file DOS cannot start by its name",
       [this] {
         AddDosBox();
         Remove("BLOOD.EXE");
         WriteFile("blood", "MZ");
       },
       "blood -ini zok!temp.ini",
       {"BLOOD is a DOS program, but DOS runs only .COM, .EXE and .BAT files.",
        "Rename it to BLOOD.EXE and try again."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    setenv("DISPLAY", ":0", 1);
    fs::current_path(dir);
    fs::remove_all(bin);
    fs::create_directory(bin);
    WriteFile("BLOOD.EXE", "MZ");
    c.prepare();
    StartedPrograms.clear();
    ClearScreen();
    EXPECT_THROW(RunCommand(c.line), OutOfInput);  // it waits for a key

    ClearScreen();
    fake::QueueBytes("x");
    RunCommand(c.line);
    EXPECT_TRUE(StartedPrograms.empty());
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
      const std::string& text = c.rows[r];
      EXPECT_EQ(RowText(static_cast<int>(r) + 1), text + std::string(80 - text.size(), ' '));
    }
    const int keyRow = static_cast<int>(c.rows.size()) + 1;
    EXPECT_EQ(RowText(keyRow).substr(0, 32), "Press any key to continue . . . ");
    EXPECT_EQ(Screen.row, keyRow + 1);
    EXPECT_EQ(Screen.column, 1);
  }
}

// --- the real DOSBox --------------------------------------------------------

std::string Which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    const fs::path p = fs::path(d.empty() ? "." : d) / name;
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// Starts a program with a private HOME and SDL's dummy drivers, so that no
// display and no user configuration is involved.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& path,
            const std::string& home, const std::string& cwd) {
  std::vector<std::string> env{"HOME=" + home, "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                               "PATH=/usr/bin:/bin"};
  std::vector<char*> argv;
  std::vector<char*> envp;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const fs::path before = fs::current_path();
  fs::current_path(cwd);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  fs::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// DOSBox that never reaches its exit would hang the test; it gets 60 s.
bool Finished(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class RealDosBoxTest : public DosProgramTest {
 protected:
  void SetUp() override {
    DosProgramTest::SetUp();
    dosbox = Which("dosbox");
    nasm = Which("nasm");
    if (dosbox.empty() || nasm.empty()) {
      GTEST_SKIP() << "dosbox or nasm is not installed (scripts/deps.sh installs both)";
    }
    home = dir + "/home";
    fs::create_directory(home);
  }

  // The tail program as `name`, writing what it was given to `output`.
  void Assemble(const std::string& name, const std::string& output) const {
    const std::string source = (fs::path(__FILE__).parent_path() / "../dos/tail.asm").string();
    const pid_t pid =
        Spawn({"nasm", "-f", "bin", "-o", dir + "/" + name, "-DOUTPUT='" + output + "'", source},
              nasm, home, dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Finished(pid));
    ASSERT_TRUE(Exists(name)) << "nasm did not assemble " << source;
  }

  std::string dosbox;
  std::string nasm;
  std::string home;
};

TEST_F(RealDosBoxTest, TheDosProgramGetsTheCommandTailAsTyped) {
  Assemble("BLOOD.COM", "BLOOD.TXT");
  Assemble("MAPEDIT.COM", "MAPEDIT.TXT");
  Assemble("TAIL.COM", "BATCH.TXT");
  setenv("PATH", fs::path(dosbox).parent_path().c_str(), 1);
  struct Case {
    std::string line;
    std::string output;
    std::string tail;  // DOS drops the trailing blanks
  };
  const Case cases[] = {
      {"blood -ini zok!temp.ini", "BLOOD.TXT", " -ini zok!temp.ini"},
      {"blood -nodudes -ini ARENA.INI", "BLOOD.TXT", " -nodudes -ini ARENA.INI"},
      {"BLOOD -map ARENA.MAP       ", "BLOOD.TXT", " -map ARENA.MAP"},
      {"mapedit ARENA.MAP       ", "MAPEDIT.TXT", " ARENA.MAP"},
      {"mapedit 100%.MAP        ", "MAPEDIT.TXT", " 100%.MAP"},
      {"mapedit %PATH%.MAP", "MAPEDIT.TXT", " %PATH%.MAP"},
      {"BLOOD -map A&B.MAP -c exit", "BLOOD.TXT", " -map A&B.MAP -c exit"},
      {"tailbat -map $(X).MAP", "BATCH.TXT", " -map $(X).MAP"},
  };
  WriteFile("TAILBAT.BAT", "@TAIL %1 %2\r\n");
  fs::create_directories(home + "/.dosbox");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Remove(c.output);
    StartedPrograms.clear();
    RunCommand(c.line);
    ASSERT_EQ(StartedPrograms.size(), 1u);
    const pid_t pid = Spawn(StartedPrograms[0].arguments, StartedPrograms[0].path, home, dir);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Finished(pid)) << "DOSBox did not end";
    EXPECT_EQ(ReadFile(c.output), c.tail);

    // DOSBox wrote its default configuration on the first run; a start-up of
    // the user's own that mounts C: elsewhere must not take the game away.
    int configurations = 0;
    for (const auto& conf : fs::directory_iterator(home + "/.dosbox")) {
      std::ofstream(conf.path(), std::ios::app) << "\nmount c \"" << bin << "\"\nc:\n";
      ++configurations;
    }
    ASSERT_EQ(configurations, 1);
  }
}

std::vector<std::string> ScannedEntries() {
  ScanListing();
  std::vector<std::string> entries;
  for (int i = 1; i <= static_cast<int>(Maps.mapCount); ++i) entries.push_back(Maps.entries[i]);
  Maps = MapTable{};
  return entries;
}

TEST_F(RealDosBoxTest, DosBoxsListingAndTheBuiltInOneGiveTheSameMaps) {
  struct Case {
    std::string label;
    std::vector<std::string> files;
    std::vector<std::string> dirs;
    std::size_t maps;  // in the table from the built-in listing
  };
  auto numbered = [](int count, const char* format) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, format, i);
      names.push_back(name);
    }
    return names;
  };
  const Case cases[] = {
      {"0 maps", {"readme.txt", "map.txt", "x.ma"}, {}, 0},
      {"1 map", numbered(1, "MAP%04d.MAP"), {}, 1},
      {"3 maps", numbered(3, "MAP%04d.MAP"), {}, 3},
      {"57 maps", numbered(57, "map%04d.map"), {}, 57},
      {"80 maps", numbered(80, "Map%04d.Map"), {}, 80},
      {"170 maps", numbered(170, "M%03d.MAP"), {}, 170},
      {"lower and mixed case", {"zoo.MAP", "arena.map", "Castle.Map", "B.MAP", "e1m1.mAp"}, {}, 5},
      {"long names",
       {"averylongname.map", "my map.map", ".hidden.map", "x.mapx", "ok.map", "tilde~1.map"},
       {},
       1},
      {"a case clash", {"Dup.map", "DUP.MAP", "dup.MAP", "other.map"}, {}, 2},
      {"directories and names DOS cannot open",
       {"a+b.map", "a;b.map", "x,y.map", "ab[1].map", "p=q.map", "p%q.map", "$(X).MAP", "`id`.map",
        "ok.map"},
       {"DIR.MAP", "z.map"},
       4},
  };
  std::vector<pid_t> running;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const std::string game = dir + "/game" + std::to_string(k);
    fs::create_directory(game);
    for (const std::string& f : cases[k].files) std::ofstream(game + "/" + f) << "0123456789";
    for (const std::string& d : cases[k].dirs) fs::create_directory(game + "/" + d);
    running.push_back(Spawn({"dosbox", "-c", "mount c \"" + game + "\"", "-c", "c:", "-c",
                             "dir *.map /w > test.zok", "-c", "exit"},
                            dosbox, home + std::to_string(k), game));
  }
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.label);
    ASSERT_GT(running[k], 0);
    ASSERT_TRUE(Finished(running[k])) << "DOSBox did not end";
    fs::current_path(dir + "/game" + std::to_string(k));
    ASSERT_TRUE(fs::exists("TEST.ZOK"));
    std::vector<std::string> listed;
    for (const std::string& e : ScannedEntries()) {
      // DOSBox lists directories as "[NAME]" and shows names with characters
      // that DOS forbids; the built-in listing leaves both out.
      if (e.front() == '[' || e.find_first_of("+,;=[]") != std::string::npos) continue;
      listed.push_back(e);
    }
    fs::remove("TEST.ZOK");
    RunCommand("dir *.map /w > test.zok");
    const std::vector<std::string> builtIn = ScannedEntries();
    EXPECT_EQ(builtIn.size(), c.maps);
    EXPECT_EQ(builtIn, listed);
  }
}

}  // namespace
