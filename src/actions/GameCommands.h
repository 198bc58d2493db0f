// Each game's command line for a launch, as one small builder per game:
// pure, so that a table of cases pins every game's rules. Adding a launch
// (say, a map started inside its episode) is a new Launch value and one
// case in each builder.
#pragma once

#include <string>
#include <vector>

#include "host/Games.h"

namespace gl {

enum class Launch {
  Play,                 // P: the episode file, the game's difficulty selection
  PlayWithoutMonsters,  // M
  QuickPlay,            // \: the map at once, on the middle difficulty
  // Enter on the map page: the map inside its episode, the later maps after
  // it. NotBlood and Raze start there by their flags; the others have none
  // and get an episode file of the program's own that opens with the map.
  PlayInEpisode,
};

struct LaunchPlace {
  std::string map;          // the map's real file name in the game folder
  std::string episodeFile;  // P and M: a name in the game folder, or an absolute path
  std::string gameFolder;   // absolute
  std::string logFile;      // absolute, where a port that is told writes its log; "" none
  // PlayInEpisode: where in `episodeFile` the map is, and its name there.
  int episode = 0, episodeMap = 0;
  std::string listedMap;
};

// Whether a path is absolute on either host (/x, \x, C:\x): an episode
// file outside the game folder.
bool IsAbsolutePath(const std::string& path);

// Whether the game starts a map inside an episode file by a flag of its
// own, so that Enter hands it the pack's file itself.
bool StartsInsideEpisodes(Game game);

struct GameCommand {
  std::vector<std::string> arguments;  // after the program's own name
  std::string log;  // the log the game writes on this run: in the game folder, or absolute; "" none
};

// For a program started directly: "blood" (a wrapper), NBlood, NotBlood or
// Raze. `extra` comes first, as the settings give it.
GameCommand BuildGameCommand(Game game, Launch launch, const LaunchPlace& place,
                             const std::vector<std::string>& extra);

// The line a DOS program gets, through DOSBox or the interpreter COMSPEC
// names: the names as DOS shows them.
std::string DosCommandLine(Launch launch, const std::string& map, const std::string& episodeFile);

}  // namespace gl
