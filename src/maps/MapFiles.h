// The files around a map read from the host through the drive's host files:
// the map itself, its own episode file or .DEF, the episode files beside it.
// Names are UTF-8 on every host; only small regular files are read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// No map comes near it; a larger file is refused before it is read.
constexpr std::uintmax_t MapFileLimit = 16 * 1024 * 1024;

// What reading a file found out besides its bytes.
struct SmallFileRead {
  bool read = false;
  std::string why;          // when not read: why not
  bool sized = false;       // a regular file, whose length is `size`
  std::uintmax_t size = 0;  // as the open file measured it
};

// The whole file when it is a regular file (a link is followed) of at most
// MapFileLimit bytes. The name is opened once without waiting, its type and
// length are taken from that open file and the bytes read from it, so a
// FIFO or a device put in its place never blocks the read.
//
// With a `signature`, a file that does not start with it is read no
// further: `bytes` holds its first bytes, enough to say it is no such file.
SmallFileRead ReadSmallFile(const std::string& path, std::string& bytes,
                            std::string_view signature = {});

// The folder a map is read from: the prefix of every name in it and its
// entries. The browser's is the current directory as the drive keeps it;
// the map commands list each folder once a run.
struct MapSource {
  std::string folder;                               // "" or a folder and its separator
  const std::vector<std::string>* names = nullptr;  // the folder's entries, in byte order
};

// The current directory, its names as the drive keeps them up to date.
MapSource CurrentFolderSource();

// The folders of the paths a command names, each listed the first time it
// is asked for and then kept: thousands of maps of one folder list it once.
class FolderListings {
 public:
  // The folder of the path, and the map's name in it in `name`; valid while
  // the listings are.
  MapSource SourceOf(std::string_view path, std::string& name);

 private:
  std::map<std::string, std::vector<std::string>, std::less<>> listed_;
};

// What separates folders in a path on this host ("/", or "\\/:" on Windows).
std::string_view PathSeparators();
// A command-line argument as a UTF-8 name (Windows hands them over in the
// ANSI code page).
std::string ArgumentName(std::string_view argument);

}  // namespace gl
