// One map read once: its file, its facts, what the files beside it say of
// it; and the rows of facts that --info, the map page and the side panel
// each draw, in the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/MapEpisodes.h"
#include "maps/MapFiles.h"
#include "maps/MapReader.h"
#include "maps/PlayHistory.h"

namespace gl {

struct MapSummary {
  std::string name;  // the map's file name in its folder
  SmallFileRead file;
  MapReading reading;  // of the bytes read; empty when none were
  MapTitle title;
  std::vector<EpisodeEntry> episodes;  // in the order of the files' names
  // The first episode file that lists the map and is not its own NAME.INI
  // (which P hands the game); "" when there is none.
  std::string otherEpisodeFile;
  // What would stop a game in those episode files and in the map's own:
  // a missing section, a map that is not there ("Section [E1M3] expected
  // in ZDAYS.INI").
  std::vector<std::string> episodeFaults;
  // The player's history of the map, where the caller looked it up.
  std::optional<PlayRecord> played;
};

// The place Enter plays the map in: the first in `otherEpisodeFile`, else
// the first in the map's own file; nullptr when no episode file lists it.
const EpisodeEntry* EnterPlace(const MapSummary& summary);

// What is read besides the map itself.
enum class MapSurroundings { Read, LeftOut };

// `bytes` holds the map's bytes afterwards; a caller that reads map after
// map keeps it, so a large map needs no fresh memory each time.
MapSummary ReadMapSummary(const MapSource& source, const std::string& name, std::string& bytes,
                          MapSurroundings surroundings = MapSurroundings::Read);

// The game's own names of the five difficulties, easiest first.
extern const char* const DifficultyNames[Difficulties];

// How a fact reads: plainly, as sound, or as a fault.
enum class FactTone { Plain, Sound, Fault };

struct FactRow {
  std::string_view id;  // stable, the key of --info --json
  std::string label;    // "" goes on the row above
  std::string value;
  FactTone tone = FactTone::Plain;
  // A row of the group that the row above it names (each kill count under
  // "Kills"): drawn indented, its value right-aligned.
  bool part = false;
  std::string json;  // the value as JSON: a number, a text, true/false or null
};

// Every fact of the summary in the order drawn; rows that were not read are
// left out or say "unknown".
std::vector<FactRow> FactRows(const MapSummary& summary);

// The size as the status line shows it: whole kilobytes, one more than
// those filled.
std::string SizeText(std::uintmax_t bytes);

// A text as a JSON string, quotes and escapes included.
std::string JsonText(std::string_view text);

}  // namespace gl
