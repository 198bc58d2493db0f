// The shared state of a run: the browser record, the map catalogue and the
// version. Numbers are single-precision reals holding whole values.
#pragma once

#include <array>
#include <string>

struct BrowserState {
  float cursorColumn = 0;
  float cursorRow = 0;
  float page = 0;
  float selectedIndex = 0;
  float selectedLength = 0;
  std::string lastKey;
  float messageTicks = 0;
  float previousColumn = 0;
  float previousRow = 0;
  float selectedSize = 0;
  float ownIniFound = 0;
  std::string ownIniName;
  float promptTicks = 0;
};

constexpr int MapTableLast = 2000;
constexpr int EntryLength = 16;

struct MapTable {
  std::array<std::string, MapTableLast + 1> entries;  // index 0 stays empty
  float mapCount = 0;
};

extern BrowserState State;
extern MapTable Maps;
extern std::string versionText;

// The entry at an index; the empty text for an index outside 0..2000 or one
// that is not a whole number, so such a cell shows and acts as an empty cell.
const std::string& MapEntry(float index);
