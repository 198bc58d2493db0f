// The names of the current directory against a fresh reading of it, after
// changes made behind the program's back between two looks.
#ifndef _WIN32
#include <poll.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "GameDirectoryTest.h"
#include "console/drive/DirectoryNames.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

class DirectoryNamesTest : public GameDirectoryTest {
 protected:
  static std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DirectoryNamesTest, FollowEveryKindOfChangeMadeByOthers) {
  REQUIRE_POSIX_HOST("symbolic links and two names that differ only in case");
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"a file made", [] { std::ofstream("b.map").close(); }},
      {"a case variant made", [] { std::ofstream("B.map").close(); }},
      {"a directory made", [] { fs::create_directory("SUB.MAP"); }},
      {"a link made", [] { fs::create_symlink("b.map", "LINK.MAP"); }},
      {"a file renamed", [] { fs::rename("b.map", "c.map"); }},
      {"a file renamed over another", [] { fs::rename("c.map", "B.map"); }},
      {"a file removed", [] { fs::remove("B.map"); }},
      {"a directory removed", [] { fs::remove("SUB.MAP"); }},
      {"a file moved in",
       [this] {
         fs::create_directory(dir + "-out");
         const fs::path outside = fs::path(dir + "-out") / "IN.MAP";
         std::ofstream(outside).close();
         fs::rename(outside, "IN.MAP");
         fs::remove(dir + "-out");
       }},
      {"a file moved out",
       [this] {
         fs::rename("IN.MAP", dir + "-gone.map");
         fs::remove(dir + "-gone.map");
       }},
  };
  EXPECT_EQ(CurrentDirectoryNames(), Listed());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(CurrentDirectoryNames(), Listed());
  }
}

TEST_F(DirectoryNamesTest, ManyChangesBetweenTwoLooks) {
  EXPECT_TRUE(CurrentDirectoryNames().empty());
  for (int i = 0; i < 1500; ++i) std::ofstream("F" + std::to_string(i) + ".MAP").close();
  for (int i = 0; i < 1500; i += 3) fs::remove("F" + std::to_string(i) + ".MAP");
  for (int i = 1; i < 1500; i += 3)
    fs::rename("F" + std::to_string(i) + ".MAP", "g" + std::to_string(i));
  const std::vector<std::string> names = CurrentDirectoryNames();
  EXPECT_EQ(names.size(), 1000u);
  EXPECT_EQ(names, Listed());
}

TEST_F(DirectoryNamesTest, ReadInByteOrder) {
  // Names alike in their first eight bytes or shorter than eight, case
  // variants, bytes above 127, and enough of them to take many moves.
  const std::vector<std::string> tricky = {
      "a",
      "A",
      "ab",
      "aB",
      "MAP0001.MAP",
      "MAP0001.MA",
      "MAP0001.MAPX",
      "MAP00010.MAP",
      "MAP0001",
      "MAP000",
      "\xe9t\xe9.map",
      "\xc9T\xc9.MAP",
      "Z",
      "_",
      "~1",
      "a b.map",
  };
  fs::create_directory("fresh");
  fs::current_path("fresh");
  for (const std::string& n : tricky) std::ofstream(n).close();
  for (int i = 0; i < 700; ++i) std::ofstream("SAMEPREF" + std::to_string(i * 7919 % 1000)).close();
  EXPECT_EQ(CurrentDirectoryNames(), Listed());
  fs::current_path(dir);
}

#ifndef _WIN32
// The idle wait sleeps on the notices: a write to a map, and a new entry,
// must wake it. (The notices are the kernel's; Windows has none to wait on.)
TEST_F(DirectoryNamesTest, WritesAndNewEntriesWakeTheNotices) {
  WriteFile("CASTLE.MAP", "m");
  CurrentDirectoryNames();
  const int notices = DirectoryChangeNotices();
  if (notices < 0) GTEST_SKIP() << "no change notices on this file system";
  auto woken = [notices] {
    pollfd wait{notices, POLLIN, 0};
    return poll(&wait, 1, 0) == 1;
  };
  TakeDirectoryChanges();
  EXPECT_FALSE(woken());
  std::ofstream("CASTLE.MAP", std::ios::app) << "more";
  EXPECT_TRUE(woken()) << "a write";
  EXPECT_EQ(DirectoryChangeNotices(), notices);
  TakeDirectoryChanges();
  EXPECT_FALSE(woken());
  std::ofstream("ARENA.MAP").close();
  EXPECT_TRUE(woken()) << "a new file";
  EXPECT_EQ(CurrentDirectoryNames(), (std::vector<std::string>{"ARENA.MAP", "CASTLE.MAP"}));
}
#endif

#ifndef _WIN32
// Only a change to a map's file may show on the screen: the idle wait goes
// on through the writes of a log, whatever their number.
TEST_F(DirectoryNamesTest, ChangesTellMapsFromOtherFiles) {
  // A directory of its own: the fixture's may have the identity of one that
  // an earlier test watched until it was removed.
  fs::create_directory("own");
  fs::current_path("own");
  std::ofstream("CASTLE.MAP") << "m";
  std::ofstream("game.log").close();
  CurrentDirectoryNames();
  if (DirectoryChangeNotices() < 0) GTEST_SKIP() << "no change notices on this file system";
  TakeDirectoryChanges();
  struct Case {
    const char* what;
    std::function<void()> change;
    DirectoryChange seen;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, DirectoryChange::None},
      {"a log written 1000 times",
       [] {
         for (int i = 0; i < 1000; ++i) std::ofstream("game.log", std::ios::app) << "line\n";
       },
       DirectoryChange::OtherFiles},
      {"a new file that is no map", [] { std::ofstream("notes.txt").close(); },
       DirectoryChange::OtherFiles},
      {"a map written", [] { std::ofstream("CASTLE.MAP", std::ios::app) << "more"; },
       DirectoryChange::MapFiles},
      {"a map in lower case made", [] { std::ofstream("arena.map").close(); },
       DirectoryChange::MapFiles},
      {"a map removed", [] { fs::remove("arena.map"); }, DirectoryChange::MapFiles},
      {"a map renamed away", [] { fs::rename("CASTLE.MAP", "castle.bak"); },
       DirectoryChange::MapFiles},
      {"a log and a map",
       [] {
         std::ofstream("game.log", std::ios::app) << "line\n";
         std::ofstream("castle.bak", std::ios::app) << "x";
         fs::rename("castle.bak", "Castle.Map");
       },
       DirectoryChange::MapFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(TakeDirectoryChanges(), c.seen);
    EXPECT_EQ(TakeDirectoryChanges(), DirectoryChange::None);
  }
  fs::current_path(dir);
}
#endif

TEST_F(DirectoryNamesTest, AnotherDirectoryHasItsOwnNames) {
  WriteFile("OUTER.MAP", "m");
  fs::create_directory("inner");
  EXPECT_EQ(CurrentDirectoryNames(), (std::vector<std::string>{"OUTER.MAP", "inner"}));
  fs::current_path("inner");
  std::ofstream("INNER.MAP").close();
  EXPECT_EQ(CurrentDirectoryNames(), std::vector<std::string>{"INNER.MAP"});
  fs::current_path(dir);
  EXPECT_EQ(CurrentDirectoryNames(), (std::vector<std::string>{"OUTER.MAP", "inner"}));
}

}  // namespace

}  // namespace gl
