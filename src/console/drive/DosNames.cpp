// The current directory as a DOS drive: 8.3 names, the names a DOS drive
// mounted on the directory gives its host files, and the way back.
#include "console/drive/DosNames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "console/AsciiText.h"
#include "console/drive/DirectoryNames.h"
#include "console/drive/HostFiles.h"

namespace gl {

namespace {

bool IsForbidden(unsigned char c) {
  static constexpr std::string_view forbidden = "\"+,:;<=>[]|";
  return c < 32 || forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// A character a name may hold on the host but not in a DOS name, where its
// alias shows "_" in its place: one DOS forbids, a wildcard, a backslash.
bool BreaksAlias(char c) {
  return IsForbidden(static_cast<unsigned char>(c)) || c == '*' || c == '?' || c == '\\';
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

bool IsValidDosName(std::string_view upper) {
  if (upper.empty() || upper.front() == '.') return false;
  for (char c : upper) {
    if (BreaksAlias(c) || c == ' ') return false;
  }
  const std::size_t dot = upper.find('.');
  if (dot == std::string_view::npos) return upper.size() <= 8;
  const std::size_t ext = upper.size() - dot - 1;
  return dot <= 8 && ext >= 1 && ext <= 3 && upper.find('.', dot + 1) == std::string_view::npos;
}

// The parts of the short name a DOS drive gives a host name it cannot show:
// six characters of the name, "~" and a number, three of the extension.
struct AliasStem {
  std::string base;
  std::string ext;
};

AliasStem AliasStemOf(std::string_view host) {
  std::string upper = UpperCase(host);
  upper.erase(0, upper.find_first_not_of('.'));
  std::string base = upper;
  std::string ext;
  const std::size_t dot = upper.rfind('.');
  if (dot != std::string::npos) {
    base = upper.substr(0, dot);
    ext = upper.substr(dot + 1);
  }
  auto clean = [](std::string& part) {
    std::string out;
    for (char c : part) {
      if (c == ' ' || c == '.') continue;
      out += BreaksAlias(c) ? '_' : c;
    }
    part = out;
  };
  clean(base);
  clean(ext);
  // The shortest tail, "~1", leaves six characters of the base, so no more
  // of it ever shows.
  if (base.size() > 6) base.resize(6);
  if (ext.size() > 3) ext.resize(3);
  return {base, ext};
}

std::string AliasWith(const AliasStem& stem, unsigned n) {
  const std::string tail = "~" + std::to_string(n);
  std::string alias = stem.base.substr(0, 8 - std::min<std::size_t>(tail.size(), 8)) + tail;
  if (!stem.ext.empty()) alias += "." + stem.ext;
  return alias;
}

bool SameUpperCase(std::string_view host, std::string_view upper) {
  if (host.size() != upper.size()) return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (UpperCase(host[i]) != upper[i]) return false;
  }
  return true;
}

// Whether the extension a DOS drive shows for the host name matches the
// pattern's three extension fields. Plain names and aliases show the same
// extension (AliasStemOf), so it is known before the names are given.
bool ExtensionMatches(std::string_view host, std::string_view fields) {
  host.remove_prefix(std::min(host.find_first_not_of('.'), host.size()));
  const std::size_t dot = host.rfind('.');
  std::size_t shown = 0;
  if (dot != std::string_view::npos) {
    for (char c : host.substr(dot + 1)) {
      if (c == ' ') continue;
      if (shown == 3) break;
      const char dos = BreaksAlias(c) ? '_' : UpperCase(c);
      if (fields[shown] != '?' && fields[shown] != dos) return false;
      ++shown;
    }
  }
  for (; shown < 3; ++shown) {
    if (fields[shown] != '?' && fields[shown] != ' ') return false;
  }
  return true;
}

// A file's size costs a system call that takes longer than everything else
// the built-in dir does for a name, so a large directory is measured by a few
// threads, taking runs of entries in turn, while this one first gives the
// entries their DOS names and then joins in. A thread writes only the size
// fields of the entries it took. The browser itself stays one thread: the
// helpers have all ended before this returns, and they take no signal.
// With thousands of maps that takes a good part off the start-up.
// An entry whose extension cannot match is never listed, so it needs no size.
void MeasureAndName(std::vector<DosEntry>& entries, std::string_view extensionFields,
                    bool giveNames = true) {
  constexpr std::size_t Helpers = 4;
  constexpr std::size_t LeastPerHelper = 256;  // fewer cost more to start than they save
  const std::size_t processors = std::max(std::thread::hardware_concurrency(), 2u);
  constexpr std::size_t Run = 64;
  const std::size_t n = entries.size();
  std::atomic<std::size_t> next{0};
  auto measure = [&entries, &next, n, extensionFields] {
    std::string name;
    for (std::size_t from = next.fetch_add(Run); from < n; from = next.fetch_add(Run)) {
      for (std::size_t i = from; i < std::min(from + Run, n); ++i) {
        DosEntry& e = entries[i];
        if (!ExtensionMatches(e.hostName, extensionFields)) continue;
        name.assign(e.hostName);
        e.isFile = DescribeHostFile(name.c_str(), e.size, e.written);
      }
    }
  };
  std::array<std::thread, Helpers> helpers;
  HoldHostSignals();
  for (std::size_t h = 0; h < std::min({Helpers, processors - 1, n / LeastPerHelper}); ++h) {
    try {
      helpers[h] = std::thread(measure);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one measures the rest
    }
  }
  ReleaseHostSignals();
  if (giveNames) AssignDosNames(entries);
  measure();
  for (std::thread& h : helpers) {
    if (h.joinable()) h.join();
  }
}

// What the last listing measured of each map name (IsMapFileName), in the
// names' order. The map listing that follows the built-in dir at every start
// takes it from here instead of asking the host for every map again: a
// file's size is the one system call that costs. While no map's name came or
// went, the map names are the same ones in the same order.
struct Measure {
  bool isFile = false;
  std::uintmax_t size = 0;
  std::int64_t written = 0;
};
struct Measured {
  std::uint64_t generation = 0;
  std::vector<Measure> of;
  bool valid = false;
};
Measured measured;

void KeepMeasured(const std::vector<DosEntry>& entries, std::string_view fields) {
  // Only a pattern that let every MAP extension through measured every map.
  const bool maps = fields.size() == 3 && (fields[0] == 'M' || fields[0] == '?') &&
                    (fields[1] == 'A' || fields[1] == '?') &&
                    (fields[2] == 'P' || fields[2] == '?');
  measured.valid = maps;
  if (!maps) return;
  measured.generation = MapNamesGeneration();
  measured.of.clear();
  for (const DosEntry& e : entries) {
    if (IsMapFileName(e.hostName)) measured.of.push_back({e.isFile, e.size, e.written});
  }
}

bool MeasuredMapsKept() { return measured.valid && measured.generation == MapNamesGeneration(); }

// The entries of the directory's names, not yet named or measured.
std::vector<DosEntry> EntriesOf(const std::vector<std::string>& names) {
  std::vector<DosEntry> entries(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries[i].hostName = names[i];
  return entries;
}

}  // namespace

bool ShortenName(std::string_view name, bool upper, std::string& out) {
  for (char c : name) {
    if (IsForbidden(static_cast<unsigned char>(c))) return false;
  }
  std::string base;
  std::string ext;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    // A name of more than eight characters goes on as the extension.
    base = name.substr(0, 8);
    if (name.size() > 8) ext = name.substr(8, 3);
  } else {
    base = name.substr(0, std::min<std::size_t>(dot, 8));
    ext = name.substr(dot + 1, 3);
  }
  TrimTrailingBlanks(base);
  TrimTrailingBlanks(ext);
  if (base.empty() || ext.find('.') != std::string::npos) return false;
  out = ext.empty() ? base : base + "." + ext;
  if (upper) out = UpperCase(out);
  return true;
}
bool ApplyDosNameRule(std::string_view name, std::string& dosName) {
  return ShortenName(name, true, dosName);
}

// The entries come in the byte order of their host names, which decides
// which of two names differing only in case keeps the plain name; the
// aliases come after every plain name.
//
// A name spelled all in upper case sorts before its other case variants, so
// it always keeps its plain name; only a name with a lower-case letter can
// find its plain name taken. So only those names' plain names and the
// aliases need a set: the upper-case ones are looked up among the entries.
void AssignDosNames(std::vector<DosEntry>& entries) {
  std::unordered_set<std::string> takenByOthers;
  auto taken = [&](const std::string& dosName) {
    const auto e =
        std::lower_bound(entries.begin(), entries.end(), dosName,
                         [](const DosEntry& a, const std::string& b) { return a.hostName < b; });
    return (e != entries.end() && e->hostName == dosName && IsValidDosName(dosName)) ||
           takenByOthers.count(dosName) > 0;
  };
  for (DosEntry& e : entries) {
    std::string upper = UpperCase(e.hostName);
    if (!IsValidDosName(upper)) continue;
    if (upper == e.hostName) {
      e.dosName = upper;
    } else if (!taken(upper)) {
      e.dosName = upper;
      takenByOthers.insert(std::move(upper));
    }
  }
  // Names only ever become taken, so every number below the one a stem gave
  // last is still taken: each stem goes on from there, as DOS emulators
  // keep a next number per alias base. Probing from 1 for every alias took
  // seconds with thousands of names sharing six characters.
  std::unordered_map<std::string, unsigned> nextNumber;
  for (DosEntry& e : entries) {
    if (!e.dosName.empty()) continue;
    const AliasStem stem = AliasStemOf(e.hostName);
    // Neither part holds a dot, so the pair is told apart by one.
    unsigned& next = nextNumber.try_emplace(stem.base + "." + stem.ext, 1).first->second;
    std::string alias = AliasWith(stem, next);
    while (taken(alias)) alias = AliasWith(stem, ++next);
    ++next;
    e.dosName = alias;
    takenByOthers.insert(std::move(alias));
  }
}

std::vector<DosEntry> DosDirectory(std::string_view extensionFields) {
  std::vector<DosEntry> entries = EntriesOf(CurrentDirectoryNames());
  MeasureAndName(entries, extensionFields);
  KeepMeasured(entries, extensionFields);
  return entries;
}

bool IsPlainDosName(std::string_view name) {
  // A byte beyond ASCII is part of a UTF-8 character on the host, which DOS
  // shows as other characters.
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return IsValidDosName(UpperCase(name));
}

std::string DosNameReaching(const std::string& hostName) {
  if (!IsPlainDosName(hostName)) return {};
  std::string upper = UpperCase(hostName);
  return HostNameFor(upper) == hostName ? upper : std::string();
}

bool IsMapFileName(std::string_view name) {
  constexpr std::string_view Extension = ".MAP";
  if (name.size() <= Extension.size() || name.front() == '.') return false;
  const std::string_view end = name.substr(name.size() - Extension.size());
  for (std::size_t i = 0; i < Extension.size(); ++i) {
    if (UpperCase(end[i]) != Extension[i]) return false;
  }
  return true;
}

bool ListedBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto ua = static_cast<unsigned char>(UpperCase(a[i]));
    const auto ub = static_cast<unsigned char>(UpperCase(b[i]));
    if (ua != ub) return ua < ub;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<ListedMap> ListMapFiles() {
  std::vector<DosEntry> entries;
  // DOS reaches the first of a name's case variants in byte order (a
  // directory among them too): only those keep their 8.3 name. A name in
  // upper case is always the first of its variants; only the others, few
  // as a rule, are looked at.
  std::unordered_map<std::string, std::string_view> firstVariant;
  const std::vector<std::string>& names = CurrentDirectoryNames();
  const bool kept = MeasuredMapsKept();
  std::size_t k = 0;
  for (const std::string& name : names) {
    if (!IsMapFileName(name)) continue;
    const Measure m = kept && k < measured.of.size() ? measured.of[k] : Measure{};
    ++k;
    entries.push_back(DosEntry{name, {}, m.isFile, m.size, m.written});
    if (!SameUpperCase(name, name) && IsPlainDosName(name)) {
      firstVariant.try_emplace(UpperCase(name), name);
    }
  }
  // Taken once: a later listing measures the files as they are then.
  measured.valid = false;
  if (!kept) MeasureAndName(entries, "???", false);
  std::vector<ListedMap> maps;
  maps.reserve(entries.size());
  for (const DosEntry& e : entries) {
    if (!e.isFile) continue;
    ListedMap map{std::string(e.hostName), {}, e.size, e.written};
    if (SameUpperCase(map.name, map.name)) {
      if (IsPlainDosName(map.name)) map.dosName = map.name;
    } else if (IsPlainDosName(map.name)) {
      std::string upper = UpperCase(map.name);
      if (!std::binary_search(names.begin(), names.end(), upper) &&
          firstVariant[upper] == e.hostName) {
        map.dosName = std::move(upper);
      }
    }
    maps.push_back(std::move(map));
  }
  // The host names come in byte order, which for names without lower-case
  // letters is the listing's order already.
  auto before = [](const ListedMap& a, const ListedMap& b) { return ListedBefore(a.name, b.name); };
  if (!std::is_sorted(maps.begin(), maps.end(), before))
    std::sort(maps.begin(), maps.end(), before);
  return maps;
}

std::string HostNameFor(std::string_view dosName) {
  std::string upper = UpperCase(dosName);
  // No entry holds a slash or a NUL, so no host file can match.
  if (upper.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return std::string(dosName);
  }
  // The all-upper-case spelling sorts first among a name's case variants, so
  // when it exists it is the one that keeps the plain name.
  if (HostEntryExists(upper)) return upper;

  // Otherwise the first case variant in byte order keeps it.
  const std::vector<std::string>& names = CurrentDirectoryNames();
  for (const std::string& name : names) {
    if (SameUpperCase(name, upper)) return name;
  }
  // Without a case variant only an alias can match, and every alias has a "~".
  if (upper.find('~') == std::string::npos) return std::string(dosName);
  std::vector<DosEntry> entries = EntriesOf(names);
  AssignDosNames(entries);
  for (const DosEntry& e : entries) {
    if (e.dosName == upper) return std::string(e.hostName);
  }
  return std::string(dosName);
}

}  // namespace gl
