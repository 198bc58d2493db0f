// The DOS names a drive mounted on the directory gives its host files: the
// 8.3 rule, and the "~" aliases against the lowest free number, for small and
// large sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "console/drive/DosNames.h"

namespace gl {

namespace {

struct NamedEntry {
  std::string hostName;
  std::string dosName;
};

std::vector<NamedEntry> Named(std::vector<std::string> hostNames) {
  std::sort(hostNames.begin(), hostNames.end());
  std::vector<DosEntry> entries(hostNames.size());
  for (std::size_t i = 0; i < hostNames.size(); ++i) entries[i].hostName = hostNames[i];
  AssignDosNames(entries);
  std::vector<NamedEntry> named;
  for (const DosEntry& e : entries)
    named.push_back({std::string(e.hostName), std::string(e.dosName)});
  return named;
}

std::string Numbered(const char* format, int i) {
  char name[64];
  std::snprintf(name, sizeof name, format, i);
  return name;
}

TEST(DosNameRule, ShortensUpperCasesAndRefusesForbiddenCharacters) {
  struct Case {
    std::string name;
    bool valid;
    std::string dosName;
  };
  const std::vector<Case> cases = {
      {"NEWBOARD.MAP    ", true, "NEWBOARD.MAP"},
      {"newboard.map", true, "NEWBOARD.MAP"},
      {"ARENA.MAP       ", true, "ARENA.MAP"},
      {"ABCDEFGHIJK", true, "ABCDEFGH.IJK"},  // the ninth character begins the extension
      {"ABCDEFGHIJKLMN", true, "ABCDEFGH.IJK"},
      {"arena.mapfile", true, "ARENA.MAP"},  // after the third of the extension
      {"LONGNAME1.MAP", true, "LONGNAME.MAP"},
      {"A.MA  ", true, "A.MA"},
      {"zok!temp.ini", true, "ZOK!TEMP.INI"},
      {"$(X).MAP", true, "$(X).MAP"},
      {"a&b.map", true, "A&B.MAP"},
      {"A\"B.MAP", false, ""},
      {"A+B.MAP", false, ""},
      {"A,B.MAP", false, ""},
      {"A:B.MAP", false, ""},
      {"A;B.MAP", false, ""},
      {"A<B.MAP", false, ""},
      {"A=B.MAP", false, ""},
      {"A>B.MAP", false, ""},
      {"A[B.MAP", false, ""},
      {"A]B.MAP", false, ""},
      {"A|B.MAP", false, ""},
      {"A\x1f"
       "B.MAP",
       false, ""},
      {"A\tB.MAP", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string dosName;
    EXPECT_EQ(ApplyDosNameRule(c.name, dosName), c.valid);
    if (c.valid) {
      EXPECT_EQ(dosName, c.dosName);
    }
  }
}

TEST(DosNamesTest, AliasesOfASmallDirectory) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= 12; ++i) hosts.push_back(Numbered("Screenshot %02d.png", i));
  hosts.push_back(Numbered("screexshot %02d.png", 1));
  hosts.push_back(Numbered("screexshot %02d.png", 2));
  // Plain names that take numbers from the aliases, one by its case variant.
  hosts.insert(hosts.end(), {"SCREEN~3.PNG", "screen~5.png", "SCREE~11.PNG"});
  hosts.insert(hosts.end(), {"Dup.map", "DUP.MAP", ".hidden", "a+b.map", "x.mapfile"});

  std::unordered_map<std::string, std::string> dosName;
  for (const NamedEntry& e : Named(hosts)) dosName[e.hostName] = e.dosName;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Screenshot 01.png", "SCREEN~1.PNG"},
      {"Screenshot 02.png", "SCREEN~2.PNG"},
      {"Screenshot 03.png", "SCREEN~4.PNG"},
      {"Screenshot 04.png", "SCREEN~6.PNG"},
      {"Screenshot 05.png", "SCREEN~7.PNG"},
      {"Screenshot 06.png", "SCREEN~8.PNG"},
      {"Screenshot 07.png", "SCREEN~9.PNG"},
      {"Screenshot 08.png", "SCREE~10.PNG"},
      {"Screenshot 09.png", "SCREE~12.PNG"},
      {"Screenshot 10.png", "SCREE~13.PNG"},
      {"Screenshot 11.png", "SCREE~14.PNG"},
      {"Screenshot 12.png", "SCREE~15.PNG"},
      {"screexshot 01.png", "SCREEX~1.PNG"},
      {"screexshot 02.png", "SCREEX~2.PNG"},
      {"SCREEN~3.PNG", "SCREEN~3.PNG"},
      {"screen~5.png", "SCREEN~5.PNG"},
      {"SCREE~11.PNG", "SCREE~11.PNG"},
      {"DUP.MAP", "DUP.MAP"},
      {"Dup.map", "DUP~1.MAP"},
      {".hidden", "HIDDEN~1"},
      {"a+b.map", "A_B~1.MAP"},
      {"x.mapfile", "X~1.MAP"},
  };
  ASSERT_EQ(dosName.size(), expected.size());
  for (const auto& [host, dos] : expected) EXPECT_EQ(dosName[host], dos) << host;
}

// The alias of `stem` and `ext` with number n, for names made only of
// characters that the alias keeps.
std::string Candidate(const std::string& stem, unsigned n, const std::string& ext) {
  const std::string tail = "~" + std::to_string(n);
  return stem.substr(0, 8 - tail.size()) + tail + "." + ext;
}

TEST(DosNamesTest, LargeDirectoryGetsTheLowestFreeNumberForEveryAlias) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= 1000; ++i) hosts.push_back(Numbered("SCREENSHOT_%04d.png", i));
  // A second stem whose aliases from ~10 on are the first one's.
  for (int i = 1; i <= 300; ++i) hosts.push_back(Numbered("SCREEXSHOT_%04d.png", i));
  hosts.insert(hosts.end(), {"SCREEN~7.PNG", "SCREE~12.PNG", "SCRE~200.PNG", "SCRE~201.PNG"});
  const std::vector<NamedEntry> entries = Named(hosts);

  std::unordered_set<std::string> taken;
  for (const NamedEntry& e : entries) {
    if (e.dosName.find('~') == std::string::npos || e.dosName == e.hostName)
      taken.insert(e.dosName);
  }
  ASSERT_EQ(taken.size(), 4u);
  // In order, every alias is the first number whose name is neither a plain
  // name nor an alias given before it.
  for (const NamedEntry& e : entries) {
    if (e.dosName == e.hostName) continue;
    const std::string stem = e.hostName.substr(0, e.hostName.size() - 4);
    unsigned n = 1;
    while (taken.count(Candidate(stem, n, "PNG")) > 0) ++n;
    ASSERT_EQ(e.dosName, Candidate(stem, n, "PNG")) << e.hostName;
    taken.insert(e.dosName);
  }
  EXPECT_EQ(taken.size(), entries.size());
}

// Each stem and extension counts on from the number it gave last, past a
// plain name that holds one; another extension counts from 1 again.
TEST(DosNamesTest, NumbersContinuePerStemAndExtension) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"LONGFI~3.MAP", "LONGFI~3.MAP"},      {"longfi-other.map", "LONGFI~1.MAP"},
      {"longfilename1.map", "LONGFI~2.MAP"}, {"longfilename1.txt", "LONGFI~1.TXT"},
      {"longfilename2.map", "LONGFI~4.MAP"}, {"longfilename2.txt", "LONGFI~2.TXT"},
      {"longfilename3.map", "LONGFI~5.MAP"}, {"shortstem.map", "SHORTS~1.MAP"},
  };
  std::vector<std::string> hosts;
  for (const auto& [host, dos] : expected) hosts.push_back(host);
  const std::vector<NamedEntry> named = Named(hosts);
  ASSERT_EQ(named.size(), expected.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(named[i].hostName, expected[i].first);
    EXPECT_EQ(named[i].dosName, expected[i].second) << named[i].hostName;
  }
}

}  // namespace

}  // namespace gl
