// Where the plan's braille is drawn: by the terminal's name and by a Windows
// console's font.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/terminal/BrailleGlyphs.h"

namespace gl {

namespace {

// Two tables of literal cases pin down which names count as drawing braille: a terminal's name is
// refused as "linux" or "linux" with a dash after it, so "linuxish" still passes, and an unset
// name passes too.
TEST(BrailleGlyphsTest, NotOnTheLinuxConsoleWhoseFontsLackThem) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"linux", false}, {"linux-16color", false}, {"linux-m", false}, {"xterm-256color", true},
      {"screen", true}, {"tmux-256color", true},  {"linuxish", true}, {"", true},
      {nullptr, true},
  };
  for (const auto& [term, shows] : cases) {
    EXPECT_EQ(TerminalShowsBraille(term), shows) << (term ? term : "(unset)");
  }
}

// A font is taken by its exact, case-sensitive family name, so "cascadia mono" and a bare
// "Cascadia" are refused like an unknown font.
TEST(BrailleGlyphsTest, OnAWindowsConsoleOnlyWithAFontKnownToHaveThem) {
  const std::vector<std::pair<std::wstring, bool>> cases = {
      {L"Cascadia Mono", true},
      {L"Cascadia Code PL", true},
      {L"DejaVu Sans Mono", true},
      {L"Consolas", false},
      {L"Lucida Console", false},
      {L"Terminal", false},
      {L"", false},
      {L"cascadia mono", false},
      {L"Cascadia", false},
  };
  for (const auto& [face, shows] : cases) {
    EXPECT_EQ(ConsoleFontShowsBraille(face), shows) << std::string(face.begin(), face.end());
  }
}

}  // namespace

}  // namespace gl
