// The files around a map read from the host: the map itself, its own
// episode file or .DEF, the episode files beside it. Only small regular files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/MapEpisodes.h"

namespace gl {

// No map comes near it; a larger file is refused before it is read.
constexpr std::uintmax_t MapFileLimit = 16 * 1024 * 1024;

// The whole file when it is a regular file (a link is followed) of at most
// MapFileLimit bytes; else false and why not. The type is looked at before
// the file is opened, so a FIFO or a device never blocks the read.
bool ReadSmallFile(const std::filesystem::path& path, std::string& bytes, std::string& why);

struct MapSurroundings {
  MapTitle title;
  std::vector<EpisodeEntry> episodes;  // in the order of the files' names
};

// One pass over the map's directory; files that cannot be read are passed by.
MapSurroundings ReadMapSurroundings(const std::filesystem::path& mapPath);

}  // namespace gl
