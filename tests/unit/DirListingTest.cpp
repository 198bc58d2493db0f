// The built-in "dir *.map /w > test.zok" against the cut of the listing: the
// table must end up with exactly the maps a DOS drive shows, in its order.
#include <filesystem>
#include <functional>
#include <regex>
#include <vector>

#include "GameDirectoryTest.h"
#include "browser/BrowserState.h"
#include "flow/MainLoop.h"
#include "flow/StartUp.h"
#include "host/BuiltIns.h"
#include "host/CommandShell.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (const std::string& name : MapNames(count)) names.push_back(Entry(name));
  return names;
}

class DirListingTest : public GameDirectoryTest {
 protected:
  std::vector<std::string> ScannedMaps() {
    RunCommand("dir *.map /w > test.zok");
    return CutListing();
  }
};

TEST_F(DirListingTest, TheCutYieldsExactlyTheListedMaps) {
  REQUIRE_POSIX_HOST("two files whose names differ only in case");
  struct Case {
    std::string label;
    std::function<void()> fill;
    std::vector<std::string> maps;  // as the table must hold them
    std::size_t listed;             // names in the listing, "~" aliases included
  };
  // The closure keeps its own copy of names, since the parameter is gone when it runs; nothing is
  // written until the loop has entered the case's own directory.
  auto files = [this](std::vector<std::string> names) {
    return [this, names] {
      for (const std::string& n : names) WriteFile(n, "0123456789");
    };
  };
  auto numbered = [this](int count) { return [this, count] { AddMaps(count); }; };
  const std::string deep(30, 'd');

  // Where listed exceeds the size of maps, aliases stand in the listing but must not reach the
  // table: the names that are not 8.3 give eight listed and two kept, DUP.MAP and OK.MAP.
  const std::vector<Case> cases = {
      {"no maps", files({"readme.txt", "map.txt"}), {}, 0},
      {"1 map", numbered(1), Numbered(1), 1},
      {"3 maps", numbered(3), Numbered(3), 3},
      {"57 maps", numbered(57), Numbered(57), 57},
      {"80 maps", numbered(80), Numbered(80), 80},
      {"170 maps", numbered(170), Numbered(170), 170},
      {"2000 maps", numbered(2000), Numbered(2000), 2000},
      {"2100 maps", numbered(2100), Numbered(2100), 2100},
      {"upper, lower and mixed case",
       files({"zoo.MAP", "arena.map", "Castle.Map", "B.MAP", "e1m1.mAp", "notes.txt"}),
       {Entry("ARENA.MAP"), Entry("B.MAP"), Entry("CASTLE.MAP"), Entry("E1M1.MAP"),
        Entry("ZOO.MAP")},
       5},
      {"names that are not 8.3",
       files({"averylongname.map", "my map.map", ".hidden.map", "a+b.map", "Dup.map", "DUP.MAP",
              "ok.map", "x.mapx"}),
       {Entry("DUP.MAP"), Entry("OK.MAP")},
       8},
      {"a directory named x.map",
       [this] {
         // The directory matches *.map by name, yet it must appear neither in the table nor in the
         // count.
         fs::create_directory(fs::path(dir) / "x.map");
         WriteFile("y.map", "y");
       },
       {Entry("Y.MAP")},
       1},
      {"a deep current directory",
       [this, deep] {
         // Ten levels of 31 characters and thirty of 32, with a separator each, add 1310
         // characters to the path. A heading that spelled it out would break the length bound
         // below.
         fs::path p = dir;
         for (int i = 0; i < 40; ++i) p /= deep + std::to_string(i);
         fs::create_directories(p);
         fs::current_path(p);
         dir = p.string();
         AddMaps(6);
       },
       Numbered(6), 6},
  };

  // The loop moves dir for each case and the deep one moves it again, so the fixture's path is
  // kept to build on and to restore at the end.
  const std::string root = dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    dir = root + "/case" + std::to_string(++n);
    fs::create_directory(dir);
    fs::current_path(dir);
    Restart();
    c.fill();

    EXPECT_EQ(ScannedMaps(), c.maps);
    // The first line and the closing text must leave the cut its exact count.
    const std::size_t length = ReadFile("test.zok").size();
    // A listed name takes 16 bytes and the rest may span 16 values, 101 to 116, so a length fits
    // one count only. Three maps: 19 for the heading, 48 for names, 1 line feed, 40 and 45 for the
    // closing lines make 153, and 153 - 48 = 105. If the listing is shorter than its names, the
    // unsigned difference wraps to a huge value and the upper bound fails.
    if (c.listed > 0) {
      EXPECT_GE(length - 16 * c.listed, 101u);
      EXPECT_LE(length - 16 * c.listed, 116u);
    } else {
      // 117 is 101 + 16, the least length that fits one name; the not-found text has 42 bytes.
      EXPECT_LT(length, 117u);
    }
  }
  dir = root;
  fs::current_path(root);
}

TEST_F(DirListingTest, LayoutOfTheWideListing) {
  AddMaps(3);
  const std::string listing = WideListing("*.map");
  const std::string head =
      "Directory of C:\\.\r\n"
      "MAP0001.MAP     MAP0002.MAP     MAP0003.MAP     \n"
      "    3 File(s)               300 Bytes.\r\n";
  EXPECT_EQ(listing.substr(0, head.size()), head);
  // The free space depends on the drive, so only its width of 17 is checked; regex_match must
  // consume the whole rest, so nothing may follow this line.
  EXPECT_TRUE(std::regex_match(listing.substr(head.size()),
                               std::regex("    0 Dir\\(s\\)  [ 0-9,]{17} Bytes free\\.\r\n")))
      << listing.substr(head.size());

  AddMaps(5);  // a multiple of five: no line feed after the names
  const std::string five = WideListing("*.MAP");
  EXPECT_EQ(five.substr(19 + 5 * 16, 14), "    5 File(s) ");
}

// Only files whose DOS extension matches are listed, and the closing line
// counts their bytes alone: the extension of a name's alias decides too.
TEST_F(DirListingTest, OnlyFilesWhoseDosExtensionMatchesAreListedAndCounted) {
  REQUIRE_POSIX_HOST("names Windows cannot hold (a trailing blank, a \"*\")");
  // The four that match hold 7 + 11 + 2 + 5 = 25 bytes; each of the others holds at least 100, so
  // one counted by mistake shows in the total.
  const std::vector<std::pair<const char*, std::size_t>> files = {
      {"Arena.Map", 7},    {".hidden.map", 11}, {"w.MAP ", 2},      {"x.mapfile", 5},
      {"readme.txt", 100}, {"notes.ma", 1000},  {".map", 10000},    {"m.a.p", 20000},
      {"q.m*p", 30000},    {"z.m p", 40000},    {"mapfile", 50000},
  };
  for (const auto& [name, size] : files) WriteFile(name, std::string(size, 'm'));
  fs::create_directory("SUB.MAP");
  const std::string listing = WideListing("*.map");
  const std::string head =
      "Directory of C:\\.\r\n"
      "ARENA.MAP       HIDDEN~1.MAP    W~1.MAP         X~1.MAP         \n"
      "    4 File(s)                25 Bytes.\r\n";
  EXPECT_EQ(listing.substr(0, head.size()), head);
  EXPECT_EQ(WideListing("*.m_p").substr(19, 17), "Q~1.M_P         \n");
  EXPECT_EQ(WideListing("*.mp").substr(19, 17), "Z~1.MP          \n");
  // Neither name has an extension: .map becomes a bare MAP~1 without its leading dot. 33 is two
  // names and the line feed.
  EXPECT_EQ(WideListing("*.").substr(19, 33), "MAPFILE         MAP~1           \n");
}

TEST_F(DirListingTest, NoMatchingFileSaysSo) {
  WriteFile("readme.txt", "r");
  RunCommand("dir *.map /w > test.zok");
  EXPECT_EQ(ReadFile("test.zok"), "Directory of C:\\.\r\nFile *.map not found.\r\n");
}

TEST_F(DirListingTest, NamesADosDriveCannotShowBecomeUniqueAliases) {
  REQUIRE_POSIX_HOST("two files whose names differ only in case");
  for (const char* name : {"averylongname.map", "averylongname2.map", "my map.map", ".hidden.map",
                           "a+b.map", "Dup.map", "DUP.MAP"}) {
    WriteFile(name, "m");
  }
  const std::string listing = WideListing("*.map");
  std::vector<std::string> fields;
  for (std::size_t p = 19; p + 16 <= listing.size() && fields.size() < 7; p += 16) {
    fields.push_back(listing.substr(p, 16));
  }
  ASSERT_EQ(fields.size(), 7u);
  std::vector<std::string> aliases;
  for (const std::string& f : fields) {
    if (f.find('~') != std::string::npos) {
      EXPECT_LT(f.find('~'), 12u) << f;  // where the cut looks for it
      EXPECT_EQ(f.substr(f.find('.'), 5), ".MAP ") << f;
      aliases.push_back(f);
    }
  }
  // One of Dup.map and DUP.MAP keeps the plain name, so seven files give six aliases.
  EXPECT_EQ(aliases.size(), 6u);
  // unique compares neighbours only, hence the sort; fields stays in the listing's order for the
  // last check.
  std::sort(aliases.begin(), aliases.end());
  EXPECT_EQ(std::unique(aliases.begin(), aliases.end()), aliases.end());
  EXPECT_TRUE(std::is_sorted(fields.begin(), fields.end()));
}

}  // namespace

}  // namespace gl
