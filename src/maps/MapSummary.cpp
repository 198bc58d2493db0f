// The map and the files beside it read through one source, then its facts
// put into rows once for every view.
#include "maps/MapSummary.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "maps/EpisodeFiles.h"

namespace gl {

namespace {

// The one-map episode file the play keys write for the last map played: it
// lists that map, but as scratch, not as an episode of the folder.
constexpr std::string_view GeneratedEpisodeFile = "ZOK!TEMP.INI";

// Cuts at the last dot, so "A.B.MAP" gives "A.B"; a name without a dot comes back whole. The
// result is a view into the argument and must not outlive it.
std::string_view Stem(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Pairs a map with the .INI or .DEF beside it: case and extension are both ignored, so "Foo.map"
// matches "FOO.INI".
bool SameStem(std::string_view a, std::string_view b) {
  return UpperCase(Stem(a)) == UpperCase(Stem(b));
}

// Whether the map an episode file names is there, as the games look for it:
// in the folder in any case, or in a sub-folder of it.
class MapsThere {
 public:
  // Holds a reference, so the source must outlive this object. The list behind source.names is
  // read without a null check; Look has already returned when it is null.
  explicit MapsThere(const MapSource& source) : source_(source) {}

  // A path with a slash is looked up on disk, since the folder's list is not consulted for
  // sub-folders; a plain name is checked against that list alone.
  bool operator()(const std::string& path) {
    if (path.find('/') != std::string::npos) {
      const std::string folder = source_.folder.empty() ? std::string(".") : source_.folder;
      std::filesystem::path found;
      // The bytes go through u8string so that the path is built from them as UTF-8, whatever the
      // platform's narrow encoding is.
      return FindInAnyCase(std::filesystem::path(std::u8string(folder.begin(), folder.end())), path,
                           found);
    }
    // Filled at the first plain name and kept, so checking a long episode file uppercases the
    // folder's names once rather than once per map.
    if (names_.empty()) {
      for (const std::string& name : *source_.names) names_.insert(UpperCase(name));
    }
    return names_.count(UpperCase(path)) > 0;
  }

 private:
  const MapSource& source_;
  std::unordered_set<std::string> names_;
};

// Keeps the order in which faults were first met and drops repeats, also those within the new
// list. That list is taken by value, so moving strings out of it leaves the shelf's kept copy
// intact.
void AddFaults(std::vector<std::string>& faults, std::vector<std::string> more) {
  for (std::string& fault : more) {
    if (std::find(faults.begin(), faults.end(), fault) == faults.end()) {
      faults.push_back(std::move(fault));
    }
  }
}

// The length of the whole UTF-8 character at the start of the text, 0 when
// none starts there.
std::size_t Utf8Length(std::string_view text) {
  // The text must hold at least one byte; JsonText calls this only inside its loop, where that is
  // so.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned code = 0;
  if (lead < 0x80) return 1;
  // Leads C0 and C1 could only start overlong forms, and those above F4 only codes past 10FFFF, so
  // neither is accepted.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, code = lead & 0x07;
  else
    return 0;
  if (text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length: the smallest code that needs that many bytes. E0 80 80 decodes to 0, below
  // 0x800, and is refused as overlong; ED A0 80 decodes to D800, a surrogate, and is refused as
  // well.
  const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string Number(long long n) { return std::to_string(n); }

struct Rows {
  std::vector<FactRow> rows;

  void Add(std::string_view id, std::string label, std::string value,
           FactTone tone = FactTone::Plain) {
    // Made before the row is built, because the value is moved away there.
    std::string json = JsonText(value);
    rows.push_back({id, std::move(label), std::move(value), tone, false, std::move(json)});
  }
  void AddNumber(std::string_view id, std::string label, long long n) {
    rows.push_back({id, std::move(label), Number(n), FactTone::Plain, false, Number(n)});
  }
  // The JSON is a bare null, not the quoted word, so a reader can tell a missing fact from a text.
  void AddUnknown(std::string_view id, std::string label) {
    rows.push_back({id, std::move(label), "unknown", FactTone::Fault, false, "null"});
  }
};

// What the map holds beyond DOS Blood's limits, "" when nothing.
std::string OverDosLimits(const MapFacts& f) {
  struct Count {
    const char* what;
    int count, limit;
  };
  // The header's counts are complete once it is read, but the extra counts grow during the walk.
  // After a fault they are lower bounds: enough to prove a limit passed, not enough to prove it
  // kept.
  const Count counts[] = {{"sectors", f.sectors, DosLimits.sectors},
                          {"walls", f.walls, DosLimits.walls},
                          {"sprites", f.sprites, DosLimits.sprites},
                          {"extra sprites", f.extraSprites, DosLimits.extraSprites},
                          {"extra walls", f.extraWalls, DosLimits.extraWalls},
                          {"extra sectors", f.extraSectors, DosLimits.extraSectors}};
  std::string over;
  for (const Count& c : counts) {
    // A count equal to its limit still fits: 1024 sectors add nothing, 1100 add "1100 sectors of
    // 1024".
    if (c.count <= c.limit) continue;
    over += (over.empty() ? "" : ", ") + Number(c.count) + " " + c.what + " of " + Number(c.limit);
  }
  return over;
}

void AddLimits(Rows& rows, const MapFacts& f) {
  // Asked before readTo, since one count above its limit settles the matter even when a later
  // section is damaged.
  const std::string over = OverDosLimits(f);
  if (!over.empty()) {
    rows.rows.push_back(
        {"dosLimits", "Limits", "ports only: " + over, FactTone::Fault, false, "false"});
  } else if (f.readTo >= MapPart::Sprites) {
    // Sprites are the last section to add to the counts, so only from there on does an empty list
    // mean that the map fits.
    rows.rows.push_back({"dosLimits", "Limits", "DOS Blood's", FactTone::Plain, false, "true"});
  } else {
    rows.AddUnknown("dosLimits", "Limits");
  }
}

void AddCounts(Rows& rows, const MapFacts& f) {
  rows.Add("format", "Format", FormatText(f));
  // Without this the zeros that the facts start with, or counts the header check refused, would be
  // shown as the map's own.
  if (f.readTo < MapPart::Header) return;
  rows.AddNumber("sectors", "Sectors", f.sectors);
  rows.AddNumber("walls", "Walls", f.walls);
  rows.AddNumber("sprites", "Sprites", f.sprites);
  if (f.readTo >= MapPart::Sprites) {
    const std::string starts =
        Number(f.coopStarts) + " co-op, " + Number(f.bloodBathStarts) + " BloodBath";
    // Shown as a fault when no sprite of type 1 was found, even if there are BloodBath starts.
    rows.rows.push_back({"starts", "Starts", starts,
                         f.playerStart ? FactTone::Plain : FactTone::Fault, false,
                         "{\"coop\":" + Number(f.coopStarts) +
                             ",\"bloodBath\":" + Number(f.bloodBathStarts) + "}"});
  } else {
    rows.AddUnknown("starts", "Starts");
  }
  AddLimits(rows, f);
  if (f.readTo >= MapPart::Sprites) {
    std::string all;
    for (int k : f.kills) all += (all.empty() ? "" : ",") + Number(k);
    // This heading row has no visible value but carries the JSON for all five difficulties, such
    // as [3,5,8,8,9]; the rows below share its id and differ from the others in the flag set to
    // true.
    rows.rows.push_back({"kills", "Kills", "", FactTone::Plain, false, "[" + all + "]"});
    for (int d = 0; d < Difficulties; ++d) {
      const std::string count = Number(f.kills[static_cast<std::size_t>(d)]);
      rows.rows.push_back({"kills", DifficultyNames[d], count, FactTone::Plain, true, count});
    }
  } else {
    rows.AddUnknown("kills", "Kills");
  }
}

}  // namespace

// Returns the parsed form of one file, read again only when its size has changed or cannot be
// told. The result points into kept_, which the next call may erase from or add to, so use it
// before then. Null means the file could not be read.
const EpisodeShelf::Kept* EpisodeShelf::Fresh(const MapSource& source, const std::string& name,
                                              bool isDef) {
  const std::string path = source.folder + name;
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.name == name; });
  std::uintmax_t size = 0;
  const bool sized = SizeOfHostFile(path.c_str(), size);
  if (it != kept_.end() && sized && it->size == size) return &*it;
  // Dropped before the read, so a file that fails to open leaves no stale entry behind.
  if (it != kept_.end()) kept_.erase(it);
  const SmallFileRead read = ReadSmallFile(path, text_);
  if (!read.read) return nullptr;
  Kept k;
  k.name = name;
  // The size that was read, not the one asked for above, so the next comparison is with the text
  // that was parsed.
  k.size = read.size;
  k.isDef = isDef;
  const std::string ownMap = std::string(Stem(name)) + ".MAP";
  if (isDef) {
    k.ownTitle = TitleFromDef(text_);
  } else {
    const EpisodeFile file = ReadEpisodeFile(text_);
    MapsThere there(source);
    k.faults = EpisodeFileFaults(file, name, there);
    // No episodes: not an episode file (a MODELS.INI), which gives no title.
    k.episodeFile = !file.episodes.empty();
    if (k.episodeFile) k.ownTitle = TitleFromEpisodeFile(text_, ownMap);
    for (const Episode& episode : file.episodes) {
      for (const EpisodeMap& map : episode.maps) {
        const std::string mapPath = MapPathOf(map.name);
        bool listed = false;
        // EpisodesListing is asked once per map path for the whole file; a map listed twice would
        // otherwise get its places entered twice.
        for (const auto& place : k.places) listed = listed || NamesMap(place.first, mapPath);
        if (!listed) k.places.emplace_back(mapPath, EpisodesListing(file, name, mapPath));
      }
    }
  }
  kept_.push_back(std::move(k));
  return &kept_.back();
}

// Goes through the names in the order given, which decides the first .DEF used and which foreign
// file becomes otherEpisodeFile. Without a list of names the summary is left as it was.
void EpisodeShelf::Look(const MapSource& source, MapSummary& summary) {
  if (source.names == nullptr) return;
  MapTitle own, fromDef;
  bool defRead = false, ownRead = false;
  for (const std::string& name : *source.names) {
    const bool ini = HasExtension(name, ".INI");
    const bool def = !ini && HasExtension(name, ".DEF");
    if (!ini && !def) continue;
    // Tested before Fresh, so other maps' .DEF files are not even opened. Every .INI must be read,
    // as any of them may list this map.
    if (def && (defRead || !SameStem(name, summary.name))) continue;
    if (ini && UpperCase(name) == GeneratedEpisodeFile) continue;
    const Kept* kept = Fresh(source, name, def);
    if (kept == nullptr) continue;
    if (def) {
      fromDef = kept->ownTitle;
      // Set only after a successful read, so a .DEF that fails lets a later one of the same stem
      // be tried.
      defRead = true;
      continue;
    }
    const bool isOwn = SameStem(name, summary.name);
    // The own file is what P hands the game, an episode file or not.
    if (isOwn && !ownRead) AddFaults(summary.episodeFaults, kept->faults);
    if (!kept->episodeFile) continue;
    if (isOwn && !ownRead) {
      own = kept->ownTitle;
      ownRead = true;
    }
    for (const auto& [mapPath, places] : kept->places) {
      if (!NamesMap(mapPath, summary.name)) continue;
      // Another file's faults concern this map only if that file lists it; the own file's were
      // added above.
      if (!isOwn && !places.empty()) AddFaults(summary.episodeFaults, kept->faults);
      for (const EpisodeEntry& entry : places) {
        if (!isOwn && summary.otherEpisodeFile.empty()) summary.otherEpisodeFile = entry.file;
        summary.episodes.push_back(entry);
      }
      break;
    }
  }
  // Left to the end, since any file in the list may still add an episode or a title.
  summary.title = ChooseTitle(own, summary.episodes, fromDef);
}

// In the order of MapFacts::kills, whose index picks the name.
const char* const DifficultyNames[Difficulties] = {"Still Kicking", "Pink On The Inside",
                                                   "Lightly Broiled", "Well Done", "Extra Crispy"};

// The folder and the name are joined as they are, so a folder that is not empty must end in its
// separator. The caller's buffer receives the file's bytes; the reading copies what it needs, so
// the buffer can be used again afterwards.
MapSummary ReadMapSummary(const MapSource& source, const std::string& name, std::string& bytes,
                          MapSurroundings surroundings, EpisodeShelf* shelf, MapBytes read) {
  MapSummary summary;
  summary.name = name;
  summary.file = ReadSmallFile(source.folder + name, bytes,
                               read == MapBytes::FirstBytes ? MapSignature : std::string_view{});
  if (summary.file.read) summary.reading = ReadMap(bytes);
  if (surroundings == MapSurroundings::Read) {
    // Stands in when the caller has no shelf; what it parsed is gone after this call, while a
    // caller's shelf spares the next map those reads.
    EpisodeShelf once;
    (shelf != nullptr ? *shelf : once).Look(source, summary);
  }
  return summary;
}

// The first place in another episode file, else the first place of all, else null. The pointer
// leads into the summary and lasts only as long as its episodes do.
const EpisodeEntry* EnterPlace(const MapSummary& summary) {
  for (const EpisodeEntry& e : summary.episodes) {
    if (e.file == summary.otherEpisodeFile) return &e;
  }
  return summary.episodes.empty() ? nullptr : &summary.episodes.front();
}

std::vector<FactRow> FactRows(const MapSummary& summary) {
  Rows rows;
  rows.Add("file", "File", summary.name);
  if (!summary.title.title.empty()) rows.Add("title", "Title", summary.title.title);
  if (!summary.title.author.empty()) rows.Add("author", "Author", summary.title.author);
  if (summary.file.sized) {
    rows.rows.push_back({"size", "Size", SizeText(summary.file.size), FactTone::Plain, false,
                         Number(static_cast<long long>(summary.file.size))});
  }
  if (summary.played && IsPlayed(*summary.played)) {
    rows.rows.push_back({"played", "Played", PlaysText(*summary.played), FactTone::Plain, false,
                         PlaysJson(*summary.played)});
  }
  const MapFacts& f = summary.reading.facts;
  if (summary.file.read) AddCounts(rows, f);
  // The episode that Enter plays first, the others after it.
  std::vector<EpisodeEntry> episodes = summary.episodes;
  // Stable, so the first row is the place EnterPlace returns. With places in OWN.INI, A.INI and
  // B.INI and A.INI as the other file, the rows run A, OWN, B.
  std::stable_partition(episodes.begin(), episodes.end(),
                        [&](const EpisodeEntry& e) { return e.file == summary.otherEpisodeFile; });
  for (const EpisodeEntry& e : episodes) {
    // The episode by its title, or by its number when it has none.
    const std::string episode = e.episodeTitle.empty() ? Number(e.episode) : e.episodeTitle;
    const std::string title =
        e.episodeTitle.empty() ? "" : ",\"title\":" + JsonText(e.episodeTitle);
    rows.rows.push_back(
        {"episodes", "Episode", episode + ", map " + Number(e.map) + " of " + Number(e.maps),
         FactTone::Plain, false,
         "{\"file\":" + JsonText(e.file) + ",\"episode\":" + Number(e.episode) + title +
             ",\"map\":" + Number(e.map) + ",\"maps\":" + Number(e.maps) + "}"});
    // The second line of the same episode, for the eye only: its JSON is empty because the row
    // above already holds the file.
    rows.rows.push_back({"episodes", "", "in " + e.file, FactTone::Plain, false, ""});
  }
  // The episode files' faults after the map's own: the game stops on either.
  std::string faults;
  // Each fault brings its own separator in front, so the text can follow "map ok" or a reason
  // directly.
  for (const std::string& fault : summary.episodeFaults) faults += "; " + fault;
  // Comes first because a file that was not read has facts with an empty fault, which would pass
  // for a sound map below.
  if (!summary.file.read) {
    rows.Add("check", "Check", "cannot be read: " + summary.file.why + faults, FactTone::Fault);
  } else if (f.fault.empty() && faults.empty()) {
    rows.Add("check", "Check", "ok", FactTone::Sound);
  } else if (f.fault.empty()) {
    rows.Add("check", "Check", "map ok" + faults, FactTone::Fault);
  } else {
    rows.Add("check", "Check", "damaged: " + f.fault + faults, FactTone::Fault);
  }
  // A member of a local is not moved by a plain return; without the move every row would be
  // copied.
  return std::move(rows.rows);
}

// Whole kilobytes plus one: 0 to 1023 bytes give "1 KB", 1024 give "2 KB".
std::string SizeText(std::uintmax_t bytes) {
  return Number(static_cast<long long>(bytes / 1024 + 1)) + " KB";
}

std::string JsonText(std::string_view text) {
  constexpr char Hex[] = "0123456789abcdef";
  auto escaped = [&](std::string& out, unsigned code) {
    out += "\\u00";
    out.push_back(Hex[(code >> 4) & 0xF]);
    out.push_back(Hex[code & 0xF]);
  };
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '"' || byte == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    // Must come before Utf8Length, which accepts these as whole characters of one byte.
    if (byte < 0x20 || byte == 0x7F) {
      escaped(out, byte);
      ++i;
      continue;
    }
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0) {
      escaped(out, byte);  // not UTF-8: the byte read as Latin-1
      ++i;
    } else if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      escaped(out, static_cast<unsigned char>(text[i + 1]));  // a C1 control
      i += 2;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace gl
