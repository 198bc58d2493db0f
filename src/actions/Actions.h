// What the browser's keys set off outside the page. Each returns when the
// page is to be redrawn, except where its result says otherwise.
#pragma once

#include <string>

namespace gl {

void PlayLaunch();  // "p", "P", "m", "M" by State.lastKey
std::string BuildOwnIniName(const std::string& entry);
// The game with an episode file of the directory that lists the map, by the
// file's host name, with the game's difficulty selection.
void PlayEpisode(const std::string& episodeFile);
void QuickPlay();               // "\", "|"
void EditMap();                 // "e", "E"
bool DeleteWithConfirmation();  // true once "y" deleted the map: the run starts over
void WriteMapList();            // returns into the pass

}  // namespace gl
