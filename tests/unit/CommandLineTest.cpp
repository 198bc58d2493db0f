// The arguments: none runs the browser, --help and --version answer on
// standard output with status 0, anything else is one usage line and 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/CommandLine.h"

namespace gl {

namespace {

// Counts line ends, so a last line without its "\n" is not counted. The usage test relies on this:
// a count of 1 means one finished line.
std::size_t Lines(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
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
  // The blanks around "/" keep a slash inside a word or a path from passing for the key's own
  // entry.
  for (const char* word :
       {"usage: gravelantern", "*.MAP", "game directory", "Esc", "Ctrl+Z", "Del", "F1", "  /  ",
        "test.zok", "position.zok", "zok!temp.ini", "!maplist.txt", "--version", "F3", "Enter"}) {
    EXPECT_NE(answer.out.find(word), std::string::npos) << word;
  }
  // Steps from line to line: `next` is the "\n" that ends the line starting at `p`, and `next - p`
  // is the width without it. A line of exactly 80 characters still passes.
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

TEST(CommandLineTest, AnythingElseIsOneUsageLineOnStandardErrorAndStatus2) {
  // A known option fails too when a second argument follows it or its case differs. An empty
  // argument is still an argument, so {""} must not run the browser as {} does.
  const std::vector<std::vector<std::string_view>> wrong = {
      {"-h"}, {"--help", "x"}, {"--version", "--help"}, {"ARENA.MAP"}, {""}, {"--HELP"}, {"-"}};
  for (const auto& arguments : wrong) {
    SCOPED_TRACE(arguments.empty() ? "" : std::string(arguments[0]));
    const CommandLineAnswer answer = AnswerCommandLine(arguments);
    EXPECT_FALSE(answer.run);
    EXPECT_EQ(answer.status, 2);
    EXPECT_EQ(answer.out, "");
    EXPECT_EQ(Lines(answer.err), 1u);
    // A reverse search from position 0 can match only at the very start, so this tests how the
    // line begins.
    EXPECT_EQ(answer.err.rfind("usage: gravelantern", 0), 0u);
  }
}

}  // namespace

}  // namespace gl
