// What the episode files say of a map, read as the game reads them: the
// episodes it reaches, their maps, titles and authors. Pure: the texts come
// in, the files are read elsewhere.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// The game reads [Episode1] ... [Episode6] and in each Map1 ... Map16, up
// to the first one missing.
constexpr int EpisodesLimit = 6;
constexpr int EpisodeMapsLimit = 16;

struct MapTitle {
  std::string title;   // empty when not given
  std::string author;  // empty when not given
};

// The lines of one section: from the line after its header to the next
// header, as offsets into the file's text.
struct SectionLines {
  bool found = false;
  std::size_t begin = 0, end = 0;
};

struct EpisodeMap {
  std::string name;      // as the file gives it, blanks trimmed: "E1M1", "PACK\MAP01.MAP"
  SectionLines section;  // the first section of that name
};

struct Episode {
  SectionLines section;
  std::string title;
  bool bloodBathOnly = false;  // hidden from single player
  std::vector<EpisodeMap> maps;
};

// An episode file as the game reaches it, with views into `text`: the text
// must outlive it. No episodes: not an episode file (a MODELS.INI, say).
struct EpisodeFile {
  std::string_view text;
  std::vector<Episode> episodes;
};

// One pass over the text and one more over its section names, whatever it
// holds: a file of 16 MiB is read in a fraction of a second.
EpisodeFile ReadEpisodeFile(std::string_view text);

// From the map's own episode file: the section named after the map (with or
// without ".MAP"), its Title= and Author=. `mapName` is the map's file name
// without its directory.
MapTitle TitleFromEpisodeFile(std::string_view text, std::string_view mapName);
// From a .DEF beside the map: Title= and Author= lines outside any section.
MapTitle TitleFromDef(std::string_view text);

// Whether a name as an episode file gives it ("pack\map01", "E1M1.MAP")
// stands for the map at `mapPath`, a path from the episode file's folder
// with '/' between folders ("PACK/MAP01.MAP"). Case is not looked at.
bool NamesMap(std::string_view listed, std::string_view mapPath);
// The path from the episode file's folder of the map a name stands for:
// "PACK\MAP01" gives "PACK/MAP01.MAP".
std::string MapPathOf(std::string_view listed);

// One place of the map in an episode file: MapK of the N maps of [EpisodeE].
struct EpisodeEntry {
  std::string file;
  std::string episodeTitle;  // empty when the episode has none
  int episode = 0;
  int map = 0;
  int maps = 0;
  std::string listedName;  // the map as the file names it: "E1M1ZDF", "PACK\ZD3.MAP"
  MapTitle title;          // from the map's section in that file
};

std::vector<EpisodeEntry> EpisodesListing(const EpisodeFile& file, std::string_view fileName,
                                          std::string_view mapPath);
std::vector<EpisodeEntry> EpisodesListing(std::string_view text, std::string_view fileName,
                                          std::string_view mapPath);

// "Zombie Days, map 2 of 3, in ZDAYS.INI"; "episode 2, map 3 of 8, in
// BLOOD.INI" for an episode without a title.
std::string EpisodeText(const EpisodeEntry& entry);

// Each of the title and the author from the first place that gives it: the
// own episode file's section, the files that list the map in their order,
// the .DEF.
MapTitle ChooseTitle(const MapTitle& own, const std::vector<EpisodeEntry>& places,
                     const MapTitle& def);

// What stops a game in this episode file, each in a line of its own: no
// [Episode1], a MapK without its section ("Section [E1M3] expected in
// ZDAYS.INI", as the games say it), a map that `mapThere` does not find
// (given the map's path from MapPathOf). Empty when the file is sound.
std::vector<std::string> EpisodeFileFaults(const EpisodeFile& file, std::string_view fileName,
                                           const std::function<bool(const std::string&)>& mapThere);

// The body of an episode file that starts at map `map` of episode `episode`
// and goes on with the episode's later maps: [EPISODE1] with the episode's
// title and keys, Map1 ... in order, and each map's section copied. Map
// numbers in the copied keys (EndingA=, EndingB=, CutSceneALevel=) count
// from the new first map; one that points before it is left out, and the
// episode is offered to single player. Empty when there is no such map.
std::vector<std::string> EpisodeFromMap(const EpisodeFile& file, int episode, int map,
                                        std::string_view fallbackTitle);

}  // namespace gl
