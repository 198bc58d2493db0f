#pragma once

#include <string>

namespace gl {

// Before a game is handed an episode file: what would stop it there (a map
// without its section, a map that is not there), each on a line of the
// launch's screen in red, then a key to go on. The game still decides, so
// any key starts it. Nothing is shown for a sound file. `hostName` is the
// file's name on the host, `shownName` the one the screen gives.
void WarnOfEpisodeFaults(const std::string& hostName, const std::string& shownName);

}  // namespace gl
