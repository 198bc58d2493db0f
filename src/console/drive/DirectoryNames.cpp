// Reading a large directory costs far more than one lookup, so the names are
// read once and then kept up to date from the host's notices of every entry
// made, removed or renamed in the directory, by this program or any other.
// Where there are no notices that see every change, the directory is read
// anew on every call.
#include "console/drive/DirectoryNames.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/AsciiText.h"
#include "console/drive/DirectoryNotices.h"
#include "console/drive/HostFiles.h"

namespace gl {

namespace {

std::vector<std::string> names;
bool current = false;                // names holds the watched directory as it stands
bool watching = false;               // notices of the directory come
bool watchesWrites = false;          // they also come for writes to its files
HostEntryId watched;                 // the directory they are of
std::vector<DirectoryNotice> taken;  // kept between takes for its room
std::uint64_t generation = 0;        // counts the changes of the names of maps in `names`

// Byte order, as std::string compares. A file system hands the names over in
// an order of its own (ext4 by a hash), so sorting a large directory is a good
// part of reading it: the names are ordered by their first eight bytes as one
// number, with the whole names compared only where those are alike, and then
// moved into place once, with far fewer moves and whole-name comparisons
// than a sort of the strings themselves.
void SortNames(std::vector<std::string>& read) {
  struct Key {
    std::uint64_t first;  // the first eight bytes, big-endian, zeros past the end
    std::uint32_t at;     // where the name stands in `read`
  };
  std::vector<Key> keys(read.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    std::uint64_t first = 0;
    for (std::size_t b = 0; b < 8; ++b) {
      first = (first << 8) | (b < read[i].size() ? static_cast<unsigned char>(read[i][b]) : 0u);
    }
    keys[i] = {first, static_cast<std::uint32_t>(i)};
  }
  std::sort(keys.begin(), keys.end(), [&read](const Key& a, const Key& b) {
    return a.first != b.first ? a.first < b.first : read[a.at] < read[b.at];
  });
  // Place i takes the name keys[i].at names, each cycle of moves in turn; a
  // place done points at itself.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].at == i) continue;
    std::string held = std::move(read[i]);
    std::size_t to = i;
    for (std::size_t from = keys[to].at; from != i; from = keys[to].at) {
      read[to] = std::move(read[from]);
      keys[to].at = static_cast<std::uint32_t>(to);
      to = from;
    }
    read[to] = std::move(held);
    keys[to].at = static_cast<std::uint32_t>(to);
  }
}

void ReadNames() {
  std::vector<std::string> read = HostDirectoryEntries(".");
  SortNames(read);
  names.swap(read);
  ++generation;
}

void Unwatch() {
  if (watching) CloseDirectoryNotices();
  watching = false;
  current = false;
  watchesWrites = false;
}

void Watch() { watching = OpenDirectoryNotices(); }

// Writes are noticed once the browser first waits, with its first screen
// shown: asking for them costs more than reading the names. A write before
// that shows at the wait's timed end, as one missed would.
void WatchWrites() {
  if (!watching || watchesWrites) return;
  HostEntryId here;
  if (!IdentifyHostEntry(".", here) || here != watched) return;
  watchesWrites = NoticeDirectoryWrites();
}

// Only a map's file shows on the screen (the selected one's size, or the
// stop when it goes); any name that a map could be listed under counts.
bool IsMapName(const std::string& name) { return HasExtension(name, ".MAP"); }

// Applies the waiting notices in the order of the changes: a name's last
// notice decides whether it is there, so notices of changes that the reading
// of the names already saw do no harm.
//
// Returns what they were about, for the idle wait.
DirectoryChange TakeNotices() {
  taken.clear();
  if (!TakeDirectoryNotices(taken)) {
    Unwatch();
    return DirectoryChange::MapFiles;  // whatever happened may show
  }
  DirectoryChange change = DirectoryChange::None;
  for (const DirectoryNotice& n : taken) {
    if (change != DirectoryChange::MapFiles) {
      change = n.kind == NoticeKind::Lost || IsMapName(n.name) ? DirectoryChange::MapFiles
                                                               : DirectoryChange::OtherFiles;
    }
    if (n.kind == NoticeKind::Lost) current = false;
    if (!current) continue;
    const auto place = std::lower_bound(names.begin(), names.end(), n.name);
    const bool there = place != names.end() && *place == n.name;
    if (n.kind == NoticeKind::Added && !there) names.insert(place, n.name);
    if (n.kind == NoticeKind::Removed && there) names.erase(place);
    if ((n.kind == NoticeKind::Added) != there && IsMapName(n.name)) ++generation;
  }
  return change;
}

}  // namespace

const std::vector<std::string>& CurrentDirectoryNames() {
  HostEntryId here;
  const bool known = IdentifyHostEntry(".", here);
  if (!known || here != watched) {
    // A first call, or another directory: the watch comes before the reading,
    // so that nothing made in between goes unnoticed.
    Unwatch();
    watched = known ? here : HostEntryId{};
    if (known) Watch();
  }
  if (watching) TakeNotices();
  if (!watching || !current) {
    ReadNames();
    current = watching;
  }
  return names;
}

std::uint64_t MapNamesGeneration() { return generation; }

int DirectoryChangeNotices() {
  WatchWrites();
  return watching ? DirectoryNoticeWake() : -1;
}

DirectoryChange TakeDirectoryChanges() { return watching ? TakeNotices() : DirectoryChange::None; }

}  // namespace gl
