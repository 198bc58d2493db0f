// What the episode files say of a map: its title and author, and which
// episodes list it. Pure: the texts come in, the files are read elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

struct MapTitle {
  std::string title;   // empty when not given
  std::string author;  // empty when not given
};

// From the map's own episode file: the section named after the map (with or
// without ".MAP"), its Title= and Author=. `mapName` is the map's file name
// without its directory.
MapTitle TitleFromEpisodeFile(std::string_view text, std::string_view mapName);
// From a .DEF beside the map: Title= and Author= lines outside any section.
MapTitle TitleFromDef(std::string_view text);

// One [EpisodeE] section that lists the map as MapK, of N maps listed there.
struct EpisodeEntry {
  std::string file;
  int episode = 0;
  int map = 0;
  int maps = 0;
};

std::vector<EpisodeEntry> EpisodesListing(std::string_view text, std::string_view fileName,
                                          std::string_view mapName);

// "BLOOD.INI episode 2, map 3 of 8"
std::string EpisodeText(const EpisodeEntry& entry);

}  // namespace gl
