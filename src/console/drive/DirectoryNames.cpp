// Reading a large directory costs far more than one lookup, so the names are
// read once and then kept up to date from the kernel's notices of every entry
// made, removed or renamed in the directory, by this program or any other.
// Where such notices can miss a change (a network or user-space file system,
// or no inotify at all), the directory is read anew on every call.
#include "console/drive/DirectoryNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "console/drive/HostFiles.h"

#ifdef __linux__
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#endif

namespace gl {

namespace {

std::vector<std::string> names;
bool current = false;        // names holds the watched directory as it stands
int notices = -1;            // the watch on the directory, -1 when there is none
bool watchesWrites = false;  // the watch also reports writes to the files
dev_t watchedDevice = 0;
ino_t watchedInode = 0;

// Byte order, as std::string compares. A file system hands the names over in
// an order of its own (ext4 by a hash), so sorting a large directory is a good
// part of reading it: the names are ordered by their first eight bytes as one
// number, with the whole names compared only where those are alike, and then
// moved into place once. That took 20,000 names from 4.0 to 2.2 ms.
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
}

void Unwatch() {
  if (notices >= 0) close(notices);
  notices = -1;
  current = false;
  watchesWrites = false;
}

#ifdef __linux__

// Only where every change passes through this machine's kernel.
bool NoticesAreComplete() {
  struct statfs info {};
  if (statfs(".", &info) != 0) return false;
  switch (info.f_type) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC: return true;
    default: return false;
  }
}

void Watch() {
  if (!NoticesAreComplete()) return;
  notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return;
  constexpr std::uint32_t Changes =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;
  if (inotify_add_watch(notices, ".", Changes) < 0) Unwatch();
}

// IN_MODIFY comes for every write or truncation of a file of the directory:
// only the idle wait wakes for it, the names ignore it. Asking for it makes
// the kernel mark every cached entry of the directory, which takes longer
// than reading the names (0.4 ms with 2000 maps, 2.4 ms with 20,000), so it
// is asked for when the browser first waits, with its first screen shown.
// A write before that shows at the wait's timed end, as one missed would.
void WatchWrites() {
  if (notices < 0 || watchesWrites) return;
  struct stat here {};
  if (stat(".", &here) != 0 || here.st_dev != watchedDevice || here.st_ino != watchedInode) return;
  watchesWrites = inotify_add_watch(notices, ".", IN_MODIFY | IN_MASK_ADD | IN_ONLYDIR) >= 0;
}

// Applies the waiting notices in the order of the changes: a name's last
// notice decides whether it is there, so notices of changes that the reading
// of the names already saw do no harm.
void TakeNotices() {
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = read(notices, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return;
    if (n <= 0) {
      Unwatch();
      return;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        Unwatch();
        return;
      }
      if (e->mask & IN_Q_OVERFLOW) current = false;  // notices were lost
      if (!current || e->len == 0) continue;
      const std::string name(e->name);  // the kernel pads it with NULs
      const auto place = std::lower_bound(names.begin(), names.end(), name);
      const bool there = place != names.end() && *place == name;
      if ((e->mask & (IN_CREATE | IN_MOVED_TO)) && !there) names.insert(place, name);
      if ((e->mask & (IN_DELETE | IN_MOVED_FROM)) && there) names.erase(place);
    }
  }
}

#else

void Watch() {}
void WatchWrites() {}
void TakeNotices() {}

#endif

}  // namespace

const std::vector<std::string>& CurrentDirectoryNames() {
  struct stat here {};
  const bool known = stat(".", &here) == 0;
  if (!known || here.st_dev != watchedDevice || here.st_ino != watchedInode) {
    // A first call, or another directory: the watch comes before the reading,
    // so that nothing made in between goes unnoticed.
    Unwatch();
    watchedDevice = known ? here.st_dev : 0;
    watchedInode = known ? here.st_ino : 0;
    if (known) Watch();
  }
  if (notices >= 0) TakeNotices();
  if (notices < 0 || !current) {
    ReadNames();
    current = notices >= 0;
  }
  return names;
}

int DirectoryChangeNotices() {
  WatchWrites();
  return notices;
}

void TakeDirectoryChanges() {
  if (notices >= 0) TakeNotices();
}

}  // namespace gl
