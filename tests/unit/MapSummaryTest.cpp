// One map read through the drive: the files it reads and refuses, the
// files beside it, and the fact rows of maps written by the tests' writer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "GameDirectoryTest.h"
#include "MapWriter.h"
#include "console/drive/HostFiles.h"
#include "maps/MapSummary.h"

namespace gl {

namespace {

class MapSummaryTest : public GameDirectoryTest {
 protected:
  MapSummary Summary(const std::string& name) {
    std::string bytes;
    return ReadMapSummary(CurrentFolderSource(), name, bytes);
  }
};

// The value of the first row with the id and label, "-" when there is none.
std::string Value(const std::vector<FactRow>& rows, std::string_view id,
                  std::string_view label = {}) {
  for (const FactRow& row : rows) {
    if (row.id == id && (label.empty() || row.label == label)) return row.value;
  }
  return "-";
}

std::vector<FactRow> RowsOf(const std::string& bytes) {
  MapSummary summary;
  summary.name = "X.MAP";
  summary.file.read = summary.file.sized = true;
  summary.file.size = bytes.size();
  summary.reading = ReadMap(bytes);
  return FactRows(summary);
}

TEST_F(MapSummaryTest, TheOwnEpisodeFileInAnyCaseThenTheDefAndTheEpisodesInNameOrder) {
  WriteFile("ARENA.MAP", "x");
  WriteFile("arena.ini", "[Episode1]\nMap1=ARENA\n[ARENA]\nTitle=The Arena\n");
  WriteFile("Arena.Def", "Title=From the DEF\nAuthor=Jo\n");
  WriteFile("ZEP.INI", "[Episode1]\nMap1=X\n[Episode2]\nMap1=X\nMap2=ARENA.MAP\n");
  WriteFile("BEP.ini", "[Episode1]\nTitle=Bep\nMap1=arena\n");
  WriteFile("MODELS.INI", "[Episode2]\nMap1=ARENA\n");          // no [Episode1]
  WriteFile("zok!temp.ini", "[EPISODE1]\nMap1 = ARENA.MAP\n");  // the play keys' scratch
  WriteFile("OTHER.TXT", "[Episode1]\nMap1=ARENA\n");
  const MapSummary summary = Summary("ARENA.MAP");
  EXPECT_EQ(summary.title.title, "The Arena");
  EXPECT_EQ(summary.title.author, "Jo");
  std::vector<std::string> episodes;
  for (const EpisodeEntry& e : summary.episodes) episodes.push_back(EpisodeText(e));
  EXPECT_EQ(episodes, (std::vector<std::string>{"Bep, map 1 of 1, in BEP.ini",
                                                "episode 2, map 2 of 2, in ZEP.INI",
                                                "episode 1, map 1 of 1, in arena.ini"}));
  EXPECT_EQ(summary.otherEpisodeFile, "BEP.ini");
  // Enter's episode file first, the map's own after the others.
  std::vector<std::string> rows;
  for (const FactRow& row : FactRows(summary)) {
    if (row.id == "episodes") rows.push_back(row.label + "|" + row.value);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Episode|Bep, map 1 of 1", "|in BEP.ini",
                                            "Episode|2, map 2 of 2", "|in ZEP.INI",
                                            "Episode|1, map 1 of 1", "|in arena.ini"}));
}

// A map of two packs and no own file: its title and author from the packs'
// sections, the first pack that gives each; an own file that is no episode
// file gives none.
TEST_F(MapSummaryTest, APackMapsTitleFromTheFilesThatListIt) {
  WriteFile("E1M1ZDF.MAP", "x");
  WriteFile("E1M1ZDF.INI", "[E1M1ZDF]\nTitle=Not an episode file\n");
  WriteFile("ALL.INI", "[Episode1]\nMap1=E1M1ZDF\n[E1M1ZDF]\nAuthor=Ann Smith\n");
  WriteFile("ZDAYS.INI",
            "[Episode1]\r\nTitle=Zombie Days\r\nMap1=E1M1ZD1\r\nMap2=E1M1ZDF\r\n"
            "Map3=E1M1ZD3\r\n[E1M1ZDF]\r\nTitle=Field of Bones\r\nAuthor=Someone\r\n");
  const MapSummary summary = Summary("E1M1ZDF.MAP");
  EXPECT_EQ(summary.title.title, "Field of Bones");
  EXPECT_EQ(summary.title.author, "Ann Smith");
  ASSERT_EQ(summary.episodes.size(), 2u);
  EXPECT_EQ(EpisodeText(summary.episodes[1]), "Zombie Days, map 2 of 3, in ZDAYS.INI");
}

// The episode files that list the map and its own, checked as the games
// take them; their faults go with the map's own in the check.
TEST_F(MapSummaryTest, TheCheckNamesWhatStopsTheGameInTheEpisodeFiles) {
  std::filesystem::create_directory("Pack");
  WriteFile("E1M1ZDF.MAP", WriteMap(TwoRooms()));
  WriteFile("e1m1zd1.map", "x");
  WriteFile("Pack/ZD3.MAP", "x");
  WriteFile("ZDAYS.INI",
            "[Episode1]\r\nMap1=E1M1ZD1\r\nMap2=E1M1ZDF\r\nMap3=PACK\\ZD3\r\nMap4=ZD4\r\n"
            "[E1M1ZD1]\r\n[E1M1ZDF]\r\n[PACK\\ZD3]\r\n");
  WriteFile("SOUND.INI", "[Episode1]\nMap1=E1M1ZDF\n[E1M1ZDF]\n");
  WriteFile("OTHER.INI", "[Episode1]\nMap1=NONE\n");  // lists another map only
  MapSummary summary = Summary("E1M1ZDF.MAP");
  EXPECT_EQ(summary.episodeFaults,
            (std::vector<std::string>{"Section [ZD4] expected in ZDAYS.INI",
                                      "ZD4, named in ZDAYS.INI, is not there"}));
  EXPECT_EQ(Value(FactRows(summary), "check"),
            "map ok; Section [ZD4] expected in ZDAYS.INI; ZD4, named in ZDAYS.INI, is not there");

  // The own file is what P hands the game, an episode file or not.
  WriteFile("ZDAYS.INI", "[Episode1]\nMap1=E1M1ZDF\n[E1M1ZDF]\n");
  WriteFile("E1M1ZDF.INI", "[E1M1ZDF]\nTitle=Not an episode file\n");
  summary = Summary("E1M1ZDF.MAP");
  EXPECT_EQ(summary.episodeFaults, (std::vector<std::string>{"no [Episode1] in E1M1ZDF.INI"}));
  Remove("E1M1ZDF.INI");
  summary = Summary("E1M1ZDF.MAP");
  EXPECT_TRUE(summary.episodeFaults.empty());
  EXPECT_EQ(Value(FactRows(summary), "check"), "ok");
}

TEST_F(MapSummaryTest, OnlySmallRegularFilesAreReadAndTheSizeIsTheOpenFiles) {
  struct Case {
    std::string name;
    bool read, sized;
    std::string why;
  };
  WriteFile("SMALL.MAP", "abc");
  WriteFile("EMPTY.MAP", "");
  std::filesystem::create_directory("DIR.MAP");
  const std::vector<Case> cases = {
      {"SMALL.MAP", true, true, ""},
      {"EMPTY.MAP", true, true, ""},
      {"NONE.MAP", false, false, "no such file"},
      {"DIR.MAP", false, false, "a directory, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left over";
    const SmallFileRead read = ReadSmallFile(c.name, bytes);
    EXPECT_EQ(read.read, c.read);
    EXPECT_EQ(read.sized, c.sized);
    EXPECT_EQ(read.why, c.why);
    EXPECT_EQ(bytes.size(), c.read ? read.size : 0);
  }
}

// Up to the limit and not a byte more, on files made that large by a resize;
// the size of a file too large to read is still known.
TEST_F(MapSummaryTest, AFileOfMoreThan16MiBIsRefusedWithItsSize) {
  REQUIRE_POSIX_HOST("a file made larger than 16 MiB by a resize, which Wine refuses");
  std::string bytes;
  WriteFile("BIG.MAP", "");
  std::filesystem::resize_file("BIG.MAP", MapFileLimit + 1);
  SmallFileRead read = ReadSmallFile("BIG.MAP", bytes);
  EXPECT_FALSE(read.read);
  EXPECT_EQ(read.why, "larger than 16 MiB");
  EXPECT_EQ(read.size, MapFileLimit + 1);
  const std::vector<FactRow> rows = FactRows(Summary("BIG.MAP"));
  EXPECT_EQ(Value(rows, "size"), "16385 KB");
  EXPECT_EQ(Value(rows, "check"), "cannot be read: larger than 16 MiB");
  EXPECT_EQ(Value(rows, "kills"), "-");
  std::filesystem::resize_file("BIG.MAP", MapFileLimit);
  EXPECT_TRUE(ReadSmallFile("BIG.MAP", bytes).read);
  EXPECT_EQ(bytes.size(), MapFileLimit);
}

// A FIFO would block an open until a writer comes: it is refused by the type
// of the file opened, as an episode file too, and nothing waits.
TEST_F(MapSummaryTest, AFifoIsRefusedWithoutWaiting) {
  REQUIRE_POSIX_HOST("FIFOs");
#ifndef _WIN32
  ASSERT_EQ(mkfifo("FIFO.MAP", 0600), 0);
  ASSERT_EQ(mkfifo("FIFO.INI", 0600), 0);
  std::filesystem::create_symlink("FIFO.MAP", "LINK.MAP");
  std::string bytes;
  EXPECT_EQ(ReadSmallFile("FIFO.MAP", bytes).why, "not a regular file");
  EXPECT_EQ(ReadSmallFile("LINK.MAP", bytes).why, "not a regular file");
  EXPECT_TRUE(Summary("FIFO.MAP").episodes.empty());
#endif
}

// The name swapped between a map and a FIFO as fast as a loop can, while the
// reader reads it: each read gives the map or a refusal, and none waits.
TEST_F(MapSummaryTest, ANameSwappedForAFifoNeverBlocksTheRead) {
  REQUIRE_POSIX_HOST("FIFOs");
#ifndef _WIN32
  const std::string map = WriteMap(TwoRooms());
  WriteFile("MAP.TMP", map);
  ASSERT_EQ(mkfifo("FIFO.TMP", 0600), 0);
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    while (!done) {
      std::rename("MAP.TMP", "SWAP.MAP");
      std::rename("SWAP.MAP", "MAP.TMP");
      std::rename("FIFO.TMP", "SWAP.MAP");
      std::rename("SWAP.MAP", "FIFO.TMP");
    }
  });
  std::atomic<int> reads{0};
  std::thread reader([&] {
    std::string bytes;
    for (int i = 0; i < 2000; ++i, ++reads) {
      const SmallFileRead read = ReadSmallFile("SWAP.MAP", bytes);
      if (read.read && bytes != map) ADD_FAILURE() << "read " << bytes.size() << " bytes";
    }
  });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (reads < 2000 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const bool finished = reads == 2000;
  done = true;
  swapper.join();
  if (!finished) {
    // A read waits on the FIFO: a writer lets it go, so the test can end.
    const int fd = open("FIFO.TMP", O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
    const int fd2 = open("SWAP.MAP", O_WRONLY | O_NONBLOCK);
    if (fd2 >= 0) close(fd2);
  }
  reader.join();
  EXPECT_TRUE(finished) << "a read waited on the FIFO";
#endif
}

// The file is made through the drive, as the listing gives its name: on
// Windows a name outside ASCII must open again as the same UTF-8.
TEST_F(MapSummaryTest, ANameOutsideAsciiIsReadThroughTheDrive) {
  const std::string name =
      "\xc3\x9c"
      "ber-Kr\xc3\xa4he.map";  // Über-Krähe.map
  const std::string own =
      "\xc3\x9c"
      "ber-Kr\xc3\xa4he.ini";
  const std::string map = WriteMap(TwoRooms());
  for (const auto& [file, bytes] :
       {std::pair{name, map}, std::pair{own, std::string("[Episode1]\nMap1=" + name + "\n[" + name +
                                                         "]\nTitle=Krähe\n")}}) {
    const HostFile out = OpenHostFile(file, HostAccess::Replace);
    ASSERT_NE(out, NoHostFile);
    ASSERT_TRUE(WriteHostFile(out, bytes));
    ASSERT_TRUE(CloseHostFile(out));
  }
  const MapSummary summary = Summary(name);
  EXPECT_TRUE(summary.file.read) << summary.file.why;
  EXPECT_EQ(summary.reading.facts.fault, "");
  EXPECT_EQ(summary.title.title, "Krähe");
  const std::vector<FactRow> rows = FactRows(summary);
  EXPECT_EQ(Value(rows, "file"), name);
  EXPECT_EQ(Value(rows, "check"), "ok");
}

// An episode file of 8 MiB beside 200 maps: read and parsed once for all of
// them, not once a map (which took seconds): an edit that keeps its size is
// not seen by the shelf, one that changes it is.
TEST_F(MapSummaryTest, AShelfReadsEachEpisodeFileOnceForAllTheMapsOfAFolder) {
  std::string big = "[Episode1]\nTitle=Big\nMap1=MAP0007\n[MAP0007]\nTitle=Seven\n";
  while (big.size() < 8u << 20) big += "; a comment line that the game reads past\n";
  WriteFile("BIG.INI", big);
  const std::string map = WriteMap(SquareRoom());
  for (int i = 1; i <= 200; ++i) WriteFile(MapName(i), map);
  EpisodeShelf shelf;
  std::string bytes;
  auto summary = [&](int i) {
    return ReadMapSummary(CurrentFolderSource(), MapName(i), bytes, MapSurroundings::Read, &shelf);
  };
  for (int i = 1; i <= 200; ++i) {
    const MapSummary s = summary(i);
    EXPECT_EQ(s.episodes.size(), i == 7 ? 1u : 0u) << i;
    EXPECT_EQ(s.title.title, i == 7 ? "Seven" : "") << i;
  }
  std::string same = big;
  same.replace(same.find("Title=Seven"), 11, "Title=Eight");
  WriteFile("BIG.INI", same);
  EXPECT_EQ(summary(7).title.title, "Seven") << "read again though its size is the same";
  WriteFile("BIG.INI", "[Episode1]\nMap1=MAP0007\n[MAP0007]\nTitle=Changed\n");
  EXPECT_EQ(summary(7).title.title, "Changed");
  // Without a shelf kept from map to map, every map reads it anew.
  WriteFile("BIG.INI", "[Episode1]\nMap1=MAP0007\n[MAP0007]\nTitle=Sevens\n");
  EXPECT_EQ(ReadMapSummary(CurrentFolderSource(), MapName(7), bytes).title.title, "Sevens");
}

TEST(MapFactsTest, TheSizeIsTheStatusLinesWholeKilobytesAndOneMore) {
  const std::pair<std::uintmax_t, const char*> cases[] = {
      {0, "1 KB"}, {1023, "1 KB"}, {1024, "2 KB"}, {2097152 * 1024ull, "2097153 KB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

// Sprites of type 1 are the single-player and co-op starts, of type 2 the
// BloodBath starts.
TEST(MapFactsTest, StartsCountCoopAndBloodBathSprites) {
  struct Case {
    std::vector<std::int16_t> types;
    std::string starts;
    FactTone tone;
  };
  const std::vector<Case> cases = {
      {{1}, "1 co-op, 0 BloodBath", FactTone::Plain},
      {{1, 1, 1, 1, 2, 2, 6}, "4 co-op, 2 BloodBath", FactTone::Plain},
      {{2, 2}, "0 co-op, 2 BloodBath", FactTone::Fault},  // no start for a player
      {{}, "0 co-op, 0 BloodBath", FactTone::Fault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starts);
    WrittenMap map = SquareRoom();
    map.sprites.clear();
    for (std::int16_t type : c.types) map.sprites.push_back({10, 10, 0, type});
    const std::vector<FactRow> rows = RowsOf(WriteMap(map));
    EXPECT_EQ(Value(rows, "starts"), c.starts);
    for (const FactRow& row : rows) {
      if (row.id == "starts") {
        EXPECT_EQ(row.tone, c.tone);
      }
    }
  }
}

// A map within every limit of DOS Blood plays there; one past any of them
// plays in a port only, and the row says which count is over.
TEST(MapFactsTest, LimitsAreDosBloodsAndOverThemPortsOnly) {
  auto rooms = [](int sectors, int walls) {
    WrittenMap map;
    for (int i = 0; i < walls; ++i) {
      map.walls.push_back({i, i % 2 * 10, static_cast<std::int16_t>((i + 1) % walls)});
    }
    for (int i = 0; i < sectors; ++i) map.sectors.push_back({0, 1, false});
    map.sprites = {{0, 0, 0, 1}};
    return map;
  };
  struct Case {
    const char* name;
    WrittenMap map;
    std::string limits;
  };
  WrittenMap extraSectors = rooms(513, 4);
  for (WrittenSector& s : extraSectors.sectors) s.extra = true;
  WrittenMap extraWalls = rooms(1, 513);
  for (WrittenWall& w : extraWalls.walls) w.extra = true;
  WrittenMap sprites = rooms(1, 4);
  sprites.sprites.resize(4097, {0, 0, 0, 1});
  WrittenMap extraSprites = rooms(1, 4);
  extraSprites.sprites.resize(2050, {0, 0, 0, 1, true});  // the first without
  WrittenMap atLimits = rooms(1024, 8192);
  atLimits.sprites.resize(4096, {0, 0, 0, 1});
  for (int i = 0; i < 512; ++i) atLimits.sectors[i].extra = atLimits.walls[i].extra = true;
  for (int i = 0; i < 2048; ++i) atLimits.sprites[i].extra = true;
  const std::vector<Case> cases = {
      {"at every limit", atLimits, "DOS Blood's"},
      {"sectors", rooms(1025, 4), "ports only: 1025 sectors of 1024"},
      {"walls", rooms(1, 8193), "ports only: 8193 walls of 8192"},
      {"sprites", sprites, "ports only: 4097 sprites of 4096"},
      {"extra sprites", extraSprites, "ports only: 2049 extra sprites of 2048"},
      {"extra walls", extraWalls, "ports only: 513 extra walls of 512"},
      {"extra sectors", extraSectors, "ports only: 513 extra sectors of 512"},
      {"two counts", rooms(1025, 8193), "ports only: 1025 sectors of 1024, 8193 walls of 8192"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FactRow> rows = RowsOf(WriteMap(c.map));
    EXPECT_EQ(Value(rows, "check"), "ok");
    EXPECT_EQ(Value(rows, "dosLimits"), c.limits);
  }
}

// The version as the game's loader takes it: any 7.x is its format, 7.1 and
// 7.2 made for the ports' extended features; 6.x only NBlood loads. Extra
// records larger than the game's own are refused.
TEST(MapFactsTest, FormatAndCheckAsTheLoaderDecides) {
  struct Case {
    int major, minor;
    std::int32_t xSprite, xWall, xSector;
    std::string format, check;
  };
  const std::vector<Case> cases = {
      {7, 0, 56, 24, 60, "7.0", "ok"},
      {7, 1, 56, 24, 60, "7.1 (extended)", "ok"},
      {7, 2, 56, 24, 60, "7.2 (extended)", "ok"},
      {7, 3, 56, 24, 60, "7.3", "ok"},
      {7, 255, 56, 24, 60, "7.255", "ok"},
      {6, 3, 56, 24, 60, "6.3 (older, not loaded by Raze)", "ok"},
      {7, 0, 40, 0, 7, "7.0", "ok"},
      {7, 0, 57, 24, 60, "7.0", "damaged: extra sprite records of 57 bytes, above 56"},
      {7, 0, 56, 25, 60, "7.0", "damaged: extra wall records of 25 bytes, above 24"},
      {7, 0, 56, 24, 61, "7.0", "damaged: extra sector records of 61 bytes, above 60"},
      {8, 0, 56, 24, 60, "unknown", "damaged: not a Blood map"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format + " " + c.check);
    WrittenMap map = TwoRooms();
    map.major = c.major, map.minor = c.minor;
    map.xSpriteSize = c.xSprite, map.xWallSize = c.xWall, map.xSectorSize = c.xSector;
    const std::vector<FactRow> rows = RowsOf(WriteMap(map));
    EXPECT_EQ(Value(rows, "format"), c.format);
    EXPECT_EQ(Value(rows, "check"), c.check);
  }
}

// What the walk did not reach is not counted: no kills of sprites it never
// read, no starts, no limits, and no counts at all without a header.
TEST(MapFactsTest, ADamagedMapShowsOnlyWhatWasRead) {
  const std::string sound = WriteMap(TwoRooms());
  std::string crc = sound;
  crc.back() = static_cast<char>(crc.back() ^ 1);
  struct Case {
    const char* name;
    std::string bytes;
    std::string sectors, starts, limits, kills;
  };
  const std::vector<Case> cases = {
      {"the CRC", crc, "2", "1 co-op, 0 BloodBath", "DOS Blood's", ""},
      {"cut in the sprites", sound.substr(0, sound.size() - 30), "2", "unknown", "unknown",
       "unknown"},
      {"cut in the header", sound.substr(0, 20), "-", "-", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FactRow> rows = RowsOf(c.bytes);
    EXPECT_EQ(Value(rows, "sectors"), c.sectors);
    EXPECT_EQ(Value(rows, "starts"), c.starts);
    EXPECT_EQ(Value(rows, "dosLimits"), c.limits);
    EXPECT_EQ(Value(rows, "kills", "Kills"), c.kills);
    int parts = 0;
    for (const FactRow& row : rows) parts += row.part;
    EXPECT_EQ(parts, c.kills.empty() ? 5 : 0);
  }
}

TEST(MapFactsTest, JsonTextsEscapeWhatWouldActOnATerminal) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"a \"b\" \\", "\"a \\\"b\\\" \\\\\""},
      {"\x1b]0;x\x07", "\"\\u001b]0;x\\u0007\""},
      {"\xc2\x9b"
       "2J",
       "\"\\u009b2J\""},  // C1 in UTF-8
      {"\x9b"
       "2J",
       "\"\\u009b2J\""},  // a lone byte, read as Latin-1
      {"Kr\xc3\xa4he", "\"Kr\xc3\xa4he\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonText(text), json);
}

}  // namespace

}  // namespace gl
