// The shared state of a run: the browser record and the map catalogue.
// Numbers are single-precision reals holding whole values.
#pragma once

#include <array>
#include <string>

namespace gl {

// The find line of "/" (FindLine.h), which holds the message line while open.
struct FindRecord {
  bool open = false;
  std::string text;      // typed so far
  bool matched = false;  // whether the text matches a name; the line says so when not
  // Where the bar stood before "/": Escape puts it back there.
  float column = 0;
  float row = 0;
  float page = 0;
};

struct BrowserState {
  // The cursor's grid column, 0 to 4; a loaded position may lie outside until a pass wraps it.
  float cursorColumn = 0;
  // The cursor's grid row, 0 to 15, wrapped the same way.
  float cursorRow = 0;
  // The page shown, from 0.
  float page = 0;
  // The map table index under the cursor, worked out at the start of every pass.
  float selectedIndex = 0;
  // The length of that entry's text, not of its file: 16 on a map, 0 on an empty cell.
  float selectedLength = 0;
  // The key the latest pass read, "" when none was waiting.
  std::string lastKey;
  // Passes since the message line last got a message; the hint comes back after 800.
  float messageTicks = 0;
  // The cursor's column at the end of the previous pass, whose cell gets its colour back.
  float previousColumn = 0;
  // The cursor's row at the end of the previous pass.
  float previousRow = 0;
  // The selected map file's size in bytes, measured anew by every status line.
  float selectedSize = 0;
  // 1 when the map's own episode file was found, else 0: a number used as a flag.
  float ownIniFound = 0;
  // The name of the map's own episode file: built by the play launch, emptied by each redraw.
  std::string ownIniName;
  // The delete prompt's blink counter, counted in polls.
  float promptTicks = 0;
  FindRecord find;
};

constexpr int MapTableLast = 2000;
constexpr int EntryLength = 16;

struct MapTable {
  std::array<std::string, MapTableLast + 1> entries;  // index 0 stays empty
  float mapCount = 0;
};

extern BrowserState State;
extern MapTable Maps;

// The entry at an index; the empty text for an index outside 0..2000 or one
// that is not a whole number, so such a cell shows and acts as an empty cell.
const std::string& MapEntry(float index);

}  // namespace gl
