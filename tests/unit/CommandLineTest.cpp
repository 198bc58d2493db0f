// The arguments: none runs the browser, --help and --version answer on
// standard output with status 0, anything else is the usage and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CommandLine.h"

namespace gl {

namespace {

// The usage: the lines of the help up to its first empty one.
std::string Usage() {
  const std::string help = AnswerCommandLine({"--help"}).out;
  return help.substr(0, help.find("\n\n") + 1);
}

TEST(CommandLineTest, NoArgumentsRunsTheBrowser) {
  const CommandLineAnswer answer = AnswerCommandLine({});
  EXPECT_TRUE(answer.run);
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "");
}

TEST(CommandLineTest, HelpNamesWhatItDoesTheKeysAndTheFiles) {
  const CommandLineAnswer answer = AnswerCommandLine({"--help"});
  EXPECT_FALSE(answer.run);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.err, "");
  for (const char* word :
       {"usage: gravelantern", "*.MAP", "game directory", "Esc", "Ctrl+Z", "Del", "F1", "  /  ",
        "test.zok", "position.zok", "zok!temp.ini", "!maplist.txt", "--version", "F3", "Enter"}) {
    EXPECT_NE(answer.out.find(word), std::string::npos) << word;
  }
  for (std::size_t p = 0, next; p < answer.out.size(); p = next + 1) {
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
  const std::vector<std::vector<std::string_view>> wrong = {
      {"-h"}, {"--help", "x"}, {"--version", "--help"}, {"ARENA.MAP"}, {""}, {"--HELP"}, {"-"}};
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments.empty() ? "" : std::string(arguments[0]));
    const CommandLineAnswer answer = AnswerCommandLine(arguments);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(answer.err, Usage());
  }
}

// Every option that the help explains has its place in the usage.
TEST(CommandLineTest, TheUsageNamesEveryOptionOfTheHelp) {
  const std::string help = AnswerCommandLine({"--help"}).out;
  const std::string usage = Usage();
  EXPECT_EQ(usage.rfind("usage: gravelantern\n", 0), 0u);
  int options = 0;
  for (std::size_t p = help.find("\n  --"); p != std::string::npos;
       p = help.find("\n  --", p + 1)) {
    const std::size_t start = p + 3;
    const std::string line = help.substr(start, help.find('\n', start) - start);
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      const std::string option = line.substr(at, line.find_first_of(" ]", at) - at);
      SCOPED_TRACE(option);
      ++options;
      EXPECT_NE(usage.find(option), std::string::npos);
    }
  }
  EXPECT_GE(options, 5);  // --help, --version, --info, --preview, --size
}

}  // namespace

}  // namespace gl
