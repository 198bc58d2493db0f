// The terminal type check: compiled terminfo entries of both number formats
// built here, and the decision for TERM unset, dumb, unknown and described.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "console/terminal/TerminalType.h"

namespace gl {

namespace {

void Short(std::string& out, int v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// An entry with `colours` (-1: absent) and cup present or not, followed by a
// few other strings, as tic writes it.
std::string Entry(int colours, bool cup, bool wide = false, int numberCount = 15) {
  const std::string names = "test|a test terminal";
  std::string out;
  Short(out, wide ? 01036 : 0432);
  Short(out, static_cast<int>(names.size() + 1));
  Short(out, 3);  // booleans
  Short(out, numberCount);
  Short(out, 12);  // strings
  Short(out, 8);   // string table
  out += names;
  out += '\0';
  out += std::string(3, '\1');
  if (out.size() % 2) out += '\0';
  for (int k = 0; k < numberCount; ++k) {
    const int v = k == 13 ? colours : (k == 0 ? 80 : -1);
    Short(out, v);
    if (wide) Short(out, v < 0 ? 0xFFFF : 0);
  }
  for (int k = 0; k < 12; ++k) Short(out, k == 10 ? (cup ? 0 : -1) : -1);
  out += std::string("\x1b[%p1%dH\0\0", 10);
  return out;
}

TEST(TerminalTypeTest, ReadsColoursAndCursorAddressingInBothFormats) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "32-bit numbers" : "16-bit numbers");
    const auto colour = ReadTerminfo(Entry(256, true, wide));
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->cursorAddressing);
    EXPECT_EQ(colour->colours, 256);
    const auto mono = ReadTerminfo(Entry(-1, false, wide));
    ASSERT_TRUE(mono);
    EXPECT_FALSE(mono->cursorAddressing);
    EXPECT_EQ(mono->colours, -1);
  }
  // Fewer numbers than the colours' place: the terminal has none.
  EXPECT_EQ(ReadTerminfo(Entry(8, true, false, 5))->colours, -1);
}

TEST(TerminalTypeTest, BytesThatAreNoEntryAreNotRead) {
  EXPECT_FALSE(ReadTerminfo(""));
  EXPECT_FALSE(ReadTerminfo("#!/bin/sh\necho not a terminfo entry\n"));
  const std::string entry = Entry(8, true);
  EXPECT_FALSE(ReadTerminfo(entry.substr(0, 40)));  // cut short
}

// Which terminals the browser refuses, and which take the colour codes of
// the plan on the command line.
TEST(TerminalTypeTest, WhichTerminalsAreRefusedAndWhichShowColours) {
  struct Case {
    const char* term;
    std::optional<std::string> entry;
    bool refused;
    bool colours;
  };
  const Case cases[] = {
      {nullptr, std::nullopt, true, false},
      {"", std::nullopt, true, false},
      {"dumb", std::nullopt, true, false},
      {"unknown-here", std::nullopt, false, true},   // taken as ANSI
      {"odd", std::string("garbage"), false, true},  // an entry that cannot be read: the same
      {"colour", Entry(8, true), false, true},
      {"mono", Entry(-1, true), true, false},
      {"four", Entry(4, true), true, false},
      {"nocup", Entry(256, false), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "(unset)");
    const std::string why = TerminalTypeRefusal(c.term, c.entry);
    EXPECT_EQ(!why.empty(), c.refused) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_EQ(TerminalShowsColours(c.term, c.entry), c.colours);
  }
}

// The entries of this machine, where it has them.
TEST(TerminalTypeTest, TheSystemsOwnEntries) {
  struct Case {
    const char* path;
    bool refused;
  };
  for (const Case& c :
       {Case{"/usr/share/terminfo/x/xterm-256color", false},
        Case{"/usr/share/terminfo/l/linux", false}, Case{"/usr/share/terminfo/d/dumb", true},
        Case{"/usr/share/terminfo/v/vt100", true}}) {
    std::ifstream file(c.path, std::ios::binary);
    if (!file) continue;
    std::stringstream bytes;
    bytes << file.rdbuf();
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(ReadTerminfo(bytes.str()));
    EXPECT_EQ(!TerminalTypeRefusal("entry", bytes.str()).empty(), c.refused);
    EXPECT_EQ(TerminalShowsColours("entry", bytes.str()), !c.refused);
  }
}

}  // namespace

}  // namespace gl
