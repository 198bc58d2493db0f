// The player's settings: which game P starts, its program, the editor and
// extra arguments, from the settings file or from --game for one run. The
// program only reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Games.h"

namespace gl {

struct Settings {
  std::optional<Game> game;            // none: found by itself
  std::string program;                 // the game's program where PATH does not have it
  std::string editor;                  // the editor started by E instead of mapedit
  std::vector<std::string> arguments;  // put before the map's arguments
  std::string source;                  // where the game was chosen: the file, or --game
};

struct SettingsFault {
  int line = 0;  // counted from 1
  std::string text;
};

struct SettingsReading {
  Settings settings;
  std::optional<SettingsFault> fault;  // the first one; the settings are then unusable
};

// Lines of "key = value"; blank lines and lines starting with ";" or "#"
// are skipped. Keys: game, program, editor, arguments; each at most once.
SettingsReading ReadSettings(std::string_view text);

// The settings file's words split at blanks, "double quotes" keeping blanks
// inside one word; false for a quote left open.
bool SplitArguments(std::string_view text, std::vector<std::string>& words);

// The settings file at SettingsFilePath(): empty settings when there is
// none; otherwise its reading, or the fault as one line for standard error
// ("FILE, line N: ..." or "FILE: cannot be read: ...") in `error`.
Settings LoadSettingsFile(std::string& error);

// The settings of this run, set once at the start.
extern Settings CurrentSettings;

}  // namespace gl
