// The program's arguments: none starts the browser; --help and --version
// answer and end; anything else is a usage error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/Settings.h"

namespace gl {

struct CommandLineAnswer {
  bool run = true;    // start the browser
  int status = 0;     // the exit status when not
  std::string out;    // for standard output
  std::string err;    // for standard error
  Settings settings;  // the browser's, from the settings file and --game
};

// `load` reads the settings file (LoadSettingsFile), setting its error line
// for a file that cannot be used.
using SettingsLoader = Settings (*)(std::string& error);

// --game NAME or --game NAME=PATH, before the other arguments or after them,
// chooses the game for this run over the settings file's.
CommandLineAnswer AnswerCommandLine(const std::vector<std::string_view>& arguments,
                                    SettingsLoader load = LoadSettingsFile);

// Which game P starts and why, and how to choose another: for --help and
// the about page.
std::vector<std::string> GameChoiceLines(const Settings& settings);

}  // namespace gl
