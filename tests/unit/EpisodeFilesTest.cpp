// The check of an episode file in a game directory: its maps found in any
// case and in sub-folders, the faults named as the games name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDirectoryTest.h"
#include "maps/EpisodeFiles.h"

namespace gl {

namespace {

class EpisodeFilesTest : public GameDirectoryTest {};

TEST_F(EpisodeFilesTest, MapsAreFoundInAnyCaseAndInSubFolders) {
  std::filesystem::create_directories("Pack/Deep");
  WriteFile("e1m1zd1.map", "x");
  WriteFile("Pack/Zd3.MAP", "x");
  WriteFile("Pack/Deep/ZD4.MAP", "x");
  std::filesystem::create_directory("DIR.MAP");
  std::filesystem::path found;
  EXPECT_TRUE(FindInAnyCase(".", "E1M1ZD1.MAP", found));
  EXPECT_TRUE(std::filesystem::equivalent(found, "e1m1zd1.map"));
  EXPECT_TRUE(FindInAnyCase(".", "PACK/ZD3.MAP", found));
  EXPECT_TRUE(std::filesystem::equivalent(found, "Pack/Zd3.MAP"));
  EXPECT_TRUE(FindInAnyCase("", "pack/deep/zd4.map", found));
  EXPECT_TRUE(std::filesystem::equivalent(found, "Pack/Deep/ZD4.MAP"));
  EXPECT_FALSE(FindInAnyCase(".", "ZD3.MAP", found));
  EXPECT_FALSE(FindInAnyCase(".", "PACK", found));  // a folder is no map
  EXPECT_FALSE(FindInAnyCase(".", "DIR.MAP", found));
  EXPECT_FALSE(FindInAnyCase(".", "NONE/ZD3.MAP", found));
}

TEST_F(EpisodeFilesTest, TheCheckNamesEveryFaultOfTheFileAGameWouldGet) {
  std::filesystem::create_directory("pack");
  WriteFile("E1M1ZD1.MAP", "x");
  WriteFile("pack/ZD3.MAP", "x");
  WriteFile("ZDAYS.INI",
            "[Episode1]\r\nTitle=Zombie Days\r\nMap1=e1m1zd1\r\nMap2=E1M1ZDF\r\nMap3=PACK\\ZD3\r\n"
            "[E1M1ZD1]\r\n[PACK\\ZD3]\r\n");
  EXPECT_EQ(CheckEpisodeFile("ZDAYS.INI", "ZDAYS.INI"),
            (std::vector<std::string>{"Section [E1M1ZDF] expected in ZDAYS.INI",
                                      "E1M1ZDF, named in ZDAYS.INI, is not there"}));
  WriteFile("E1M1ZDF.MAP", "x");
  WriteFile("ZDAYS.INI",
            "[Episode1]\nMap1=e1m1zd1\nMap2=E1M1ZDF.MAP\nMap3=PACK\\ZD3\n"
            "[E1M1ZD1]\n[e1m1zdf.map]\n[PACK\\ZD3]\n");
  EXPECT_TRUE(CheckEpisodeFile("ZDAYS.INI", "ZDAYS.INI").empty());
  // The maps are looked for beside the file, wherever the browser runs.
  std::filesystem::create_directory("other");
  std::filesystem::rename("ZDAYS.INI", "other/ZDAYS.INI");
  EXPECT_EQ(CheckEpisodeFile("other/ZDAYS.INI", "ZDAYS.INI").size(), 3u);
  EXPECT_EQ(CheckEpisodeFile("NONE.INI", "NONE.INI"),
            (std::vector<std::string>{"NONE.INI: no such file"}));
}

}  // namespace

}  // namespace gl
