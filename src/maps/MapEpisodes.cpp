// The episode files are INI texts read line by line: sections, keys and
// values with their blanks trimmed and their names compared in any case.
#include "maps/MapEpisodes.h"

#include <algorithm>
#include <unordered_map>

#include "console/AsciiText.h"

namespace gl {

namespace {

// Parses INI text into episodes and the line ranges of their sections, and answers questions from
// that. ForEachLine and ParseLine cut the text into headers and keys for the other functions.
// ReadEpisodeFile makes two passes over the headers, one for the episodes and one for the sections
// of the maps they list. EpisodesListing, EpisodeFileFaults and EpisodeFromMap then work on its
// result, going back to the text through the stored offsets when they need a section's keys.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

char Lower(char c) { return LowerCase(c); }

bool SameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first: std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool HasMapExtension(std::string_view name) {
  // A bare ".map" does not count as an extension, so stripping one never leaves an empty name.
  return name.size() > 4 && SameName(name.substr(name.size() - 4), ".map");
}

// A map's name as the episode files give it: ".MAP" may follow or not.
std::string_view WithoutMapExtension(std::string_view name) {
  return HasMapExtension(name) ? name.substr(0, name.size() - 4) : name;
}

// One line of the text: a section's header, a key with its value, or
// neither (blank, a comment, a line without '=').
struct Line {
  enum Kind { Other, Header, Key } kind = Other;
  std::string_view name;   // the section's or the key's
  std::string_view value;  // a key's
  std::size_t start = 0;   // where the line begins in the text
};

Line ParseLine(std::string_view raw, std::size_t start) {
  Line line;
  line.start = start;
  raw = Trimmed(raw);
  if (raw.empty() || raw.front() == ';') return line;
  if (raw.front() == '[') {
    const std::size_t close = raw.find(']');
    line.kind = Line::Header;
    // "[E1M1]" has its bracket at 5, so 4 characters from 1 are taken. Without a closing bracket
    // the rest of the line is the name; text after the bracket is ignored.
    line.name = Trimmed(raw.substr(1, close == std::string_view::npos ? raw.size() : close - 1));
    return line;
  }
  const std::size_t equals = raw.find('=');
  if (equals == std::string_view::npos) return line;
  line.kind = Line::Key;
  line.name = Trimmed(raw.substr(0, equals));
  // The split is at the first '=', so a value may hold more of them. A ';' after the value is not
  // a comment and stays part of it.
  line.value = Trimmed(raw.substr(equals + 1));
  return line;
}

// Calls `take(line)` for every line from `begin` to `end`; each byte is
// looked at once.
template <typename Take>
void ForEachLine(std::string_view text, std::size_t begin, std::size_t end, Take take) {
  end = std::min(end, text.size());
  while (begin < end) {
    std::size_t stop = text.find('\n', begin);
    // The range may end before the next newline; the line is then cut at `end`, and `begin` moves
    // past it to finish the loop.
    if (stop == std::string_view::npos || stop > end) stop = end;
    take(ParseLine(text.substr(begin, stop - begin), begin));
    begin = stop + 1;
  }
}

template <typename Take>
void ForEachLine(std::string_view text, Take take) {
  ForEachLine(text, 0, text.size(), take);
}

// The number N of a name that is exactly `prefix` and N as the game writes
// it ("Map2", never "Map02"), when N is 1 to `limit`; else 0.
int NumberOf(std::string_view name, std::string_view prefix, int limit) {
  if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) return 0;
  const std::string_view digits = name.substr(prefix.size());
  // The size test above guarantees at least one digit for front(). With a limit of 16, "Map16"
  // gives 16, while "Map17", "Map0" and "Map100" give 0.
  if (digits.size() > 2 || digits.front() == '0') return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= limit ? n : 0;
}

// A whole number as a key gives it, or -1 when the value is not digits alone.
int WholeNumber(std::string_view value) {
  // More than four digits also give -1, which keeps the sum far from overflow. Leading zeros are
  // accepted here: "0012" is 12.
  if (value.empty() || value.size() > 4) return -1;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

void TakeTitle(MapTitle& title, std::string_view key, std::string_view value) {
  // The first value that is not empty wins, so an empty "Title=" leaves room for a later one.
  if (SameName(key, "title") && title.title.empty()) title.title = value;
  if (SameName(key, "author") && title.author.empty()) title.author = value;
}

// The first section of each name wanted, found in one pass over the headers.
void FindSections(std::string_view text, std::unordered_map<std::string, SectionLines>& wanted) {
  SectionLines* open = nullptr;
  ForEachLine(text, [&](const Line& line) {
    if (line.kind != Line::Header) return;
    // Any header ends the open section, even one that is not wanted or repeats a name already
    // found.
    if (open != nullptr) open->end = line.start;
    open = nullptr;
    // The keys of `wanted` must be in lower case, or no header would match them.
    const auto it = wanted.find(LowerCase(line.name));
    if (it == wanted.end() || it->second.found) return;
    const std::size_t next = text.find('\n', line.start);
    // The end is provisional: it holds for the last section of the text and is cut back when
    // another header follows.
    it->second = {true, next == std::string_view::npos ? text.size() : next + 1, text.size()};
    open = &it->second;
  });
}

Episode ReadEpisode(std::string_view text, const SectionLines& section) {
  Episode episode;
  episode.section = section;
  std::string_view maps[EpisodeMapsLimit];
  bool listed[EpisodeMapsLimit] = {};
  bool titled = false, bloodBath = false;
  ForEachLine(text, section.begin, section.end, [&](const Line& line) {
    if (line.kind != Line::Key) return;
    if (const int k = NumberOf(line.name, "map", EpisodeMapsLimit); k > 0) {
      // `listed` is kept apart from the value because "Map1 =" with nothing after it still takes
      // the slot. The first of two equal keys wins.
      if (!listed[k - 1]) maps[k - 1] = line.value;
      listed[k - 1] = true;
    } else if (SameName(line.name, "title") && !titled) {
      episode.title = line.value;
      titled = true;
    } else if (SameName(line.name, "bloodbathonly") && !bloodBath) {
      // A value that is not a number gives -1 and so counts as not set.
      episode.bloodBathOnly = WholeNumber(line.value) > 0;
      bloodBath = true;
    }
  });
  // The keys may come in any order, but the list ends at the first gap: Map1, Map2 and Map4 give
  // two maps. The sections stay empty until ReadEpisodeFile fills them.
  for (int k = 0; k < EpisodeMapsLimit && listed[k]; ++k) {
    episode.maps.push_back({std::string(maps[k]), {}});
  }
  return episode;
}

// Lower case, to match the lowered header names in FindSections.
std::string EpisodeName(int n) { return "episode" + std::to_string(n); }

MapTitle SectionTitle(std::string_view text, const SectionLines& section) {
  MapTitle title;
  if (!section.found) return title;
  ForEachLine(text, section.begin, section.end, [&](const Line& line) {
    if (line.kind == Line::Key) TakeTitle(title, line.name, line.value);
  });
  return title;
}

}  // namespace

EpisodeFile ReadEpisodeFile(std::string_view text) {
  EpisodeFile file;
  file.text = text;
  std::unordered_map<std::string, SectionLines> sections;
  for (int n = 1; n <= EpisodesLimit; ++n) sections[EpisodeName(n)] = {};
  FindSections(text, sections);
  for (int n = 1; n <= EpisodesLimit; ++n) {
    const SectionLines& section = sections[EpisodeName(n)];
    // The first missing number ends the list: with [Episode1] and [Episode3] alone, one episode is
    // kept.
    if (!section.found) break;
    file.episodes.push_back(ReadEpisode(text, section));
  }

  // The map names are known only once the episodes are read, hence a second pass. Names that
  // differ only in case share one entry and so get the same section.
  std::unordered_map<std::string, SectionLines> mapSections;
  for (const Episode& episode : file.episodes) {
    for (const EpisodeMap& map : episode.maps) mapSections[LowerCase(map.name)] = {};
  }
  FindSections(text, mapSections);
  for (Episode& episode : file.episodes) {
    for (EpisodeMap& map : episode.maps) map.section = mapSections[LowerCase(map.name)];
  }
  return file;
}

MapTitle TitleFromEpisodeFile(std::string_view text, std::string_view mapName) {
  MapTitle title;
  bool inMap = false;
  ForEachLine(text, [&](const Line& line) {
    // Each header switches this on or off, so several sections naming the map all contribute, the
    // earliest value that is not empty winning.
    if (line.kind == Line::Header) inMap = NamesMap(line.name, mapName);
    if (line.kind == Line::Key && inMap) TakeTitle(title, line.name, line.value);
  });
  return title;
}

MapTitle TitleFromDef(std::string_view text) {
  MapTitle title;
  bool inSection = false;
  ForEachLine(text, [&](const Line& line) {
    // Never reset: keys count only before the first header.
    if (line.kind == Line::Header) inSection = true;
    if (line.kind == Line::Key && !inSection) TakeTitle(title, line.name, line.value);
  });
  return title;
}

bool NamesMap(std::string_view listed, std::string_view mapPath) {
  // Only the listed name is trimmed; the path is compared as given. Both may have or lack the
  // extension, and either slash matches the other.
  const std::string_view a = WithoutMapExtension(Trimmed(listed));
  const std::string_view b = WithoutMapExtension(mapPath);
  auto same = [](char x, char y) {
    if (x == '\\') x = '/';
    if (y == '\\') y = '/';
    return Lower(x) == Lower(y);
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

std::string MapPathOf(std::string_view listed) {
  std::string path(Trimmed(listed));
  std::replace(path.begin(), path.end(), '\\', '/');
  // An extension already there keeps its case: "e1m1.map" is not changed.
  if (!HasMapExtension(path)) path += ".MAP";
  return path;
}

std::vector<EpisodeEntry> EpisodesListing(const EpisodeFile& file, std::string_view fileName,
                                          std::string_view mapPath) {
  std::vector<EpisodeEntry> found;
  // A map listed many times has one section: it is read once.
  std::vector<std::pair<std::size_t, MapTitle>> titles;
  // The section's start serves as the key. A found section starts after its header, never at 0, so
  // the maps without a section share the 0 entry and its empty title.
  auto titleOf = [&](const SectionLines& section) {
    for (const auto& [begin, title] : titles) {
      if (begin == section.begin) return title;
    }
    titles.emplace_back(section.begin, SectionTitle(file.text, section));
    return titles.back().second;
  };
  for (std::size_t e = 0; e < file.episodes.size(); ++e) {
    const Episode& episode = file.episodes[e];
    for (std::size_t m = 0; m < episode.maps.size(); ++m) {
      const EpisodeMap& map = episode.maps[m];
      if (!NamesMap(map.name, mapPath)) continue;
      EpisodeEntry entry;
      entry.file = fileName;
      entry.episodeTitle = episode.title;
      // Indexes count from 0, the numbers shown from 1.
      entry.episode = static_cast<int>(e) + 1;
      entry.map = static_cast<int>(m) + 1;
      entry.maps = static_cast<int>(episode.maps.size());
      entry.listedName = map.name;
      entry.title = titleOf(map.section);
      found.push_back(std::move(entry));
    }
  }
  return found;
}

std::vector<EpisodeEntry> EpisodesListing(std::string_view text, std::string_view fileName,
                                          std::string_view mapPath) {
  // The parsed file is a temporary, which is enough because the entries own their strings.
  return EpisodesListing(ReadEpisodeFile(text), fileName, mapPath);
}

std::string EpisodeText(const EpisodeEntry& entry) {
  const std::string episode =
      entry.episodeTitle.empty() ? "episode " + std::to_string(entry.episode) : entry.episodeTitle;
  return episode + ", map " + std::to_string(entry.map) + " of " + std::to_string(entry.maps) +
         ", in " + entry.file;
}

MapTitle ChooseTitle(const MapTitle& own, const std::vector<EpisodeEntry>& places,
                     const MapTitle& def) {
  MapTitle title = own;
  for (const EpisodeEntry& place : places) {
    // Title and author are filled separately, so they may come from different files.
    if (title.title.empty()) title.title = place.title.title;
    if (title.author.empty()) title.author = place.title.author;
  }
  if (title.title.empty()) title.title = def.title;
  if (title.author.empty()) title.author = def.author;
  return title;
}

std::vector<std::string> EpisodeFileFaults(
    const EpisodeFile& file, std::string_view fileName,
    const std::function<bool(const std::string&)>& mapThere) {
  std::vector<std::string> faults;
  auto add = [&](std::string fault) {
    // A map listed in several episodes would give the same line again; the first is kept, in the
    // order found.
    if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
      faults.push_back(std::move(fault));
    }
  };
  if (file.episodes.empty()) add("no [Episode1] in " + std::string(fileName));
  for (const Episode& episode : file.episodes) {
    for (const EpisodeMap& map : episode.maps) {
      if (!map.section.found)
        add("Section [" + map.name + "] expected in " + std::string(fileName));
      // Tested apart from the section, so one map can give two faults.
      if (!mapThere(MapPathOf(map.name))) {
        add(map.name + ", named in " + std::string(fileName) + ", is not there");
      }
    }
  }
  return faults;
}

namespace {

// A key that names a map by its number in the episode, counted anew from
// the first map kept; false when it points before it and is left out.
bool ShiftMapNumber(std::string_view key, std::string& value, int dropped) {
  if (!SameName(key, "endinga") && !SameName(key, "endingb") && !SameName(key, "cutscenealevel")) {
    return true;
  }
  const int n = WholeNumber(value);
  if (n < 1) return true;  // not a map: the end of the episode, or not a number
  // Starting at map 3 drops 2: "EndingA = 5" becomes 3, while "EndingA = 2" would become 0 and is
  // left out.
  if (n - dropped < 1) return false;
  value = std::to_string(n - dropped);
  return true;
}

void CopyKeys(std::string_view text, const SectionLines& section, int dropped, bool episodeKeys,
              std::vector<std::string>& out) {
  ForEachLine(text, section.begin, section.end, [&](const Line& line) {
    if (line.kind != Line::Key) return;
    // The caller has already written the title and the renumbered maps. The limit of 99 also
    // catches Map17 and above, which ReadEpisode does not list and which would otherwise be copied
    // under their old numbers.
    if (episodeKeys && (NumberOf(line.name, "map", 99) > 0 || SameName(line.name, "title") ||
                        SameName(line.name, "bloodbathonly"))) {
      return;
    }
    std::string value(line.value);
    if (ShiftMapNumber(line.name, value, dropped)) {
      // Keys are written anew as "name = value"; comments and blank lines are not carried over.
      out.push_back(std::string(line.name) + " = " + value);
    }
  });
}

}  // namespace

std::vector<std::string> EpisodeFromMap(const EpisodeFile& file, int episode, int map,
                                        std::string_view fallbackTitle) {
  std::vector<std::string> out;
  // Both numbers count from 1 and are checked before they become indexes.
  if (episode < 1 || episode > static_cast<int>(file.episodes.size())) return out;
  const Episode& from = file.episodes[static_cast<std::size_t>(episode - 1)];
  if (map < 1 || map > static_cast<int>(from.maps.size())) return out;
  const int dropped = map - 1;
  out.push_back("[EPISODE1]");
  out.push_back("Title = " + (from.title.empty() ? std::string(fallbackTitle) : from.title));
  for (std::size_t k = static_cast<std::size_t>(dropped); k < from.maps.size(); ++k) {
    // With 2 maps dropped, index 2 becomes Map1 and index 3 becomes Map2.
    out.push_back("Map" + std::to_string(k - static_cast<std::size_t>(dropped) + 1) + " = " +
                  from.maps[k].name);
  }
  CopyKeys(file.text, from.section, dropped, true, out);
  // A map listed twice has one section, written once.
  std::vector<std::string> written;
  for (std::size_t k = static_cast<std::size_t>(dropped); k < from.maps.size(); ++k) {
    const EpisodeMap& m = from.maps[k];
    const std::string lower = LowerCase(m.name);
    // Names are compared in lower case, as sections are looked up. A map without a section keeps
    // its MapK line but gets no header here.
    if (!m.section.found || std::find(written.begin(), written.end(), lower) != written.end()) {
      continue;
    }
    written.push_back(lower);
    out.push_back("[" + m.name + "]");
    // A map's own title is copied, unlike the episode's, but its map numbers are shifted by the
    // same amount.
    CopyKeys(file.text, m.section, dropped, false, out);
  }
  return out;
}

}  // namespace gl
