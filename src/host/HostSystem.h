// The host as the interpreter meets it: which files it runs as programs,
// PATH, the interpreter the user names, whether a window has a display.
// host/posix/HostSystemPosix.cpp and host/win/HostSystemWin.cpp are its sides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

// A regular file that the host runs as a program of its own.
bool IsHostProgram(const std::string& path);
// A script the host would run through its "#!" line once it may execute
// it (never on Windows, which runs no such file).
bool IsHostScript(const std::string& path);
// Whether the file is a program image of the host's own format (on Windows
// one with a PE header), as opposed to one that only DOS runs.
bool IsHostProgramImage(const std::string& path);
// What the host runs for a program word typed without a suffix, in the
// order the interpreter tries them: on POSIX the name as it stands first
// ("") and the DOS suffixes, on Windows .COM and .EXE only (a .BAT runs
// under DOSBox, and only from the game folder).
const std::vector<std::string_view>& TriedProgramSuffixes();
// The file name of a host program called `name` ("dosbox.exe" on Windows,
// where a name that has the suffix already stays as it is).
std::string HostProgramFileName(std::string_view name);
// The directories of PATH in its order, an empty entry standing for ".".
std::vector<std::string> HostPathDirectories();
// What to do when DOSBox is not found on PATH, as one line for the user.
std::string_view DosBoxInstallHint();
// Whether a program's window has a display to go to, one that answers;
// without one SDL paints it over the terminal, or into nothing, instead.
bool HasHostDisplay();
// The interpreter the user names for the command lines, "" for none.
std::string HostInterpreter();
// The directory that holds `path`, as an absolute host path without "." or
// ".." in it.
std::string HostDirectoryOf(const std::string& path);
// Where a source port is looked for by its exact name: on POSIX the
// directories of PATH; on Windows also the browser's own folder and the
// game folder before them, where a player who unpacks things puts them.
std::vector<std::string> PortFolders();

}  // namespace gl
