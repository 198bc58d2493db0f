// The games as the keys start them: a port named in the settings or found on
// PATH gets its own command line in the game folder, a port's fatal error in
// its log reaches the screen, and DOS is never handed a name it cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "actions/Actions.h"
#include "actions/GameStart.h"
#include "browser/BrowserState.h"
#include "console/terminal/TextScreen.h"
#include "host/Settings.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

class GameStartTest : public GameDirectoryTest {
 protected:
  // An executable stand-in of that name in the game folder.
  std::string AddProgram(const std::string& name, const std::string& bytes = "#!/bin/sh\n") {
    WriteFile(name, bytes);
    fs::permissions(fs::path(dir) / name, fs::perms::owner_all, fs::perm_options::add);
    return dir + "/" + name;
  }
  void Choose(Game game, const std::string& program) {
    CurrentSettings.game = game;
    CurrentSettings.program = program;
    CurrentSettings.source = "the settings file";
  }
  // The screen's rows that hold text, from row 1.
  std::vector<std::string> ShownLines() const {
    std::vector<std::string> lines;
    for (int r = 1; r <= 25; ++r) {
      std::string row = RowText(r);
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) lines.push_back(row);
    }
    return lines;
  }
  bool Shows(const std::string& text) const {
    for (const std::string& line : ShownLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(GameStartTest, EachPortGetsItsCommandLineForEachKey) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    Game game;
    std::string key;
    Words arguments;
  };
  const std::vector<Case> cases = {
      {Game::NBlood, "p", {"nblood", "-ini=zok!temp.ini"}},
      {Game::NBlood, "m", {"nblood", "-ini=zok!temp.ini", "-nodudes"}},
      {Game::NBlood, "\\", {"nblood", "-map=MAP0001.MAP", "-s", "2"}},
      {Game::NotBlood, "M", {"notblood", "-ini=zok!temp.ini", "-nodudes"}},
      {Game::Raze,
       "P",
       {"raze", "-iwad", "BLOOD.RFF", "-file", "", "-ini", "zok!temp.ini", "+logfile", "LOG"}},
      {Game::Raze,
       "|",
       {"raze", "-iwad", "BLOOD.RFF", "-file", "", "-map", "MAP0001.MAP", "+logfile", "LOG"}},
  };
  for (const Case& c : cases) {
    const std::string name(FactsOf(c.game).program);
    SCOPED_TRACE(name + " " + c.key);
    StartOver();
    AddMaps(1);
    const std::string port = AddProgram(name + "-port");
    Choose(c.game, port);
    fake::idleLimit = 50;
    fake::QueueTyped(c.key);

    EXPECT_EQ(Run(), -1);

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_EQ(StartedPrograms[0].path, port);
    Words expected = c.arguments;
    for (std::string& a : expected) {
      if (a.empty()) a = fs::current_path().string();  // the game folder, absolute
      if (a == "LOG") a = stateHome + "/gravelantern/raze.log";
    }
    EXPECT_EQ(StartedPrograms[0].arguments, expected);
    EXPECT_EQ(StartedPrograms[0].output, ProgramOutput::Kept);
    // A normal run returns to the page at once.
    EXPECT_EQ(RowText(1).substr(0, 19), "  GRAVELANTERN v1.0");
  }
}

// A pack of three maps, the second named with its sub-folder; Enter on it.
const std::string ZombieDays =
    "[Episode1]\r\nTitle=Zombie Days\r\nMap1=E1M1ZD1\r\nMap2=PACK\\E1M1ZDF\r\nMap3=E1M1ZD3\r\n"
    "[E1M1ZD1]\r\n[PACK\\E1M1ZDF]\r\nTitle=Field of Bones\r\n[E1M1ZD3]\r\nSong=zd3\r\n";

// Enter plays the map inside its episode on every game: NotBlood and Raze by
// their flags with the pack's own file; NBlood and a "blood" wrapper, which
// have none, with an episode file of the program's own from the map on.
TEST_F(GameStartTest, EnterPlaysTheMapInsideItsEpisodeOnEveryGame) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    Game game;
    Words arguments;
    bool generated;  // zok!temp.ini from the map on
  };
  const std::vector<Case> cases = {
      {Game::NotBlood, {"notblood", "-ini=ZDAYS.INI", "-level", "1", "2"}, false},
      {Game::Raze,
       {"raze", "-iwad", "BLOOD.RFF", "-file", "", "-ini", "ZDAYS.INI", "-map", "PACK\\E1M1ZDF",
        "+logfile", "LOG"},
       false},
      {Game::NBlood, {"nblood", "-ini=zok!temp.ini"}, true},
      {Game::Blood, {"blood", "-ini", "zok!temp.ini"}, true},
  };
  for (const Case& c : cases) {
    const std::string name(FactsOf(c.game).program);
    SCOPED_TRACE(name);
    StartOver();
    fs::create_directory("PACK");
    for (const char* map : {"E1M1ZD1.MAP", "PACK/E1M1ZDF.MAP", "E1M1ZD3.MAP"}) WriteFile(map, "x");
    WriteFile("ZDAYS.INI", ZombieDays);
    // "blood" is found in the game folder when nothing is set.
    const std::string program = AddProgram(name);
    if (c.game != Game::Blood) Choose(c.game, program);
    const std::vector<EpisodeEntry> places =
        EpisodesListing(ZombieDays, "ZDAYS.INI", "PACK/E1M1ZDF.MAP");
    ASSERT_EQ(places.size(), 1u);

    PlayEpisode(places[0]);

    ASSERT_EQ(StartedPrograms.size(), 1u);
    EXPECT_TRUE(fs::equivalent(StartedPrograms[0].path, program));
    Words expected = c.arguments;
    for (std::string& a : expected) {
      if (a.empty()) a = fs::current_path().string();
      if (a == "LOG") a = stateHome + "/gravelantern/raze.log";
    }
    EXPECT_EQ(StartedPrograms[0].arguments, expected);
    EXPECT_EQ(Exists("zok!temp.ini"), c.generated);
    if (c.generated) {
      EXPECT_NE(ReadFile("zok!temp.ini")
                    .find("[EPISODE1]\r\nTitle = Zombie Days\r\n"
                          "Map1 = PACK\\E1M1ZDF\r\nMap2 = E1M1ZD3\r\n"),
                std::string::npos);
    }
    EXPECT_EQ(ReadFile("position.zok").substr(0, 9), "0\r\n0\r\n0\r\n");
  }
}

TEST_F(GameStartTest, WithNothingSetTheFirstPortOnPathIsFound) {
  REQUIRE_POSIX_HOST("stand-in programs on a PATH split at colons");
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  fs::create_directory(fs::path(dir) / "bin");
  AddProgram("bin/raze");
  AddProgram("bin/notblood");
  setenv("PATH", (dir + "/bin").c_str(), 1);
  AddMaps(1);
  QuickPlayMap("MAP0001.MAP");
  // No blood and no nblood: notblood comes before raze.
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].path, dir + "/bin/notblood");
  setenv("PATH", saved.c_str(), 1);
}

// "game = blood" with "program = ..." (or --game blood=...) names the wrapper
// that P and \ start, by its path or by a name looked for as "blood" is, and
// an interpreter named by COMSPEC, which would run "blood", is passed by; no
// program called "blood" stands anywhere here.
TEST_F(GameStartTest, TheWrapperTheSettingsNameIsTheOneStarted) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  struct Case {
    std::string named;
    bool interpreter;
  };
  for (const Case& c : {Case{"", false}, Case{"my-wrapper", false}, Case{"", true}}) {
    StartOver();
    const std::string wrapper = AddProgram("my-wrapper");
    const std::string named = c.named.empty() ? wrapper : c.named;
    SCOPED_TRACE(named + (c.interpreter ? " with COMSPEC" : ""));
    if (c.interpreter) AddInterpreter();
    AddMaps(1);
    Choose(Game::Blood, named);
    fake::QueueTyped("xx");  // for the pauses of a program not found
    QuickPlayMap("MAP0001.MAP");
    PlayMap("MAP0001.MAP", PlayVariant::WithoutMonsters);
    ASSERT_EQ(StartedPrograms.size(), 2u);
    EXPECT_TRUE(fs::equivalent(StartedPrograms[0].path, wrapper));
    EXPECT_EQ(StartedPrograms[0].arguments, (Words{"BLOOD", "-map", "MAP0001.MAP"}));
    EXPECT_TRUE(fs::equivalent(StartedPrograms[1].path, wrapper));
    EXPECT_EQ(StartedPrograms[1].arguments, (Words{"blood", "-nodudes", "-ini", "zok!temp.ini"}));
  }
  // One that is not there is said so, though a "blood" stands in the folder.
  StartOver();
  AddProgram("blood");
  AddMaps(1);
  Choose(Game::Blood, dir + "/no-such-wrapper");
  fake::QueueTyped("x");
  QuickPlayMap("MAP0001.MAP");
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_TRUE(Shows("Blood: " + dir + "/no-such-wrapper is not found"));
}

// A Windows player writes the port's file name, suffix and all; the lookup
// adds none to it. Elsewhere it is a name like any other.
TEST_F(GameStartTest, APortNamedByItsFileNameIsFound) {
  const char* old = std::getenv("PATH");
  const std::string saved = old ? old : "";
  setenv("PATH", dir.c_str(), 1);
  const std::string port = AddProgram("nblood.exe");
  AddMaps(1);
  Choose(Game::NBlood, "nblood.exe");
  fake::QueueTyped("x");  // for the pause of a port not found
  QuickPlayMap("MAP0001.MAP");
  setenv("PATH", saved.c_str(), 1);
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_TRUE(fs::equivalent(StartedPrograms[0].path, port));
}

TEST_F(GameStartTest, APortsFatalErrorInItsLogIsShownWithItsStatusZero) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  const std::string error = "Section [MAP0001.MAP] expected in zok!temp.ini";
  struct Case {
    std::string what;
    std::string before;  // the log before the run, "" for none
    std::string after;   // the log the run leaves
    bool shown;
  };
  const std::vector<Case> cases = {
      {"a new log", "", "NBlood 1.01\n\x1b[31m" + error + "\x07\r\nShutting down\n", true},
      {"written anew over an older one", "Section [OLD] expected in OLD.INI\n",
       "NBlood 1.01\n" + error + "\n", true},
      {"the same lines written again", error + "\n", error + "\n", true},
      {"added to an older one", "Section [OLD] expected in OLD.INI\n",
       "Section [OLD] expected in OLD.INI\n" + error + "\n", true},
      {"an older error, untouched by this run", error + "\n", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartOver();
    AddMaps(1);
    Choose(Game::NBlood, AddProgram("nblood"));
    if (!c.before.empty()) {
      // Written an hour ago, so the run's log is told apart by its time too.
      WriteFile("nblood.log", c.before);
      const fs::path log = fs::path(dir) / "nblood.log";
      fs::last_write_time(log, fs::last_write_time(log) - std::chrono::hours(1));
    }
    WhileProgramRuns = [&](const StartedProgram&) {
      if (c.after.empty()) return;
      Remove("nblood.log");
      WriteFile("nblood.log", c.after);
    };
    fake::idleLimit = 50;
    fake::QueueTyped("p");
    fake::QueueIdle(1);

    EXPECT_EQ(Run(), -1);

    EXPECT_EQ(Shows("NBlood stopped on an error."), c.shown);
    EXPECT_EQ(Shows("Its log, nblood.log:"), c.shown);
    EXPECT_EQ(Shows(error), c.shown);
    EXPECT_FALSE(Shows("OLD.INI"));
    EXPECT_FALSE(Shows("Shutting down"));
    EXPECT_EQ(Shows("Press any key to continue . . ."), c.shown);
  }
}

TEST_F(GameStartTest, APortOrEditorThatIsNotFoundSaysWhereToNameIt) {
  AddMaps(1);
  Choose(Game::Raze, dir + "/no-such-raze");
  fake::idleLimit = 50;
  fake::QueueTyped("p");
  fake::QueueIdle(1);
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_TRUE(Shows("Raze: " + dir + "/no-such-raze is not found"));
  EXPECT_TRUE(Shows("program = PATH"));
  // The editor's path goes under its own key: "program" would change the game.
  ResetTextScreen();
  CurrentSettings.editor = dir + "/no-such-editor";
  fake::QueueTyped("x");
  EditMapFile("MAP0001.MAP");
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_TRUE(Shows("The editor: " + dir + "/no-such-editor is not found"));
  EXPECT_TRUE(Shows("editor = PATH"));
  EXPECT_FALSE(Shows("program = PATH"));
}

TEST_F(GameStartTest, TheEditorTheSettingsNameGetsTheMapsRealName) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  WriteFile("Haunted Castle.map", "x");
  CurrentSettings.editor = AddProgram("mapster32");
  EditMapFile("Haunted Castle.map");
  WriteFile("-dash.map", "x");
  EditMapFile("-dash.map");
  ASSERT_EQ(StartedPrograms.size(), 2u);
  EXPECT_EQ(StartedPrograms[0].arguments, (Words{"mapster32", "Haunted Castle.map"}));
  EXPECT_EQ(StartedPrograms[1].arguments, (Words{"mapster32", "./-dash.map"}));
}

// BLOOD.EXE is a DOS program; the check comes before DOSBox is looked for.
TEST_F(GameStartTest, DosIsNeverHandedANameItCannotOpen) {
  WriteFile("BLOOD.EXE", "MZ" + std::string(62, '\0'));
  for (const std::string name : {"Haunted Castle.map", "verylongname.map", "Arena.map"}) {
    SCOPED_TRACE(name);
    WriteFile(name, "x");
    if (name == "Arena.map") {
      WriteFile("ARENA.MAP", "x");
      // Only a host that keeps case apart has twins.
      if (!Exists("Arena.map") ||
          fs::equivalent(fs::path(dir) / "Arena.map", fs::path(dir) / "ARENA.MAP")) {
        continue;
      }
    }
    ResetTextScreen();
    fake::QueueTyped("x");
    QuickPlayMap(name);
    EXPECT_TRUE(StartedPrograms.empty());
    EXPECT_TRUE(Shows("BLOOD.EXE is a DOS program, and DOS cannot open \"" + name + "\":"));
    EXPECT_TRUE(Shows("Rename the file to such a name and try again."));
  }
}

TEST_F(GameStartTest, AReadOnlyFolderHandsAPortTheEpisodeFileOfTheStateFolder) {
  REQUIRE_POSIX_HOST("stand-in programs that are executable files without an extension");
  AddMaps(1);
  Choose(Game::NBlood, AddProgram("nblood"));
  EnterMaps(std::vector<std::string>{"MAP0001.MAP"});
  Maps.readOnly = true;  // as the start-up finds a folder it may not write
  std::set<std::string> before;
  for (const auto& e : fs::directory_iterator(dir)) before.insert(e.path().filename().string());

  PlayMap("MAP0001.MAP", PlayVariant::WithoutMonsters);

  const std::string episode = StateFolder() + "/zok!temp.ini";
  ASSERT_EQ(StartedPrograms.size(), 1u);
  EXPECT_EQ(StartedPrograms[0].arguments, (Words{"nblood", "-ini=" + episode, "-nodudes"}));
  EXPECT_TRUE(fs::exists(episode));
  EXPECT_TRUE(Shows("The game folder is read-only: the episode file is written here instead:"));
  EXPECT_TRUE(Shows("  " + episode));
  std::set<std::string> after;
  for (const auto& e : fs::directory_iterator(dir)) after.insert(e.path().filename().string());
  EXPECT_EQ(after, before);
}

TEST_F(GameStartTest, AReadOnlyFolderGivesTheDosGameAPlainMessage) {
  WriteFile("BLOOD.EXE", "MZ" + std::string(62, '\0'));
  AddMaps(1);
  EnterMaps(std::vector<std::string>{"MAP0001.MAP"});
  Maps.readOnly = true;
  fake::QueueTyped("x");
  PlayMap("MAP0001.MAP", PlayVariant::WithDifficulty);
  EXPECT_TRUE(StartedPrograms.empty());
  EXPECT_TRUE(
      Shows("BLOOD.EXE is a DOS program: it sees the game folder only, and the episode file"));
  EXPECT_FALSE(Exists("zok!temp.ini"));
  EXPECT_FALSE(Exists("zok!temp.bat"));
}

}  // namespace

}  // namespace gl
