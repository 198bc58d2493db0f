// The host side of the map facts, on the standard library alone: the same
// code serves every platform, and none of it writes a file.
#include "maps/MapFiles.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace gl {

namespace fs = std::filesystem;

namespace {

// The one-map episode file the play keys write for the last map played: it
// lists that map, but as scratch, not as an episode of the directory.
constexpr std::string_view GeneratedEpisodeFile = "zok!temp.ini";

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string NameText(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

struct Neighbour {
  std::string name;
  fs::path path;
};

}  // namespace

bool ReadSmallFile(const fs::path& path, std::string& bytes, std::string& why) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) {
    why = "no such file";
    return false;
  }
  if (!fs::is_regular_file(status)) {
    why = fs::is_directory(status) ? "a directory, not a file" : "not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > MapFileLimit) {
    why = error ? "cannot be read" : "larger than 16 MiB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot be read";
    return false;
  }
  // One byte more than measured tells a file that grew since; it is still
  // read no further than the limit.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad() || bytes.size() > MapFileLimit) {
    why = in.bad() ? "cannot be read" : "larger than 16 MiB";
    bytes.clear();
    return false;
  }
  return true;
}

MapSurroundings ReadMapSurroundings(const fs::path& mapPath) {
  MapSurroundings found;
  const std::string mapName = NameText(mapPath.filename());
  const std::string stem = LowerCase(NameText(mapPath.stem()));
  const fs::path directory = mapPath.has_parent_path() ? mapPath.parent_path() : fs::path(".");

  std::vector<Neighbour> inis, defs;
  std::error_code error;
  fs::directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    const std::string extension = LowerCase(NameText(path.extension()));
    if (extension == ".ini") inis.push_back({NameText(path.filename()), path});
    if (extension == ".def") defs.push_back({NameText(path.filename()), path});
  }
  auto byName = [](const Neighbour& a, const Neighbour& b) { return a.name < b.name; };
  std::sort(inis.begin(), inis.end(), byName);
  std::sort(defs.begin(), defs.end(), byName);

  std::string text, why;
  MapTitle fromDef;
  for (const Neighbour& def : defs) {
    if (LowerCase(NameText(def.path.stem())) == stem && ReadSmallFile(def.path, text, why)) {
      fromDef = TitleFromDef(text);
      break;
    }
  }
  bool ownRead = false;
  MapTitle own;
  for (const Neighbour& ini : inis) {
    if (LowerCase(ini.name) == GeneratedEpisodeFile) continue;
    if (!ReadSmallFile(ini.path, text, why)) continue;
    const EpisodeFile file = ReadEpisodeFile(text);
    if (file.episodes.empty()) continue;  // a MODELS.INI or the like
    if (!ownRead && LowerCase(NameText(ini.path.stem())) == stem) {
      own = TitleFromEpisodeFile(text, mapName);
      ownRead = true;
    }
    for (EpisodeEntry& entry : EpisodesListing(file, ini.name, mapName)) {
      found.episodes.push_back(std::move(entry));
    }
  }
  found.title = ChooseTitle(own, found.episodes, fromDef);
  return found;
}

}  // namespace gl
