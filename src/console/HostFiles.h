// The host's files under the DOS drive: HostFilesPosix.cpp makes the POSIX
// calls, HostFilesWin.cpp the wide Windows ones. Names are UTF-8 throughout,
// so that every name the directory listing shows opens again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// An open host file; NoHostFile for none. Calls that fail leave the reason
// in errno, in its POSIX meaning on every host.
using HostFile = std::intptr_t;
constexpr HostFile NoHostFile = -1;

enum class HostAccess {
  Read,     // an existing file
  Replace,  // made or emptied, for writing
  Update,   // made if missing, for reading and writing
};

HostFile OpenHostFile(const std::string& name, HostAccess access);
// The number of bytes read, 0 at the end, -1 on failure.
std::ptrdiff_t ReadHostFile(HostFile file, char* buffer, std::size_t size);
bool WriteHostFile(HostFile file, std::string_view data);
bool CloseHostFile(HostFile file);
// Whether the open file is a regular file, and its length.
bool IsRegularHostFile(HostFile file, std::uintmax_t& length);

// Whether the name is a regular file (following a link), and its size.
bool SizeOfHostFile(const char* name, std::uintmax_t& size);
// Whether a directory entry of exactly that name exists, whatever it is.
bool HostEntryExists(const std::string& name);
// Whether the name is a directory, or a link to one.
bool IsHostDirectory(const std::string& name);
bool RemoveHostFile(const std::string& name);
// The entries of a directory but "." and "..", in no particular order.
std::vector<std::string> HostDirectoryEntries(const std::string& dir);
// Bytes free for this program on the current directory's drive.
std::uintmax_t FreeHostBytes();

// A regular file that the host runs as a program of its own.
bool IsHostProgram(const std::string& path);
// Whether the file is a program image of the host's own format (on Windows
// one with a PE header), as opposed to one that only DOS runs.
bool IsHostProgramImage(const std::string& path);
// The file name of a host program called `name` ("dosbox.exe" on Windows).
std::string HostProgramFileName(std::string_view name);
// The directories of PATH in its order, an empty entry standing for ".".
std::vector<std::string> HostPathDirectories();
// The interpreter the user names for the command lines, "" for none.
std::string HostInterpreter();
// The current directory as an absolute host path; "" when unknown.
std::string HostCurrentDirectory();
// The directory that holds `path`, as an absolute host path.
std::string HostDirectoryOf(const std::string& path);
// Up to `size` bytes from the start of the file; how many were read.
std::size_t ReadHostFileStart(const std::string& path, char* buffer, std::size_t size);

std::tm HostLocalTime(std::time_t when);

// Keeps every signal off the threads started between the two calls, so that
// signals reach the browser's own thread only.
void HoldHostSignals();
void ReleaseHostSignals();
