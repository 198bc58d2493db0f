// Map files built from a description, in either format, scrambled and closed
// by their CRC as the game writes them, for the tests of the map reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gl {

struct WrittenSector {
  std::int16_t firstWall = 0, wallCount = 0;
  bool extra = false;
  std::int32_t ceilingZ = -8192, floorZ = 0;  // z grows downward
  bool skyFloor = false;                      // floorStat bit 0
};

struct WrittenWall {
  std::int32_t x = 0, y = 0;
  std::int16_t point2 = 0, nextWall = -1, nextSector = -1;
  bool extra = false;
};

struct WrittenSprite {
  std::int32_t x = 0, y = 0;
  std::int16_t status = 0, type = 0;
  bool extra = false;
  int skillMask = 0;  // bit d: left out at difficulty d
  bool singlePlayerOut = false;
  std::int16_t angle = 0;
};

struct WrittenMap {
  int major = 7, minor = 0;
  std::int32_t revision = 3;
  std::int16_t skyBits = 1;
  std::uint32_t songId = 0;    // as it reads once unscrambled
  bool scrambleHeader = true;  // format 7: the header scrambled or left plain
  std::int32_t xSpriteSize = 56, xWallSize = 24, xSectorSize = 60;
  std::vector<WrittenSector> sectors;
  std::vector<WrittenWall> walls;
  std::vector<WrittenSprite> sprites;
  // The header's counts when not those of the lists (-1: the lists' sizes).
  int sectorCount = -1, wallCount = -1, spriteCount = -1;
};

std::string WriteMap(const WrittenMap& map);

// The CRC-32 as the format names it (IEEE, reflected), bit by bit.
std::uint32_t WriterCrc(const std::string& bytes);

// A map's last four bytes made the CRC of the rest again, after an edit.
void CloseWithCrc(std::string& bytes);

// A square room of four solid walls, from (0, 0) to (side, side).
WrittenMap SquareRoom(std::int32_t side = 1024);
// Two rooms side by side sharing one wall, which each room lists: eight
// walls, seven lines to draw, one of them between the rooms.
WrittenMap TwoRooms();

}  // namespace gl
