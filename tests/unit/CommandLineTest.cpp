// The arguments: none runs the browser, --help and --version answer on
// standard output with status 0, anything else is the usage and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CommandLine.h"

namespace gl {

namespace {

Settings NoSettingsFile(std::string&) { return {}; }

// The usage: the lines of the help up to its first empty one.
std::string Usage() {
  const std::string help = AnswerCommandLine({"--help"}, NoSettingsFile).out;
  // The + 1 keeps the line end of the last usage line and drops the empty line after it. A help
  // without an empty line would give npos + 1, which is 0, and so an empty usage.
  return help.substr(0, help.find("\n\n") + 1);
}

TEST(CommandLineTest, NoArgumentsRunsTheBrowser) {
  const CommandLineAnswer answer = AnswerCommandLine({}, NoSettingsFile);
  EXPECT_TRUE(answer.run);
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLineTest, HelpNamesWhatItDoesTheKeysAndTheFiles) {
  const CommandLineAnswer answer = AnswerCommandLine({"--help"}, NoSettingsFile);
  EXPECT_FALSE(answer.run);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  for (const char* word :
       {"usage: gravelantern", "*.MAP", "game directory", "Esc", "Ctrl+Z", "Del", "F1", "  /  ",
        "test.zok", "position.zok", "zok!temp.ini", "!maplist.txt", "--version", "F3", "Enter"}) {
    EXPECT_NE(answer.out.find(word), std::string::npos) << word;
  }
  for (std::size_t p = 0, next; p < answer.out.size(); p = next + 1) {
    // The difference next - p is the line's length without its line end, so a line of exactly 80
    // characters passes.
    next = answer.out.find('\n', p);
    EXPECT_LE(next - p, 80u) << "a line wider than the terminal";
  }
}

TEST(CommandLineTest, VersionIsOneLine) {
  const CommandLineAnswer answer = AnswerCommandLine({"--version"});
  EXPECT_FALSE(answer.run);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.out, "GRAVELANTERN 1.0\n");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLineTest, AnythingElseIsTheUsageOnStandardErrorAndStatus2) {
  // Options are matched whole and in their exact case, a good option with a second argument is
  // still wrong, and an empty argument is not the same as none.
  const std::vector<std::vector<std::string_view>> wrong = {
      {"-h"}, {"--help", "x"}, {"--version", "--help"}, {"ARENA.MAP"}, {""}, {"--HELP"}, {"-"}};
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments.empty() ? "" : std::string(arguments[0]));
    const CommandLineAnswer answer = AnswerCommandLine(arguments);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    // The usage stands alone here, whereas a wrong --game puts a line with its reason above it.
    EXPECT_EQ(answer.err, Usage());
  }
}

// Every option that the help explains has its place in the usage.
TEST(CommandLineTest, TheUsageNamesEveryOptionOfTheHelp) {
  const std::string help = AnswerCommandLine({"--help"}, NoSettingsFile).out;
  const std::string usage = Usage();
  // A search backwards from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(usage.rfind("usage: gravelantern [--game NAME[=PATH]]\n", 0), 0u);
  int options = 0;
  // An explained option starts its line with two blanks and "--". Adding 3 to p steps over the
  // line end and both blanks, and the inner loop then takes further options named on the same
  // line.
  for (std::size_t p = help.find("\n  --"); p != std::string::npos;
       p = help.find("\n  --", p + 1)) {
    const std::size_t start = p + 3;
    const std::string line = help.substr(start, help.find('\n', start) - start);
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      // The option ends at a blank or a "]". When neither follows, the count runs past the end of
      // the line and substr stops there.
      const std::string option = line.substr(at, line.find_first_of(" ]", at) - at);
      SCOPED_TRACE(option);
      ++options;
      EXPECT_NE(usage.find(option), std::string::npos);
    }
  }
  // Without this floor the test would pass on a help whose layout no longer matches the search.
  // Mentions are counted, so an option named twice counts twice.
  EXPECT_GE(options, 6);  // --game, --help, --version, --info, --preview, --size
}

// The settings file as a loader hands it over, without the player's own.
Settings FileSettings(std::string&) {
  // Filled in so that a field lost on the way shows up; program stays empty, which the case
  // without arguments expects back.
  Settings s;
  s.game = Game::Raze;
  s.editor = "mapster32";
  s.arguments = {"-nosetup"};
  s.source = "the file";
  return s;
}

// The filled error string is what marks the failure: NoSettingsFile returns the same empty
// settings and the browser still runs.
Settings WrongSettings(std::string& error) {
  error = "/home/p/.config/gravelantern/gravelantern.ini, line 2: unknown key \"x\"";
  return {};
}

TEST(CommandLineTest, GameChoosesTheGameForOneRunOverTheSettingsFile) {
  struct Case {
    std::vector<std::string_view> arguments;
    Game game;
    std::string program;
    std::string source;
  };
  // The game may be its own argument or follow "=", and a path after the name's "=" is kept as
  // typed. The last case picks the file's own game again, so there the path and the source show
  // that the option won.
  const std::vector<Case> cases = {
      {{}, Game::Raze, "", "the file"},
      {{"--game", "nblood"}, Game::NBlood, "", "--game"},
      {{"--game=notblood"}, Game::NotBlood, "", "--game"},
      {{"--game", "dos=/games/blood/BLOOD.EXE"}, Game::Dos, "/games/blood/BLOOD.EXE", "--game"},
      {{"--game", "raze=C:\\Ports\\raze.exe"}, Game::Raze, "C:\\Ports\\raze.exe", "--game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no arguments" : std::string(c.arguments.back()));
    const CommandLineAnswer answer = AnswerCommandLine(c.arguments, FileSettings);
    EXPECT_TRUE(answer.run);
    EXPECT_EQ(answer.err, "");
    EXPECT_EQ(answer.settings.game, c.game);
    EXPECT_EQ(answer.settings.program, c.program);
    EXPECT_EQ(answer.settings.source, c.source);
    // The rest of the file stays.
    EXPECT_EQ(answer.settings.editor, "mapster32");
    EXPECT_EQ(answer.settings.arguments, std::vector<std::string>{"-nosetup"});
  }
}

// A wrong --game is a wrong use: what was wrong, then the usage. A wrong
// settings file is no wrong use: its line alone.
TEST(CommandLineTest, AWrongGameOrSettingsFileSaysWhatWasWrongWithStatus2) {
  struct Case {
    std::vector<std::string_view> arguments;
    SettingsLoader load;
    std::string err;
  };
  const std::string settings =
      "gravelantern: /home/p/.config/gravelantern/gravelantern.ini, line 2: unknown key \"x\"\n";
  // Two --game options are refused even when one is written with a blank and the other with "=".
  // The loader's text gets the program's name in front and a line end behind it. --help fails on a
  // wrong file as well, since it tells which game the settings choose.
  const std::vector<Case> cases = {
      {{"--game"},
       NoSettingsFile,
       "gravelantern: --game needs a game: dos, nblood, notblood, raze, blood\n" + Usage()},
      {{"--game", "eduke32"},
       NoSettingsFile,
       "gravelantern: --game: unknown game \"eduke32\" (games: dos, nblood, notblood, raze, "
       "blood)\n" +
           Usage()},
      {{"--game", "nblood="},
       NoSettingsFile,
       "gravelantern: --game nblood=: the program's path is missing\n" + Usage()},
      {{"--game", "nblood", "--game=raze"},
       NoSettingsFile,
       "gravelantern: --game is given twice\n" + Usage()},
      {{}, WrongSettings, settings},
      {{"--help"}, WrongSettings, settings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CommandLineAnswer answer = AnswerCommandLine(c.arguments, c.load);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, c.err);
  }
  // The map commands need no settings: a wrong file does not stop them.
  EXPECT_EQ(AnswerCommandLine({"--version"}, WrongSettings).status, 0);
}

// A program path that does not exist is no wrong use: the help still answers with status 0 and
// says that the path is not found.
TEST(CommandLineTest, HelpSaysWhichGamePStartsAndHowToChooseAnother) {
  const CommandLineAnswer answer =
      AnswerCommandLine({"--game", "nblood=/nowhere/nblood", "--help"}, NoSettingsFile);
  EXPECT_EQ(answer.status, 0);
  // The lines are wrapped at 80 columns, their follow-ups indented.
  std::string flat;
  // Line ends become blanks and runs of blanks shrink to one, so a phrase is found wherever it was
  // wrapped: "a,", a line end and three blanks before "b" become "a, b". The loop changes its own
  // copy of the character, and the test for empty keeps back() off an empty string.
  for (char c : answer.out) {
    if (c == '\n') c = ' ';
    if (c != ' ' || flat.empty() || flat.back() != ' ') flat += c;
  }
  for (const char* words : {"P, M and \\ start NBlood (/nowhere/nblood, which is not found), as "
                            "--game chooses.",
                            "game = dos, nblood, notblood, raze or blood", "--game NAME=PATH"}) {
    EXPECT_NE(flat.find(words), std::string::npos) << words;
  }
}

}  // namespace

}  // namespace gl
