// The shared state of a run: the browser record and the map catalogue.
// Numbers are single-precision reals holding whole values.
#pragma once

#include <string>
#include <vector>

#include "console/drive/DosNames.h"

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
  // The length of that entry's name, not of its file: above 0 on a map, 0 on an empty cell.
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

// The most maps the table holds; the status line counts the maps of the
// folder past it as not shown.
constexpr int MapTableLast = 100000;

// The maps of the folder, as the start-up lists them (ListMapFiles in
// console/drive/DosNames.h): entry i, for 1 <= i <= mapCount, is the whole
// name of a map file as the host spells it ("castle.map", "Haunted
// Castle.map"), never padded and never cut; index 0 and every index past
// mapCount are empty. The entries keep the listing's order.
//
// dosNames[i] is the 8.3 name by which DOS reaches that very file
// ("CASTLE.MAP"), or "" where DOS has none for it. ShownName() gives the
// name the grid shows.
struct MapTable {
  std::vector<std::string> entries = std::vector<std::string>(1);  // index 0 stays empty
  std::vector<std::string> dosNames = std::vector<std::string>(1);
  // Each file's size and time as the listing measured them (0 where a test
  // entered names alone): what the grid's orders by size and date go by.
  std::vector<std::uintmax_t> sizes = std::vector<std::uintmax_t>(1);
  std::vector<std::int64_t> written = std::vector<std::int64_t>(1);
  float mapCount = 0;
  // Map files of the folder past MapTableLast, which no cell shows.
  float notShown = 0;
  // The folder may be read but not written: the start-up writes no
  // test.zok, the position is kept in the state folder (Position.h), and
  // the keys that would write a file here say so instead.
  bool readOnly = false;
};

extern BrowserState State;
extern MapTable Maps;

// The entry at an index; the empty text for an index outside 0..mapCount or
// one that is not a whole number, so such a cell shows and acts as an empty
// cell.
const std::string& MapEntry(float index);
// The 8.3 name by which DOS reaches the map at an index, "" for none.
const std::string& DosNameOf(float index);
// The name a map is shown and listed under: its 8.3 name where DOS reaches
// the file by it, as a DOS wide listing shows it (upper case), else its
// whole host name; "" where MapEntry() is.
const std::string& ShownName(float index);
// The same for a map's host name, wherever it stands in the table.
std::string ShownNameOf(const std::string& entry);
// Fills the table with these maps, in their order, up to MapTableLast; the
// rest are counted in notShown.
void EnterMaps(std::vector<ListedMap> maps);
// The same for names alone, each an 8.3 name's own file where it is one,
// measured where the file exists.
void EnterMaps(const std::vector<std::string>& names);
// The name in the 16-byte field of a DOS wide listing: padded with blanks
// to 16 characters, a longer name whole. The map list and the episode file
// write names in this form, so that an 8.3 name comes out as DOS lists it.
std::string ListingField(const std::string& name);

}  // namespace gl
