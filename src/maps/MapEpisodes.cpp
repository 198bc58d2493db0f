// The episode files are INI texts read line by line: sections, keys and
// values with their blanks trimmed and their names compared in any case.
#include "maps/MapEpisodes.h"

#include <algorithm>

namespace gl {

namespace {

// A number of episodes or maps above this is not one the game counts to,
// and it keeps the parsing of digits from overflowing.
constexpr int NumberDigitsLimit = 6;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// A map's name as the episode files give it: ".MAP" may follow or not.
std::string_view WithoutMapExtension(std::string_view name) {
  if (name.size() > 4 && SameName(name.substr(name.size() - 4), ".map")) {
    return name.substr(0, name.size() - 4);
  }
  return name;
}

bool NamesMap(std::string_view given, std::string_view mapName) {
  return SameName(WithoutMapExtension(Trimmed(given)), WithoutMapExtension(mapName));
}

// The number after a prefix ("Episode2", "Map10"), or 0 when the rest is
// not digits alone.
int NumberAfter(std::string_view name, std::string_view prefix) {
  if (!StartsWithName(name, prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.empty() || digits.size() > NumberDigitsLimit) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Calls `line(section, key, value)` for every key line; a section line gives
// `line(section, "", "")` first.
template <typename Line>
void ForEachLine(std::string_view text, Line line) {
  std::string_view section;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view raw = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (raw.empty() || raw.front() == ';') continue;
    if (raw.front() == '[') {
      const std::size_t close = raw.find(']');
      section = Trimmed(raw.substr(1, close == std::string_view::npos ? raw.size() : close - 1));
      line(section, std::string_view{}, std::string_view{});
      continue;
    }
    const std::size_t equals = raw.find('=');
    if (equals == std::string_view::npos) continue;
    line(section, Trimmed(raw.substr(0, equals)), Trimmed(raw.substr(equals + 1)));
  }
}

void TakeTitle(MapTitle& title, std::string_view key, std::string_view value) {
  if (SameName(key, "title") && title.title.empty()) title.title = value;
  if (SameName(key, "author") && title.author.empty()) title.author = value;
}

}  // namespace

MapTitle TitleFromEpisodeFile(std::string_view text, std::string_view mapName) {
  MapTitle title;
  ForEachLine(text, [&](std::string_view section, std::string_view key, std::string_view value) {
    if (!key.empty() && NamesMap(section, mapName)) TakeTitle(title, key, value);
  });
  return title;
}

MapTitle TitleFromDef(std::string_view text) {
  MapTitle title;
  bool inSection = false;
  ForEachLine(text, [&](std::string_view, std::string_view key, std::string_view value) {
    if (key.empty()) inSection = true;
    if (!inSection) TakeTitle(title, key, value);
  });
  return title;
}

std::vector<EpisodeEntry> EpisodesListing(std::string_view text, std::string_view fileName,
                                          std::string_view mapName) {
  std::vector<EpisodeEntry> found;
  std::size_t sectionStart = 0;  // the first entry found in the current section
  int episode = 0, maps = 0;
  ForEachLine(text, [&](std::string_view section, std::string_view key, std::string_view value) {
    if (key.empty()) {
      episode = NumberAfter(section, "episode");
      maps = 0;
      sectionStart = found.size();
      return;
    }
    const int map = NumberAfter(key, "map");
    if (episode == 0 || map == 0) return;
    ++maps;
    if (NamesMap(value, mapName)) found.push_back({std::string(fileName), episode, map, 0});
    // A map listed early learns the count only from the later lines.
    for (std::size_t i = sectionStart; i < found.size(); ++i) found[i].maps = maps;
  });
  return found;
}

std::string EpisodeText(const EpisodeEntry& entry) {
  return entry.file + " episode " + std::to_string(entry.episode) + ", map " +
         std::to_string(entry.map) + " of " + std::to_string(entry.maps);
}

}  // namespace gl
