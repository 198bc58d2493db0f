// Which game P starts: the one the settings or --game name, else the first
// found of the program found as "blood" (as the interpreter finds it) and
// the source ports by their own names.
#pragma once

#include <string>

#include "host/Games.h"
#include "host/Settings.h"

namespace gl {

struct FoundGame {
  Game game = Game::Blood;
  std::string path;  // the program to start; "" when none was found
  bool dos = false;  // a DOS program, which runs under DOSBox
  std::string why;   // one line for the about page: how it was chosen and found
};

FoundGame FindGame(const Settings& settings);

// The program a port's key names, looked for the host's way (PortFolders),
// or `named` itself when it holds a path; "" when there is none.
std::string FindPortProgram(const std::string& named);

}  // namespace gl
