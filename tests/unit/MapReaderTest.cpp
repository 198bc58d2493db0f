// The map reader on maps written by the tests' own writer: the facts of
// both formats, the kills by difficulty, the walls to draw, and damage.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "MapWriter.h"
#include "maps/MapReader.h"

namespace gl {

namespace {

using Kills = std::array<int, 5>;

TEST(MapReaderTest, CrcIsTheCommonOne) {
  EXPECT_EQ(MapCrc("123456789"), 0xCBF43926u);  // the check value of CRC-32/IEEE
  // With no bytes, the starting value and the final inversion of CRC-32 cancel out, so the result
  // is 0.
  EXPECT_EQ(MapCrc(""), 0u);
}

// Every length up to a few blocks past the folding's least, every start
// within a block, against the writer's bit-by-bit CRC.
TEST(MapReaderTest, CrcOfEveryLengthIsTheBitwiseOne) {
  // 1200 bytes leave room for the loop below, which uses at most the first 300, and for one longer
  // run at the end.
  std::string bytes(1200, '\0');
  std::uint32_t seed = 12345;
  for (char& b : bytes) {
    // The unsigned product wraps at 32 bits, which is well defined. The fixed seed gives the same
    // bytes on every run, so a failing length can be reproduced.
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 23 are taken because the low bits of such a generator repeat after a few steps.
    b = static_cast<char>(seed >> 16);
  }
  for (std::size_t start : {0u, 1u, 7u}) {
    // The bound keeps start + length within 300, so substr never shortens a part: from start 7 the
    // longest part is 293 bytes.
    for (std::size_t length = 0; length + start <= 300; ++length) {
      const std::string part = bytes.substr(start, length);
      // ASSERT ends the test at the first wrong length. Otherwise one mistake could report
      // hundreds of them.
      ASSERT_EQ(MapCrc(part), WriterCrc(part)) << "length " << length << " from " << start;
    }
  }
  EXPECT_EQ(MapCrc(bytes), WriterCrc(bytes));
  // As a char, 0xff is negative where char is signed, so a table index made from it without a cast
  // to unsigned would show here.
  EXPECT_EQ(MapCrc(std::string(4096, '\xff')), WriterCrc(std::string(4096, '\xff')));
}

// A map that must read without fault, with the two facts that differ from case to case. The test
// body holds the other expectations, which are the same for every case.
struct SoundCase {
  const char* name;
  WrittenMap map;
  MapFormat format;
  const char* formatText;
};

// Takes the map by value, so each case edits its own copy and can stand inside an initializer
// list. The edit is a plain function pointer, so a lambda given here must not capture anything.
WrittenMap With(WrittenMap map, void (*edit)(WrittenMap&)) {
  edit(map);
  return map;
}

TEST(MapReaderTest, SoundMapsOfBothFormatsGiveTheirFacts) {
  // The sky cases are the two ends of the allowed range. The table holds a two-byte offset for
  // each of 2^bits entries: one sky bit takes 4 bytes, 15 bits take 65536, and everything after
  // the table moves with it.
  const std::vector<SoundCase> cases = {
      {"7.0 scrambled header", TwoRooms(), MapFormat::Game, "7.0"},
      {"7.0 plain header, song id as key",
       With(TwoRooms(),
            [](WrittenMap& m) {
              m.scrambleHeader = false;
              m.songId = 0x7474614D;
            }),
       MapFormat::Game, "7.0"},
      {"7.0 plain header, song id swapped",
       With(TwoRooms(),
            [](WrittenMap& m) {
              m.scrambleHeader = false;
              // The same four bytes as 0x7474614D in reverse order. Both orders must be accepted.
              m.songId = 0x4D617474;
            }),
       MapFormat::Game, "7.0"},
      {"7.1", With(TwoRooms(), [](WrittenMap& m) { m.minor = 1; }), MapFormat::Extended,
       "7.1 (extended)"},
      {"7.2, revision that wraps the keys",
       With(TwoRooms(),
            [](WrittenMap& m) {
              m.minor = 2;
              // This is 12 below the largest signed 32-bit value, so a key made by multiplying it
              // or adding more than 12 leaves the signed range. Reader and writer must wrap alike.
              m.revision = 0x7FFFFFF3;
            }),
       MapFormat::Extended, "7.2 (extended)"},
      {"6.3 plain", With(TwoRooms(), [](WrittenMap& m) { m.major = 6, m.minor = 3; }),
       MapFormat::Older, "6.3 (older, not loaded by Raze)"},
      {"no sky bits", With(TwoRooms(), [](WrittenMap& m) { m.skyBits = 0; }), MapFormat::Game,
       "7.0"},
      {"15 sky bits", With(TwoRooms(), [](WrittenMap& m) { m.skyBits = 15; }), MapFormat::Game,
       "7.0"},
      // The extra records are as long as the second header says, up to
      // the game's own sizes.
      {"other extra sizes",
       With(TwoRooms(),
            [](WrittenMap& m) {
              // Each size is below the game's own 60, 24 and 56. With 0, a wall marked as having
              // an extra record is followed by no bytes at all.
              m.xSectorSize = 7, m.xWallSize = 0, m.xSpriteSize = 40;
              // Without this no sprite of TwoRooms() has an extra record, and the size of 40 would
              // not be put to use.
              m.sprites[1].extra = true;
            }),
       MapFormat::Game, "7.0"},
  };
  // The edits change how the map is stored, not its rooms, walls or sprites, so one set of counts
  // fits all the cases.
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapReading r = ReadMap(WriteMap(c.map));
    EXPECT_EQ(r.facts.fault, "");
    EXPECT_EQ(r.facts.format, c.format);
    EXPECT_EQ(FormatText(r.facts), c.formatText);
    EXPECT_EQ(r.facts.sectors, 2);
    EXPECT_EQ(r.facts.walls, 8);
    EXPECT_EQ(r.facts.sprites, 2);
    EXPECT_TRUE(r.facts.playerStart);
    EXPECT_EQ(r.facts.kills, (Kills{1, 1, 1, 1, 1}));
  }
}

// Sprites to add to an empty room and the kills they must give, easiest difficulty first.
struct KillCase {
  const char* name;
  std::vector<WrittenSprite> sprites;
  Kills kills;
};

TEST(MapReaderTest, KillsCountMonstersThatSinglePlayerKeepsAtEachDifficulty) {
  // The values are x, y, status and type. Status 6 and type 201 together make a counted monster;
  // the cases below change one or the other.
  const WrittenSprite monster{0, 0, 6, 201};
  // Bit i of the mask leaves the monster out at difficulty i, counted from 0 at the easiest:
  // 0b11000 gives {1, 1, 1, 0, 0}. In the mixed case the plain monster adds 1 everywhere, 0b00011
  // adds {0, 0, 1, 1, 1}, 0b10000 adds {1, 1, 1, 1, 0} and the rat nothing, which sums to {2, 2,
  // 3, 3, 2}.
  auto masked = [&](int mask, bool singleOut = false) {
    WrittenSprite s = monster;
    // The mask and the single-player flag belong to the extra record, so they count only when the
    // sprite has one.
    s.extra = true;
    s.skillMask = mask;
    s.singlePlayerOut = singleOut;
    return s;
  };
  const std::vector<KillCase> cases = {
      {"none", {}, {0, 0, 0, 0, 0}},
      {"monster without extra", {monster, monster}, {2, 2, 2, 2, 2}},
      {"extra, no bits", {masked(0)}, {1, 1, 1, 1, 1}},
      {"left out at the easiest", {masked(0b00001)}, {0, 1, 1, 1, 1}},
      {"only at the hardest", {masked(0b01111)}, {0, 0, 0, 0, 1}},
      {"left out at the two hardest", {masked(0b11000)}, {1, 1, 1, 0, 0}},
      {"left out of single player", {masked(0, true)}, {0, 0, 0, 0, 0}},
      {"not a monster's status", {{0, 0, 0, 201}, {0, 0, 5, 201}}, {0, 0, 0, 0, 0}},
      {"bat, rat, burning innocent, innocent",
       {{0, 0, 6, 219}, {0, 0, 6, 220}, {0, 0, 6, 239}, {0, 0, 6, 245}},
       {0, 0, 0, 0, 0}},
      {"types beside the left-out ones", {{0, 0, 6, 218}, {0, 0, 6, 244}}, {2, 2, 2, 2, 2}},
      {"mixed", {monster, masked(0b00011), masked(0b10000), {0, 0, 6, 220}}, {2, 2, 3, 3, 2}},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int major : {7, 6}) {
      WrittenMap map = SquareRoom();
      map.major = major;
      // Added after the room's own sprites, which hold no monster: the case "none" expects zeros.
      map.sprites.insert(map.sprites.end(), c.sprites.begin(), c.sprites.end());
      const MapReading r = ReadMap(WriteMap(map));
      EXPECT_EQ(r.facts.fault, "");
      EXPECT_EQ(r.facts.kills, c.kills) << "format " << major;
    }
  }
}

TEST(MapReaderTest, PlayerStartIsTheFirstSpriteOfTypeOne) {
  WrittenMap map = SquareRoom();
  // The positions all differ, so taking the first sprite of any type, or the last of type 1, would
  // give other coordinates.
  map.sprites = {{10, 20, 0, 2}, {30, 40, 0, 1}, {50, 60, 0, 1}};
  MapReading r = ReadMap(WriteMap(map));
  EXPECT_TRUE(r.facts.playerStart);
  EXPECT_TRUE(r.hasStart);
  EXPECT_EQ(r.startX, 30);
  EXPECT_EQ(r.startY, 40);

  map.sprites = {{10, 20, 0, 2}};
  r = ReadMap(WriteMap(map));
  EXPECT_FALSE(r.facts.playerStart);
  EXPECT_FALSE(r.hasStart);
}

TEST(MapReaderTest, EachWallGoesToItsPoint2AndASharedWallComesOnce) {
  const MapReading r = ReadMap(WriteMap(TwoRooms()));
  ASSERT_EQ(r.facts.fault, "");
  // A local copy of the segment's fields with a defaulted comparison, so that whole lists can be
  // compared in one step.
  struct Line {
    std::int32_t x1, y1, x2, y2;
    bool solid;
    int wall;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;
  for (const MapSegment& s : r.segments) {
    lines.push_back({s.x1, s.y1, s.x2, s.y2, s.solid, s.wall});
  }
  // Wall 7, the shared one from the second room's side, comes as wall 1.
  const std::vector<Line> expected = {
      {0, 0, 1000, 0, true, 0},          {1000, 0, 1000, 1000, false, 1},
      {1000, 1000, 0, 1000, true, 2},    {0, 1000, 0, 0, true, 3},
      {1000, 0, 2000, 0, true, 4},       {2000, 0, 2000, 1000, true, 5},
      {2000, 1000, 1000, 1000, true, 6},
  };
  // The order counts too: segments come by wall number, with 7 missing. Wall 3 closes the first
  // room by running back to the point of wall 0, and only wall 1, which has a room on its other
  // side, is not solid.
  EXPECT_EQ(lines, expected);
}

// What the plan fills and draws by: each room's walls and heights, the
// room across each wall, the start's facing; in both formats, with values
// whose every byte differs so a field read from the wrong offset shows.
TEST(MapReaderTest, RoomsGiveTheirWallsHeightsAndSkyAndTheStartItsAngle) {
  for (int major : {7, 6}) {
    SCOPED_TRACE(major);
    WrittenMap map = TwoRooms();
    map.major = major;
    map.sectors[0].ceilingZ = -0x01020304, map.sectors[0].floorZ = 0x05060708;
    // One height close to the top of the signed 32-bit range and one small negative, so a field
    // cut to fewer bits or read as unsigned would not match.
    map.sectors[1].ceilingZ = 0x7FFFFFF0, map.sectors[1].floorZ = -2;
    map.sectors[1].skyFloor = true;
    map.sprites[0].angle = 1536;
    // Its angle of 512 must not replace the 1536 of the first start.
    map.sprites.push_back({0, 0, 0, 1, false, 0, false, 512});  // a later start
    const MapReading r = ReadMap(WriteMap(map));
    ASSERT_EQ(r.facts.fault, "");
    // The size is asserted before the elements are used, since indexing past the end of a vector
    // is undefined. The walls get the same check below.
    ASSERT_EQ(r.sectors.size(), 2u);
    EXPECT_EQ(r.sectors[0].firstWall, 0);
    EXPECT_EQ(r.sectors[0].wallCount, 4);
    EXPECT_EQ(r.sectors[0].ceilingZ, -0x01020304);
    EXPECT_EQ(r.sectors[0].floorZ, 0x05060708);
    EXPECT_FALSE(r.sectors[0].skyFloor);
    EXPECT_EQ(r.sectors[1].firstWall, 4);
    EXPECT_EQ(r.sectors[1].wallCount, 4);
    EXPECT_EQ(r.sectors[1].ceilingZ, 0x7FFFFFF0);
    EXPECT_EQ(r.sectors[1].floorZ, -2);
    EXPECT_TRUE(r.sectors[1].skyFloor);
    ASSERT_EQ(r.walls.size(), map.walls.size());
    for (std::size_t i = 0; i < map.walls.size(); ++i) {
      SCOPED_TRACE(i);
      const WrittenWall& w = map.walls[i];
      EXPECT_EQ(r.walls[i].x, w.x);
      EXPECT_EQ(r.walls[i].y, w.y);
      EXPECT_EQ(r.walls[i].point2, w.point2);
      EXPECT_EQ(r.walls[i].nextWall, w.nextWall);
      EXPECT_EQ(r.walls[i].nextSector, w.nextSector);
    }
    EXPECT_EQ(r.startAngle, 1536);
  }
}

// A fault in the walls keeps the rooms read before it; the walls, which
// are not all there, are left out with the segments.
TEST(MapReaderTest, AFaultInTheWallsKeepsTheRoomsAndNoWalls) {
  // The map has walls 0 to 7, so 40 is out of range, and the fault comes at the fourth wall, after
  // both sectors were read.
  const MapReading r =
      ReadMap(WriteMap(With(TwoRooms(), [](WrittenMap& m) { m.walls[3].point2 = 40; })));
  EXPECT_EQ(r.facts.fault, "wall 3 points to wall 40");
  EXPECT_EQ(r.sectors.size(), 2u);
  EXPECT_TRUE(r.walls.empty());
  EXPECT_TRUE(r.segments.empty());
}

struct DamageCase {
  const char* name;
  std::string bytes;
  const char* fault;
};

// The edit comes before the writing, so the writer's CRC covers the edited values. A fault found
// in such a file is that of the field and not of the CRC.
std::string Written(void (*edit)(WrittenMap&)) { return WriteMap(With(TwoRooms(), edit)); }

// Changes bytes already written and leaves the old CRC in place unless the edit renews it. The
// bytes come by value, so the caller's sound map stays as it was.
std::string Edited(std::string bytes, void (*edit)(std::string&)) {
  edit(bytes);
  return bytes;
}

// The byte offsets of TwoRooms() in format 7 with one sky bit: 6 + 37
// header, 128 second header, 4 sky, sectors of 40 (the first with 60 more),
// walls of 32 (the last with 24 more), sprites of 44. A file cut at n bytes
// holds back its last 4 as the CRC.
constexpr std::size_t SecondHeaderAt = 43, SkyAt = 171, SectorsAt = 175, WallsAt = 315,
                      SpritesAt = 595, CrcAt = 683;

// The cuts and byte edits below rely on these offsets: two sprites of 44 from 595 end at 683, and
// the CRC makes 687 bytes. If the writer's map changes, this fails first and points to the
// constants.
TEST(MapReaderTest, TheLayoutOfTheTestMapIsTheFormats) {
  EXPECT_EQ(WriteMap(TwoRooms()).size(), CrcAt + 4);
}

TEST(MapReaderTest, DamagedMapsStopAtTheFirstFaultWithItsReason) {
  const std::string sound = WriteMap(TwoRooms());
  // A cut file gets no new CRC, and its last 4 bytes are held back as one. So cut(CrcAt) leaves
  // 679 bytes to walk, 4 short of the last sprite's end, and is a fault in the sprites. For the
  // sky, 3 + 4 leaves 3 of the table's 4 bytes.
  auto cut = [&](std::size_t size) { return sound.substr(0, size); };
  const std::vector<DamageCase> cases = {
      {"empty", "", "wrong signature"},
      {"three bytes", "BLM", "wrong signature"},
      {"signature", Edited(sound, [](std::string& b) { b[2] = 'N'; }), "wrong signature"},
      {"no version", cut(5), "cut short in the version"},
      {"version 8", Written([](WrittenMap& m) { m.major = 8; }), "not a Blood map"},
      {"version 5.2", Written([](WrittenMap& m) { m.major = 5, m.minor = 2; }), "not a Blood map"},
      {"the demo's old text", "BLM\x1a" + std::string("ABCD", 4), "not a Blood map"},
      {"in the header", cut(20), "cut short in the header"},
      {"format 6 with a song id",
       Written([](WrittenMap& m) { m.major = 6, m.songId = 0x7474614D; }),
       "wrong song id in the header"},
      {"song id not allowed", Written([](WrittenMap& m) { m.songId = 5; }),
       "wrong song id in the header"},
      {"negative sectors", Written([](WrittenMap& m) { m.sectorCount = -2; }),
       "negative counts in the header"},
      {"negative sprites", Written([](WrittenMap& m) { m.spriteCount = -3; }),
       "negative counts in the header"},
      {"sky bits 16", Written([](WrittenMap& m) { m.skyBits = 16; }), "sky bits outside 0 to 15"},
      {"sky bits negative", Written([](WrittenMap& m) { m.skyBits = -1; }),
       "sky bits outside 0 to 15"},
      {"in the second header", cut(SecondHeaderAt + 100), "cut short in the second header"},
      {"negative extra size", Written([](WrittenMap& m) { m.xWallSize = -24; }),
       "negative extra record sizes"},
      {"in the sky", cut(SkyAt + 3 + 4), "cut short in the sky offsets"},
      {"in a sector", cut(SectorsAt + 20), "cut short in the sectors"},
      {"in a sector's extra", cut(SectorsAt + 40 + 30), "cut short in the sectors"},
      {"in a wall", cut(WallsAt + 33), "cut short in the walls"},
      {"in a wall's extra", cut(SpritesAt - 10), "cut short in the walls"},
      {"in a sprite", cut(SpritesAt + 50), "cut short in the sprites"},
      {"without the CRC", cut(CrcAt), "cut short in the sprites"},
      {"in the CRC", cut(CrcAt + 2), "cut short in the sprites"},
      {"sectors past the end", Written([](WrittenMap& m) { m.sectorCount = 30000; }),
       "cut short in the sectors"},
      {"walls past the end", Written([](WrittenMap& m) { m.wallCount = 32000; }),
       "cut short in the walls"},
      {"sprites past the end", Written([](WrittenMap& m) { m.spriteCount = 9; }),
       "cut short in the sprites"},
      // A record length as large as the second header allows, in a file cut
      // short within it.
      {"sprite extra past the file's end",
       Written([](WrittenMap& m) { m.sprites[1].extra = true; }).substr(0, sound.size() + 56 - 30),
       "cut short in the sprites"},
      {"sprite extra larger than the game's", Written([](WrittenMap& m) {
                                                // The file is cut to 5000 bytes, far too few for
                                                // such a record, yet the expected fault is the size:
                                                // it must be refused before the record's bytes are
                                                // looked for.
                                                m.xSpriteSize = 1000000;
                                                m.sprites[1].extra = true;
                                              }).substr(0, 5000),
       "extra sprite records of 1000000 bytes, above 56"},
      {"bytes left after the sprites",
       Edited(sound,
              [](std::string& b) {
                // The bytes go between the end of the last sprite and the CRC, so the walk ends
                // with three bytes left before the final four.
                b.insert(CrcAt, "abc");
                CloseWithCrc(b);
              }),
       "3 bytes too many after the sprites"},
      {"CRC off by one bit", Edited(sound, [](std::string& b) { b[CrcAt + 1] ^= 0x10; }),
       "CRC does not match"},
      {"a changed wall", Edited(sound, [](std::string& b) { b[WallsAt + 1] ^= 1; }),
       "CRC does not match"},
      {"point2 out of range", Written([](WrittenMap& m) { m.walls[2].point2 = 9999; }),
       "wall 2 points to wall 9999"},
      {"point2 negative", Written([](WrittenMap& m) { m.walls[0].point2 = -1; }),
       "wall 0 points to wall -1"},
      {"point2 one past", Written([](WrittenMap& m) { m.walls[7].point2 = 8; }),
       "wall 7 points to wall 8"},
      {"first wall outside", Written([](WrittenMap& m) { m.sectors[1].firstWall = 8; }),
       "sector 1 starts at wall 8"},
      {"first wall negative", Written([](WrittenMap& m) { m.sectors[0].firstWall = -2; }),
       "sector 0 starts at wall -2"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The whole text is compared, so a map refused for another reason than the expected one fails
    // as well.
    EXPECT_EQ(ReadMap(c.bytes).facts.fault, c.fault);
  }
}

TEST(MapReaderTest, ACrcFaultStillGivesTheCountsAndThePlan) {
  std::string bytes = WriteMap(TwoRooms());
  // Only the stored CRC changes. The map's own bytes are intact, so its counts, kills and segments
  // must be those of the sound map: 8 walls, less the shared one drawn once, give 7 segments.
  bytes[CrcAt] ^= 1;
  const MapReading r = ReadMap(bytes);
  EXPECT_EQ(r.facts.fault, "CRC does not match");
  EXPECT_EQ(r.facts.walls, 8);
  EXPECT_EQ(r.segments.size(), 7u);
  EXPECT_EQ(r.facts.kills, (Kills{1, 1, 1, 1, 1}));
}

// Every shorter file is damaged; the sanitizer build catches a read past
// the end of the copy, which holds exactly the bytes given.
TEST(MapReaderTest, EveryPrefixOfASoundMapIsDamaged) {
  for (int major : {7, 6}) {
    WrittenMap written = TwoRooms();
    written.major = major;
    // The file now ends in an extra record, so the prefixes also cut through one of those.
    written.sprites[1].extra = true;
    const std::string map = WriteMap(written);
    // Stops one byte short of the full size, as the whole map is sound and has no fault.
    for (std::size_t size = 0; size < map.size(); ++size) {
      const std::string prefix = map.substr(0, size);
      // Only the presence of a fault is checked, since its text depends on where the cut falls.
      EXPECT_NE(ReadMap(prefix).facts.fault, "") << "format " << major << ", " << size << " bytes";
    }
  }
}

}  // namespace

}  // namespace gl
