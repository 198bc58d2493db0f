// A walk through the map's sections in file order, each record unscrambled
// into a small buffer of its own; the first fault ends the walk with a reason.
#include "maps/MapReader.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace gl {

namespace {

constexpr std::string_view Signature = MapSignature;
constexpr std::size_t HeaderSize = 37;
constexpr std::size_t SecondHeaderSize = 128;
constexpr std::size_t SectorSize = 40;
constexpr std::size_t WallSize = 32;
constexpr std::size_t SpriteSize = 44;
constexpr std::size_t CrcSize = 4;
// The extra record sizes of format 6, which has no second header to say so.
constexpr std::int64_t OlderXSpriteSize = 56, OlderXWallSize = 24, OlderXSectorSize = 60;
constexpr std::uint32_t HeaderKey = 0x7474614D;
constexpr std::uint32_t SongIdSwapped = 0x4D617474;
constexpr int MonsterStatus = 6;
constexpr int PlayerStartType = 1;
constexpr int BloodBathStartType = 2;
// Sprites with the monsters' status that the end-of-level count leaves out:
// bat, rat, burning innocent, innocent.
constexpr std::array<int, 4> NotCounted = {219, 220, 239, 245};

std::int32_t Int32At(const unsigned char* p) {
  const std::uint32_t u = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
  return static_cast<std::int32_t>(u);
}

std::int16_t Int16At(const unsigned char* p) {
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

void Scramble(unsigned char* bytes, std::size_t size, std::uint32_t key) {
  for (std::size_t i = 0; i < size; ++i) bytes[i] ^= static_cast<unsigned char>(key + i);
}

// What Scramble XORs a record of N bytes with; all zero for a record that is
// not scrambled.
template <std::size_t N>
std::array<unsigned char, N> KeyBytes(std::uint32_t key, bool scrambled) {
  std::array<unsigned char, N> bytes{};
  if (scrambled) Scramble(bytes.data(), N, key);
  return bytes;
}

// The bytes still to walk, the four of the CRC held back.
struct Walk {
  const unsigned char* data;
  std::size_t end;
  std::size_t at = 0;

  bool Has(std::int64_t size) const {
    return at <= end && size >= 0 && std::uint64_t(size) <= end - at;
  }
  // A record copied out, so unscrambling never writes to the caller's bytes.
  template <std::size_t N>
  bool Take(std::array<unsigned char, N>& record, std::uint32_t key, bool scrambled) {
    if (!Has(N)) return false;
    std::memcpy(record.data(), data + at, N);
    at += N;
    if (scrambled) Scramble(record.data(), N, key);
    return true;
  }
  // The same with the key's bytes worked out once for every record of a
  // kind: the thousands of walls and sprites are then unscrambled a record
  // at a time rather than a byte.
  template <std::size_t N>
  bool Take(std::array<unsigned char, N>& record, const std::array<unsigned char, N>& keyBytes) {
    if (!Has(N)) return false;
    std::memcpy(record.data(), data + at, N);
    at += N;
    for (std::size_t i = 0; i < N; ++i) record[i] ^= keyBytes[i];
    return true;
  }
  bool Skip(std::int64_t size) {
    if (!Has(size)) return false;
    at += static_cast<std::size_t>(size);
    return true;
  }
};

// Bit n of the little-endian bit string of an extra record, 0 past its end.
bool BitOf(const unsigned char* record, std::int64_t size, int n) {
  return n / 8 < size && (record[n / 8] >> (n % 8)) & 1;
}

constexpr int SkillMaskBit = 119;
constexpr int SinglePlayerOutBit = 124;

struct Sizes {
  std::int64_t xSector, xWall, xSprite;
};

struct Reader {
  MapReading r;
  Walk walk;
  std::size_t size = 0;
  bool scrambled = false;
  std::uint32_t revision = 0;
  int skyBits = 0;
  Sizes sizes{OlderXSectorSize, OlderXWallSize, OlderXSpriteSize};

  bool Fail(std::string reason) {
    r.facts.fault = std::move(reason);
    return false;
  }

  bool TooLarge(const char* kind, std::int64_t bytes, std::int64_t limit) {
    return Fail(std::string("extra ") + kind + " records of " + std::to_string(bytes) +
                " bytes, above " + std::to_string(limit));
  }

  bool ReadVersion() {
    if (size < Signature.size() ||
        std::memcmp(walk.data, Signature.data(), Signature.size()) != 0) {
      return Fail("wrong signature");
    }
    if (size < Signature.size() + 2) return Fail("cut short in the version");
    const int major = walk.data[5], minor = walk.data[4];
    r.facts.versionMajor = major;
    r.facts.versionMinor = minor;
    // The game's loader takes any 7.x as its format; 7.1 and 7.2 mark the
    // ports' extended features.
    if (major == 7) {
      r.facts.format = minor == 1 || minor == 2 ? MapFormat::Extended : MapFormat::Game;
    } else if (major == 6) {
      r.facts.format = MapFormat::Older;
    } else {
      // The signature but no format of the game's: some other file.
      return Fail("not a Blood map");
    }
    scrambled = major == 7;
    // A file too short for its CRC is cut short wherever its walk stops.
    walk.end = size < CrcSize ? 0 : size - CrcSize;
    walk.at = Signature.size() + 2;
    return true;
  }

  bool ReadHeader() {
    std::array<unsigned char, HeaderSize> h{};
    if (!walk.Take(h, 0, false)) return Fail("cut short in the header");
    const auto songId = static_cast<std::uint32_t>(Int32At(&h[22]));
    const bool allowed = songId == 0 || songId == HeaderKey || songId == SongIdSwapped;
    if (scrambled && !allowed) Scramble(h.data(), h.size(), HeaderKey);
    const auto plain = static_cast<std::uint32_t>(Int32At(&h[22]));
    if (scrambled ? !(plain == 0 || plain == HeaderKey || plain == SongIdSwapped) : plain != 0) {
      return Fail("wrong song id in the header");
    }
    skyBits = Int16At(&h[16]);
    revision = static_cast<std::uint32_t>(Int32At(&h[27]));
    r.facts.sectors = Int16At(&h[31]);
    r.facts.walls = Int16At(&h[33]);
    r.facts.sprites = Int16At(&h[35]);
    if (r.facts.sectors < 0 || r.facts.walls < 0 || r.facts.sprites < 0) {
      return Fail("negative counts in the header");
    }
    if (skyBits < 0 || skyBits > 15) return Fail("sky bits outside 0 to 15");
    r.facts.readTo = MapPart::Header;
    return true;
  }

  bool ReadSecondHeader() {
    if (!scrambled) return true;
    std::array<unsigned char, SecondHeaderSize> h{};
    if (!walk.Take(h, static_cast<std::uint32_t>(r.facts.walls), true)) {
      return Fail("cut short in the second header");
    }
    sizes = {Int32At(&h[72]), Int32At(&h[68]), Int32At(&h[64])};
    if (sizes.xSector < 0 || sizes.xWall < 0 || sizes.xSprite < 0) {
      return Fail("negative extra record sizes");
    }
    // The game's loader refuses larger records than its own.
    if (sizes.xSprite > OlderXSpriteSize)
      return TooLarge("sprite", sizes.xSprite, OlderXSpriteSize);
    if (sizes.xWall > OlderXWallSize) return TooLarge("wall", sizes.xWall, OlderXWallSize);
    if (sizes.xSector > OlderXSectorSize)
      return TooLarge("sector", sizes.xSector, OlderXSectorSize);
    return true;
  }

  bool ReadSectors() {
    if (!walk.Skip(std::int64_t(2) << skyBits)) return Fail("cut short in the sky offsets");
    // Each count is held against the bytes left before its records are read.
    if (!walk.Has(std::int64_t(r.facts.sectors) * SectorSize)) {
      return Fail("cut short in the sectors");
    }
    const auto key = KeyBytes<SectorSize>(revision * std::uint32_t{SectorSize}, scrambled);
    std::array<unsigned char, SectorSize> s{};
    r.sectors.reserve(static_cast<std::size_t>(r.facts.sectors));
    for (int i = 0; i < r.facts.sectors; ++i) {
      if (!walk.Take(s, key)) return Fail("cut short in the sectors");
      const int firstWall = Int16At(&s[0]);
      if (firstWall < 0 || firstWall >= r.facts.walls) {
        return Fail("sector " + std::to_string(i) + " starts at wall " + std::to_string(firstWall));
      }
      r.sectors.push_back({Int16At(&s[0]), Int16At(&s[2]), Int32At(&s[4]), Int32At(&s[8]),
                           (Int16At(&s[14]) & 1) != 0});
      if (Int16At(&s[38]) > 0) {
        if (!walk.Skip(sizes.xSector)) return Fail("cut short in the sectors");
        ++r.facts.extraSectors;
      }
    }
    r.facts.readTo = MapPart::Sectors;
    return true;
  }

  bool ReadWalls() {
    const int count = r.facts.walls;
    // A count the file cannot hold is refused before anything is set aside
    // for it.
    if (!walk.Has(std::int64_t(count) * WallSize)) return Fail("cut short in the walls");
    std::vector<MapWall> walls(static_cast<std::size_t>(count));
    const auto key =
        KeyBytes<WallSize>((revision * std::uint32_t{SectorSize}) | HeaderKey, scrambled);
    std::array<unsigned char, WallSize> w{};
    for (MapWall& wall : walls) {
      if (!walk.Take(w, key)) return Fail("cut short in the walls");
      wall = {Int32At(&w[0]), Int32At(&w[4]), Int16At(&w[8]), Int16At(&w[10]), Int16At(&w[12])};
      if (Int16At(&w[30]) > 0) {
        if (!walk.Skip(sizes.xWall)) return Fail("cut short in the walls");
        ++r.facts.extraWalls;
      }
    }
    for (int i = 0; i < count; ++i) {
      if (walls[i].point2 < 0 || walls[i].point2 >= count) {
        return Fail("wall " + std::to_string(i) + " points to wall " +
                    std::to_string(walls[i].point2));
      }
    }
    r.segments.reserve(walls.size());
    for (int i = 0; i < count; ++i) {
      const MapWall& a = walls[i];
      const MapWall& b = walls[a.point2];
      const int other = a.nextWall;
      const bool twoSided = other >= 0 && other < count;
      // The other side lists the same wall pointing back: draw it from the
      // lower number only.
      if (twoSided && other < i && walls[other].nextWall == i) continue;
      r.segments.push_back({a.x, a.y, b.x, b.y, !twoSided, i});
    }
    r.walls = std::move(walls);
    r.facts.readTo = MapPart::Walls;
    return true;
  }

  void CountSprite(const unsigned char* s, const unsigned char* extra, std::int64_t extraSize) {
    const int type = Int16At(&s[38]);
    if (type == PlayerStartType && !r.facts.playerStart) {
      r.facts.playerStart = true;
      r.hasStart = true;
      r.startX = Int32At(&s[0]);
      r.startY = Int32At(&s[4]);
      r.startAngle = Int16At(&s[28]);
    }
    if (type == PlayerStartType) ++r.facts.coopStarts;
    if (type == BloodBathStartType) ++r.facts.bloodBathStarts;
    if (Int16At(&s[26]) != MonsterStatus) return;
    if (std::find(NotCounted.begin(), NotCounted.end(), type) != NotCounted.end()) return;
    if (extra && BitOf(extra, extraSize, SinglePlayerOutBit)) return;
    for (int d = 0; d < Difficulties; ++d) {
      if (!extra || !BitOf(extra, extraSize, SkillMaskBit + d)) ++r.facts.kills[d];
    }
  }

  bool ReadSprites() {
    if (!walk.Has(std::int64_t(r.facts.sprites) * SpriteSize)) {
      return Fail("cut short in the sprites");
    }
    const auto key =
        KeyBytes<SpriteSize>((revision * std::uint32_t{SpriteSize}) | HeaderKey, scrambled);
    std::array<unsigned char, SpriteSize> s{};
    for (int i = 0; i < r.facts.sprites; ++i) {
      if (!walk.Take(s, key)) return Fail("cut short in the sprites");
      const unsigned char* extra = nullptr;
      if (Int16At(&s[42]) > 0) {
        extra = walk.data + walk.at;
        if (!walk.Skip(sizes.xSprite)) return Fail("cut short in the sprites");
        ++r.facts.extraSprites;
      }
      CountSprite(s.data(), extra, sizes.xSprite);
    }
    r.facts.readTo = MapPart::Sprites;
    return true;
  }

  bool ReadEnd() {
    if (walk.at < walk.end) {
      const std::size_t left = walk.end - walk.at;
      return Fail(std::to_string(left) + (left == 1 ? " byte" : " bytes") +
                  " too many after the sprites");
    }
    const auto stored = static_cast<std::uint32_t>(Int32At(walk.data + walk.end));
    const std::string_view covered(reinterpret_cast<const char*>(walk.data), walk.end);
    if (MapCrc(covered) != stored) return Fail("CRC does not match");
    r.facts.readTo = MapPart::Whole;
    return true;
  }
};

// Sixteen tables, so the CRC takes sixteen bytes a step: the side panel
// checks the map under the cursor on every move, and a 160 KB map is then
// checked in a fraction of the time a table a byte would take.
constexpr int CrcStep = 16;
constexpr std::array<std::array<std::uint32_t, 256>, CrcStep> CrcTables = [] {
  std::array<std::array<std::uint32_t, 256>, CrcStep> t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n) {
    for (int k = 1; k < CrcStep; ++k) t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
  }
  return t;
}();

std::uint32_t Word32At(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRAVELANTERN_FOLDED_CRC 1
// The CRC of whole 16-byte blocks, at least four of them, by carry-less
// multiplication: four blocks folded into the next four at a time, then
// into one, then reduced to 32 bits (Barrett). Several times the tables'
// speed where the processor multiplies so; `crc` is the running value, as
// the tables take it.
__m128i LoadBlock(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The block folded forward by the constants' distance into the next one.
__attribute__((target("pclmul"))) __m128i Fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldedCrc(const unsigned char* p,
                                                                 std::size_t n, std::uint32_t crc) {
  // x^(4*128+32), x^(4*128-32); x^(128+32), x^(128-32); x^64; the
  // polynomial and its Barrett constant, all bit-reflected.
  const __m128i k21 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k43 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x1 = _mm_xor_si128(LoadBlock(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = LoadBlock(p + 16), x3 = LoadBlock(p + 32), x4 = LoadBlock(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; n -= 64, p += 64) {
    x1 = Fold(x1, k21, LoadBlock(p));
    x2 = Fold(x2, k21, LoadBlock(p + 16));
    x3 = Fold(x3, k21, LoadBlock(p + 32));
    x4 = Fold(x4, k21, LoadBlock(p + 48));
  }
  x1 = Fold(Fold(Fold(x1, k43, x2), k43, x3), k43, x4);
  for (; n >= 16; n -= 16, p += 16) x1 = Fold(x1, k43, LoadBlock(p));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k43, 0x10));
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4),
                     _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00));
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10), low32);
  x1 = _mm_xor_si128(x1, _mm_clmulepi64_si128(t, poly, 0x00));
  return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

bool MultipliesCarryLess() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}
#endif
}  // namespace

std::uint32_t MapCrc(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::uint32_t c = 0xFFFFFFFFu;
#ifdef GRAVELANTERN_FOLDED_CRC
  if (n >= 64 && MultipliesCarryLess()) {
    const std::size_t whole = n & ~std::size_t{15};
    c = FoldedCrc(p, whole, c);
    p += whole;
    n -= whole;
  }
#endif
  // The first four bytes of a step meet the CRC so far; the other twelve
  // go through the tables as they are.
  for (; n >= CrcStep; n -= CrcStep, p += CrcStep) {
    const std::uint32_t a = c ^ Word32At(p), b = Word32At(p + 4), d = Word32At(p + 8),
                        e = Word32At(p + 12);
    c = CrcTables[15][a & 0xFF] ^ CrcTables[14][(a >> 8) & 0xFF] ^ CrcTables[13][(a >> 16) & 0xFF] ^
        CrcTables[12][a >> 24] ^ CrcTables[11][b & 0xFF] ^ CrcTables[10][(b >> 8) & 0xFF] ^
        CrcTables[9][(b >> 16) & 0xFF] ^ CrcTables[8][b >> 24] ^ CrcTables[7][d & 0xFF] ^
        CrcTables[6][(d >> 8) & 0xFF] ^ CrcTables[5][(d >> 16) & 0xFF] ^ CrcTables[4][d >> 24] ^
        CrcTables[3][e & 0xFF] ^ CrcTables[2][(e >> 8) & 0xFF] ^ CrcTables[1][(e >> 16) & 0xFF] ^
        CrcTables[0][e >> 24];
  }
  for (; n > 0; --n, ++p) c = CrcTables[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

MapReading ReadMap(std::string_view bytes) {
  Reader reader{
      {}, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}, bytes.size()};
  reader.ReadVersion() && reader.ReadHeader() && reader.ReadSecondHeader() &&
      reader.ReadSectors() && reader.ReadWalls() && reader.ReadSprites() && reader.ReadEnd();
  return std::move(reader.r);
}

std::string FormatText(const MapFacts& facts) {
  if (facts.format == MapFormat::Unknown) return "unknown";
  std::string text = std::to_string(facts.versionMajor) + "." + std::to_string(facts.versionMinor);
  if (facts.format == MapFormat::Extended) text += " (extended)";
  if (facts.format == MapFormat::Older) text += " (older, not loaded by Raze)";
  return text;
}

}  // namespace gl
