// The ASCII helpers: only a to z change case, and the extension test looks
// at the end of the name alone.
#include "console/AsciiText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl {

namespace {

TEST(AsciiTextTest, UpperCaseChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(UpperCase("map01.Map"), "MAP01.MAP");
  // Both ends of the letter range are probed: "z" changes, while "`", "{", "@" and "[" next to the
  // ranges stay. The bytes 82 and E4 hex lie above ASCII and must pass as they are.
  EXPECT_EQ(UpperCase("z{}~`@[\x82\xe4"), "Z{}~`@[\x82\xe4");
  EXPECT_EQ(UpperCase(""), "");
}

TEST(AsciiTextTest, HasExtensionMatchesTheEndInAnyCase) {
  struct Case {
    std::string name;
    bool exe;
  };
  // "exe" and "dosbox_exe" show that the dot is part of the match, and "" that a name shorter than
  // the extension is a plain no.
  const std::vector<Case> cases = {
      {"DOSBOX.EXE", true}, {"dosbox.exe", true},  {"C:\\Games\\Blood.Exe", true},
      {".exe", true},       {"exe", false},        {"dosbox.exe.txt", false},
      {"dosbox.ex", false}, {"dosbox_exe", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HasExtension(c.name, ".EXE"), c.exe);
  }
}

TEST(AsciiTextTest, HasPathIsAnySlashOrBackslash) {
  EXPECT_TRUE(HasPath("a/b"));
  EXPECT_TRUE(HasPath("..\\MAP.MAP"));
  EXPECT_TRUE(HasPath("/"));
  EXPECT_FALSE(HasPath("MAP.MAP"));
  // A drive prefix has a colon but no slash, so it does not count as a path.
  EXPECT_FALSE(HasPath("C:MAP.MAP"));
}

TEST(AsciiTextTest, AnySpellingOfUtf8IsUtf8AndNothingElse) {
  for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8", "Utf-8"})
    EXPECT_TRUE(IsUtf8Codeset(name)) << name;
  // "utf" and "UTF-16" begin like the accepted names, so a match on the prefix alone would fail
  // here.
  for (const char* name : {"KOI8-R", "ISO-8859-1", "ANSI_X3.4-1968", "UTF-16", "", "utf"}) {
    EXPECT_FALSE(IsUtf8Codeset(name)) << name;
  }
}

}  // namespace

}  // namespace gl
