// What the browser's keys set off outside the page. Each returns when the
// page is to be redrawn, except where its result says otherwise.
#pragma once

#include <string>

#include "maps/MapEpisodes.h"

namespace gl {

// How a play launch starts the game: with the difficulty selection ("p"),
// or without monsters ("m").
enum class PlayVariant { WithDifficulty, WithoutMonsters };

// The launches of one map, named by its entry in the map table: the grid
// hands in the entry under the cursor, the map page the one it shows.
void PlayMap(const std::string& entry, PlayVariant variant);
void QuickPlayMap(const std::string& entry);
void EditMapFile(const std::string& entry);

// The grid's launches: the entry under the cursor, the variant by the key.
void PlayLaunch();  // "p", "P", "m", "M" by State.lastKey
void QuickPlay();   // "\", "|"
void EditMap();     // "e", "E"

std::string BuildOwnIniName(const std::string& entry);
// The game at a map inside an episode of the directory that lists it, the
// episode's later maps following, with the game's difficulty selection.
void PlayEpisode(const EpisodeEntry& place);
bool DeleteWithConfirmation();  // true once "y" deleted the map: the run starts over
void WriteMapList();            // returns into the pass

}  // namespace gl
