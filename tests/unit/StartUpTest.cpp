// The map table the start-up lists from the directory itself: every map file
// by its whole name, in one order, while "test.zok" keeps the DOS listing.
#include <filesystem>
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "browser/BrowserState.h"
#include "console/AsciiText.h"
#include "flow/StartUp.h"
#include "host/CommandShell.h"

namespace gl {

namespace {

namespace fs = std::filesystem;

class StartUpTest : public BrowserTest {
 protected:
  static std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int i = 1; i <= static_cast<int>(Maps.mapCount); ++i)
      names.push_back(MapEntry(static_cast<float>(i)));
    return names;
  }
};

TEST_F(StartUpTest, EveryMapFileIsListedByItsWholeName) {
  REQUIRE_POSIX_HOST("names that differ only in case, and links");
  for (const char* name :
       {"Haunted Castle.map", "ARENA.MAP", "Arena.map", "my map.map", "castle.MAP", "A~B.MAP",
        "verylongname.map", "B.map", ".hidden.map", "notes.txt", "E1M1.MAPX", "zz.mAp"}) {
    WriteFile(name, "m");
  }
  fs::create_directory(dir + "/X.MAP");
  fs::create_symlink("B.map", dir + "/LINKED.MAP");
  fs::create_symlink("X.MAP", dir + "/TODIR.MAP");
  fs::create_symlink("GONE.MAP", dir + "/DANGLE.MAP");

  StartUp();
  // The names in upper case in byte order, a tie by the names themselves.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ARENA.MAP", "Arena.map", "A~B.MAP", "B.map",
                                                "castle.MAP", "Haunted Castle.map", "LINKED.MAP",
                                                "my map.map", "verylongname.map", "zz.mAp"}));
  EXPECT_EQ(Maps.notShown, 0);
  // The DOS programs still get DOS's view: 8.3 names, the others as aliases,
  // which a DOS program's cut leaves out.
  EXPECT_EQ(CutListing(),
            (std::vector<std::string>{Entry("ARENA.MAP"), Entry("B.MAP"), Entry("CASTLE.MAP"),
                                      Entry("LINKED.MAP"), Entry("ZZ.MAP")}));
}

TEST_F(StartUpTest, EightThreeNamesKeepTheOrderOfTheWideListing) {
  for (const char* name : {"_X.MAP", "ZOO.MAP", "a1.map", "E1M1.MAP", "-DASH.MAP", "B.MAP"}) {
    WriteFile(name, "m");
  }
  StartUp();
  std::vector<std::string> fields;
  for (const std::string& name : Listed()) fields.push_back(Entry(UpperCase(name)));
  EXPECT_EQ(fields, CutListing());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-DASH.MAP", "a1.map", "B.MAP", "E1M1.MAP",
                                                "ZOO.MAP", "_X.MAP"}));
}

TEST_F(StartUpTest, MapsPastTheTableAreCountedAsNotShown) {
  const std::vector<std::string> names = MapNames(MapTableLast + 3);
  gl::EnterMaps(names);
  EXPECT_EQ(Maps.mapCount, MapTableLast);
  EXPECT_EQ(Maps.notShown, 3);
  EXPECT_EQ(MapEntry(static_cast<float>(MapTableLast)), MapName(MapTableLast));
  EXPECT_EQ(MapEntry(static_cast<float>(MapTableLast + 1)), "");
  EXPECT_EQ(MapEntry(0), "");
}

// The listing takes what the DOS listing just before it measured, but only
// while no map came or went: one turned into a directory meanwhile is none.
TEST_F(StartUpTest, TheListingAfterTheDosOneSeesMapsThatChangedBetween) {
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP"}) WriteFile(name, "m");
  RunCommand("dir *.map /w > test.zok");
  Remove("B.MAP");
  fs::create_directory(dir + "/B.MAP");
  WriteFile("D.MAP", "m");
  std::vector<std::string> listed;
  for (const ListedMap& map : ListMapFiles()) listed.push_back(map.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"A.MAP", "C.MAP", "D.MAP"}));

  RunCommand("dir *.map /w > test.zok");
  listed.clear();
  for (const ListedMap& map : ListMapFiles()) listed.push_back(map.name);
  EXPECT_EQ(listed, (std::vector<std::string>{"A.MAP", "C.MAP", "D.MAP"}));
}

}  // namespace

}  // namespace gl
