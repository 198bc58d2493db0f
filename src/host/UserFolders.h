// Where the program keeps what is not the game directory's: the player's
// settings file, which it only reads, and its own state folder, which it writes.
#pragma once

#include <string>

namespace gl {

// The settings file's absolute path ("" when the host names no home for
// it): $XDG_CONFIG_HOME/gravelantern/gravelantern.ini, else
// ~/.config/gravelantern/gravelantern.ini; on Windows
// %APPDATA%\GRAVELANTERN\gravelantern.ini. It may well not exist.
std::string SettingsFilePath();

// The state folder's absolute path ("" when the host names no home for it):
// $XDG_STATE_HOME/gravelantern, else ~/.local/state/gravelantern; on Windows
// %LOCALAPPDATA%\GRAVELANTERN. Nothing is made by asking.
std::string StateFolderPath();

// The state folder, made with its parents where missing (private to the
// user on POSIX); "" with errno when it cannot be made or there is none.
std::string MakeStateFolder();

}  // namespace gl
