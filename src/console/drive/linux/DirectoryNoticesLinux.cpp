// Directory notices from inotify: every entry made, removed or renamed in the
// directory, by this program or any other, on the file systems whose every
// change passes through this machine's kernel.
#include "console/drive/DirectoryNotices.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace gl {

namespace {

int notices = -1;            // the watch on the directory, -1 when there is none
bool watchesWrites = false;  // the watch also reports writes to the files

// Not a network or user-space file system, whose changes by others the
// kernel never sees.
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

NoticeKind KindOf(std::uint32_t mask) {
  if (mask & (IN_CREATE | IN_MOVED_TO)) return NoticeKind::Added;
  if (mask & (IN_DELETE | IN_MOVED_FROM)) return NoticeKind::Removed;
  return NoticeKind::Changed;
}

}  // namespace

bool OpenDirectoryNotices() {
  CloseDirectoryNotices();
  if (!NoticesAreComplete()) return false;
  notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (notices < 0) return false;
  constexpr std::uint32_t Changes =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;
  if (inotify_add_watch(notices, ".", Changes) < 0) CloseDirectoryNotices();
  return notices >= 0;
}

void CloseDirectoryNotices() {
  if (notices >= 0) close(notices);
  notices = -1;
  watchesWrites = false;
}

// IN_MODIFY comes for every write or truncation of a file of the directory.
// Asking for it makes the kernel mark every cached entry of the directory,
// which takes longer than reading the names, so the caller asks for it when
// the browser first waits, with its first screen shown.
bool NoticeDirectoryWrites() {
  if (notices < 0 || watchesWrites) return watchesWrites;
  watchesWrites = inotify_add_watch(notices, ".", IN_MODIFY | IN_MASK_ADD | IN_ONLYDIR) >= 0;
  return watchesWrites;
}

bool TakeDirectoryNotices(std::vector<DirectoryNotice>& taken) {
  if (notices < 0) return false;
  alignas(inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t n = read(notices, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    if (n <= 0) {
      CloseDirectoryNotices();
      return false;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
        CloseDirectoryNotices();
        return false;
      }
      if (e->mask & IN_Q_OVERFLOW) taken.push_back({NoticeKind::Lost, {}});
      if (e->len == 0) continue;
      taken.push_back({KindOf(e->mask), e->name});  // the kernel pads the name with NULs
    }
  }
}

int DirectoryNoticeWake() { return notices; }

}  // namespace gl
