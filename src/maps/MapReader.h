// A map file's bytes read into what a player sees of it: the facts, the walls
// to draw and the check. Pure: the callers read the file, this never does.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

enum class MapFormat {
  Unknown,   // the signature or the version was not read
  Game,      // 7.x but 7.1 and 7.2: the format the game loads
  Extended,  // 7.1 or 7.2: made for the extended features of the ports
  Older,     // 6.x: unscrambled; NBlood loads it, Raze does not
};

// The five difficulties, easiest first.
constexpr int Difficulties = 5;

// How far the walk through the file came: every section up to this one was
// read whole, so the facts counted in them are known. A fault in a later
// section leaves them as they were read.
enum class MapPart { Nothing, Header, Sectors, Walls, Sprites, Whole };

// What DOS Blood holds at most; the ports hold more, so a map past any of
// them plays in a port only.
struct MapLimits {
  int sectors = 1024, walls = 8192, sprites = 4096;
  int extraSprites = 2048, extraWalls = 512, extraSectors = 512;
};
constexpr MapLimits DosLimits{};

struct MapFacts {
  MapFormat format = MapFormat::Unknown;
  int versionMajor = 0;
  int versionMinor = 0;
  MapPart readTo = MapPart::Nothing;
  // The header's counts, known from MapPart::Header on.
  int sectors = 0;
  int walls = 0;
  int sprites = 0;
  // The records followed by an extra record, known once their section is read.
  int extraSectors = 0;
  int extraWalls = 0;
  int extraSprites = 0;
  // Known from MapPart::Sprites on.
  std::array<int, Difficulties> kills{};
  bool playerStart = false;
  int coopStarts = 0;       // sprites of type 1: the single-player and co-op starts
  int bloodBathStarts = 0;  // sprites of type 2
  std::string fault;        // empty: the map is sound; else what is damaged
};

// One wall from its start to the start of its point2 wall. Two-sided walls,
// which both rooms list, come once.
struct MapSegment {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool solid = true;  // one-sided, the outline; else between two rooms
  int wall = -1;      // the wall of `MapReading::walls` it is drawn from
};

// A room of the map: its walls, in a run from firstWall, and its heights.
// z grows downward, so a higher floor has a smaller floorZ.
struct MapSector {
  std::int16_t firstWall = 0, wallCount = 0;
  std::int32_t ceilingZ = 0, floorZ = 0;
  bool skyFloor = false;  // the floor is open sky (floorStat bit 0)
};

// A wall from its point to the point of its point2 wall. nextWall and
// nextSector are the wall and the room on the other side, -1 for a solid
// wall; as the file gives them, so they may point anywhere.
struct MapWall {
  std::int32_t x = 0, y = 0;
  std::int16_t point2 = 0, nextWall = -1, nextSector = -1;
};

struct MapReading {
  MapFacts facts;
  // Every sector read before the first fault; firstWall is checked to be
  // one of the walls, wallCount is not.
  std::vector<MapSector> sectors;
  // Every wall, filled with the segments.
  std::vector<MapWall> walls;
  // Filled once every wall and its point2 have been checked, even when a
  // later section is damaged, so a map the game refuses still shows its plan.
  std::vector<MapSegment> segments;
  bool hasStart = false;  // the first player start, where it stands
  std::int32_t startX = 0, startY = 0;
  // Where it faces: 2048 units a turn, 0 towards growing x, 512 towards
  // growing y (down the plan), as the file gives it.
  std::int16_t startAngle = 0;
};

// Every map file starts with it.
constexpr std::string_view MapSignature{"BLM\x1a", 4};

MapReading ReadMap(std::string_view bytes);

// The CRC-32 that closes every map (the common IEEE one, as zlib's).
std::uint32_t MapCrc(std::string_view bytes);

// "7.0", "7.2 (extended)", "6.1 (older, not loaded by Raze)".
std::string FormatText(const MapFacts& facts);

}  // namespace gl
