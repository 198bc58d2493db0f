// The writer follows the format's layout field by field, with its own CRC,
// so a fault of the reader's walk or CRC cannot hide in both.
#include "MapWriter.h"

#include <algorithm>

namespace gl {

namespace {

// The low byte goes out first. The masks keep two's complement for negatives, so -1 is written FF
// FF, and drop what lies above 16 bits: 70000 is written as 4464.
void Put16(std::string& out, int v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put32(std::string& out, std::int32_t v) { Put32(out, static_cast<std::uint32_t>(v)); }

// XORs each byte with the low byte of a key that counts up by one per byte, so applying it twice
// gives the plain bytes back. The key 0x7474614D starts with 4D, then 4E.
void Scramble(std::string& bytes, std::size_t from, std::uint32_t key) {
  for (std::size_t i = from; i < bytes.size(); ++i) {
    bytes[i] = static_cast<char>(bytes[i] ^ static_cast<char>((key + (i - from)) & 0xFF));
  }
}

// Takes the record by value, so the caller's copy stays plain. The key starts afresh at each
// record's first byte.
void Append(std::string& out, std::string record, bool scrambled, std::uint32_t key) {
  if (scrambled) Scramble(record, 0, key);
  out += record;
}

// Only -1 means "use the list's size"; a given 0 is written as 0, so a test can make the header
// disagree with the lists.
int CountOr(int given, std::size_t size) { return given != -1 ? given : static_cast<int>(size); }

// An extra record of a size the format does not allow is left out.
std::string Extra(std::int32_t size, char fill) {
  // Without the clamp a negative size would turn into a huge length.
  return std::string(static_cast<std::size_t>(std::max(size, std::int32_t{0})), fill);
}

}  // namespace

std::uint32_t WriterCrc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char b : bytes) {
    // A plain char may be signed; from 0x80 on it would then spread ones into the upper 24 bits.
    crc ^= static_cast<unsigned char>(b);
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
    // goes in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void CloseWithCrc(std::string& bytes) {
  // The old CRC must go before the new one is taken over the rest. Needs at least four bytes.
  bytes.resize(bytes.size() - 4);
  Put32(bytes, WriterCrc(bytes));
}

std::string WriteMap(const WrittenMap& map) {
  const bool scrambled = map.major == 7;
  const auto revision = static_cast<std::uint32_t>(map.revision);
  const int walls = CountOr(map.wallCount, map.walls.size());
  std::string out = "BLM\x1a";
  out.push_back(static_cast<char>(map.minor));
  out.push_back(static_cast<char>(map.major));

  std::string header;
  Put32(header, std::int32_t{100});  // start x, y, z
  Put32(header, std::int32_t{200});
  Put32(header, std::int32_t{0});
  Put16(header, 512);  // angle
  Put16(header, 0);    // sector
  Put16(header, map.skyBits);
  Put32(header, std::int32_t{0});  // visibility
  Put32(header, map.songId);
  header.push_back(0);  // parallax type
  Put32(header, map.revision);
  Put16(header, CountOr(map.sectorCount, map.sectors.size()));
  Put16(header, walls);
  Put16(header, CountOr(map.spriteCount, map.sprites.size()));
  Append(out, header, scrambled && map.scrambleHeader, 0x7474614D);

  if (scrambled) {
    std::string second(64, 'x');
    Put32(second, map.xSpriteSize);
    Put32(second, map.xWallSize);
    Put32(second, map.xSectorSize);
    second.resize(128, '\0');
    // The key is the wall count as the header states it, even where that differs from the list.
    Append(out, second, true, static_cast<std::uint32_t>(walls));
  }
  const std::int32_t xSector = scrambled ? map.xSectorSize : 60;
  const std::int32_t xWall = scrambled ? map.xWallSize : 24;
  const std::int32_t xSprite = scrambled ? map.xSpriteSize : 56;

  // Sky bits the format does not allow are written without their offsets.
  const int skyTiles = map.skyBits >= 0 && map.skyBits <= 16 ? 1 << map.skyBits : 0;
  std::string sky;
  for (int i = 0; i < skyTiles; ++i) Put16(sky, 0);
  // The key is the table's length in bytes: skyBits 1 gives 2 tiles and key 4.
  Append(out, sky, scrambled, static_cast<std::uint32_t>(2 * skyTiles));

  for (const WrittenSector& s : map.sectors) {
    std::string r;
    Put16(r, s.firstWall);
    Put16(r, s.wallCount);
    Put32(r, s.ceilingZ);
    Put32(r, s.floorZ);
    Put16(r, 0);                   // ceilingStat
    Put16(r, s.skyFloor ? 1 : 0);  // floorStat
    // The fields so far take 16 bytes; the padding puts the extra index at offset 38 and makes the
    // record 40 bytes.
    r.resize(38, '\0');
    Put16(r, s.extra ? 1 : 0);
    Append(out, r, scrambled, revision * 40);
    // The extra record bypasses Append and so stays unscrambled.
    if (s.extra) out += Extra(xSector, '\x5a');
  }
  for (const WrittenWall& w : map.walls) {
    std::string r;
    Put32(r, w.x);
    Put32(r, w.y);
    Put16(r, w.point2);
    Put16(r, w.nextWall);
    Put16(r, w.nextSector);
    r.resize(30, '\0');
    Put16(r, w.extra ? 1 : 0);
    // At revision 3 the low byte is 0x78 | 0x4D, so the key starts at 0x7D.
    Append(out, r, scrambled, (revision * 40) | 0x7474614D);
    if (w.extra) out += Extra(xWall, '\xa5');
  }
  for (const WrittenSprite& s : map.sprites) {
    std::string r;
    Put32(r, s.x);
    Put32(r, s.y);
    Put32(r, std::int32_t{0});
    r.resize(24, '\0');
    Put16(r, 0);  // sector
    Put16(r, s.status);
    Put16(r, s.angle);
    r.resize(38, '\0');
    Put16(r, s.type);
    Put16(r, 0);
    Put16(r, s.extra ? 1 : 0);
    Append(out, r, scrambled, (revision * 44) | 0x7474614D);
    if (s.extra) {
      std::string x = Extra(xSprite, '\0');
      // Bits 119 to 123 the skill mask, bit 124 single-player out.
      const unsigned bits =
          static_cast<unsigned>(s.skillMask & 0x1F) | (s.singlePlayerOut ? 0x20u : 0u);
      // Bit 119 is the top bit of byte 14, bits 120 to 124 the low five of byte 15; a record too
      // short for them goes without.
      for (int b = 0; b < 6; ++b) {
        const int n = 119 + b;
        if ((bits >> b) & 1 && std::size_t(n / 8) < x.size()) {
          x[static_cast<std::size_t>(n / 8)] = static_cast<char>(x[n / 8] | (1 << (n % 8)));
        }
      }
      out += x;
    }
  }
  // The CRC covers the bytes as written, scrambling included.
  Put32(out, WriterCrc(out));
  return out;
}

WrittenMap SquareRoom(std::int32_t side) {
  WrittenMap map;
  // The walls chain 0, 1, 2, 3 and back to 0 through point2.
  map.sectors = {{0, 4, false}};
  map.walls = {{0, 0, 1}, {side, 0, 2}, {side, side, 3}, {0, side, 0}};
  map.sprites = {{side / 2, side / 2, 0, 1}};
  return map;
}

WrittenMap TwoRooms() {
  WrittenMap map;
  map.sectors = {{0, 4, true}, {4, 4, false}};
  // Room 0 from x 0 to 1000, room 1 from 1000 to 2000; wall 1 and wall 7
  // are the shared one, each from its own side.
  map.walls = {{0, 0, 1},    {1000, 0, 2, 7, 1}, {1000, 1000, 3}, {0, 1000, 0},
               {1000, 0, 5}, {2000, 0, 6},       {2000, 1000, 7}, {1000, 1000, 4, 1, 0, true}};
  map.sprites = {{500, 500, 0, 1}, {1500, 500, 6, 201}};
  return map;
}

}  // namespace gl
