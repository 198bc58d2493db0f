// The hand-over to the game found for P, M and \, and to the editor for E:
// each game gets the command line of its own rules (GameCommands), a DOS
// program only names DOS can open.
#pragma once

#include <string>

#include "actions/GameCommands.h"
#include "maps/MapEpisodes.h"

namespace gl {

// `entry` is the map's table entry, its host name ("" for an episode file
// of the folder); `episodeFile` for P and M is the episode file by its name
// in the game folder as DOS shows it, or by an absolute path outside it
// (the state folder's), "" when none could be written.
// For PlayInEpisode, `place` says where in the episode file the map is.
void StartGame(Launch launch, const std::string& entry, const std::string& episodeFile,
               const EpisodeEntry* place = nullptr);
// Whether the game found for the keys starts a map inside an episode file
// by a flag of its own (NotBlood, Raze).
bool FoundGameStartsInsideEpisodes();
void StartEditor(const std::string& entry);

}  // namespace gl
