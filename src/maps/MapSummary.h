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

// What the episode files and .DEF files of one folder say of its maps, each
// file read once and kept while its size stays: many maps of a folder, or
// one page stepping through them, read and parse each file once.
class EpisodeShelf {
 public:
  // Every place of the map in the folder's episode files, in the order of
  // their names, its title and author, and what would stop a game in the
  // files that list it and in its own. A file's faults are those found
  // when it was read: a map it names made since shows after a change to it.
  void Look(const MapSource& source, MapSummary& summary);

 private:
  struct Kept {
    std::string name;
    std::uintmax_t size = 0;
    bool isDef = false;
    bool episodeFile = false;         // one with an [Episode1]
    MapTitle ownTitle;                // for the map of the same name: its section, or the .DEF's
    std::vector<std::string> faults;  // what would stop a game in it
    // Each map the file lists, by its path from the folder, and its places.
    std::vector<std::pair<std::string, std::vector<EpisodeEntry>>> places;
  };
  const Kept* Fresh(const MapSource& source, const std::string& name, bool isDef);
  std::vector<Kept> kept_;
  std::string text_;
};

// What is read besides the map itself.
enum class MapSurroundings { Read, LeftOut };

// `bytes` holds the map's bytes afterwards; a caller that reads map after
// map keeps it, so a large map needs no fresh memory each time. The shelf,
// when given, keeps the files beside the map for the next map of the folder.
// FirstBytes: a file that does not start as a map is read no further (for
// many files, where most may be no maps), so `bytes` holds its start only.
enum class MapBytes { Whole, FirstBytes };
MapSummary ReadMapSummary(const MapSource& source, const std::string& name, std::string& bytes,
                          MapSurroundings surroundings = MapSurroundings::Read,
                          EpisodeShelf* shelf = nullptr, MapBytes read = MapBytes::Whole);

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
