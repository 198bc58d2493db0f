// What the map page and the side panel show of one map: its facts read from
// the file when it is shown, never before, and drawn into the cells.
#pragma once

#include <string>

#include "maps/MapFiles.h"
#include "maps/MapReader.h"

namespace gl {

struct ShownMap {
  std::string entry;     // the table's entry, as the grid shows it
  std::string hostName;  // the file it stands for
  bool read = false;     // false: `why` says why the file could not be read
  std::string why;
  std::size_t bytes = 0;
  MapReading reading;
  MapSurroundings around;
};

ShownMap ReadShownMap(const std::string& entry);

// The first episode file beside the map that lists it and is not the map's
// own NAME.INI; "" when there is none. The host's name of the file.
std::string OtherEpisodeFile(const ShownMap& map);

// The game's own names of the five difficulties, easiest first.
extern const char* const DifficultyNames[Difficulties];

// Whether the terminal shows braille cells; the plan falls back to plain
// characters where it does not.
enum class PlanGlyphs { Braille, Plain };

// The whole 80x25 screen: the plan on the left, the facts on the right and
// the keys of the page on the bottom row.
void DrawMapPage(const ShownMap& map, PlanGlyphs glyphs);

// The side panel right of the grid, for the entry under the cursor ("" on
// an empty cell): its plan, kills and check. The map is read only when the
// panel `shows` and the entry or its size (measured by the status line)
// changed since it was last drawn.
void DrawMapPanel(const std::string& entry, float size, bool shows);

}  // namespace gl
