// The episode file that starts a pack's episode at a given map, for the games
// that have no flag for it: written as the play keys write theirs.
#pragma once

#include <string>
#include <vector>

#include "maps/MapEpisodes.h"

namespace gl {

// The lines of the program's own episode file opening with its banner, then
// the episode of `place` from its map on: that map as Map1, the later maps
// after it, each with its section copied from the pack. Empty when the
// pack's file cannot be read or no longer lists the map there.
std::vector<std::string> EpisodeFromHereLines(const EpisodeEntry& place);

// The banner every episode file the program writes opens with.
std::vector<std::string> EpisodeFileBanner();

}  // namespace gl
