// The host's files through POSIX calls; a name is a byte string as the
// kernel keeps it.
#include "console/drive/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace gl {

HostFile OpenHostFile(const std::string& name, HostAccess access) {
  // O_NONBLOCK keeps the open of a FIFO with no writer from hanging, O_NOCTTY keeps a terminal
  // from becoming the controlling one, and O_CLOEXEC keeps the descriptor out of programs started
  // by exec.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (access == HostAccess::Read) flags |= O_RDONLY;
  // Replace empties an existing file during the open itself; Update below creates a missing file
  // too but leaves the old contents.
  if (access == HostAccess::Replace) flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (access == HostAccess::Update) flags |= O_RDWR | O_CREAT;
  // The umask takes bits from 0666: under 022 a new file gets 0644. A failure is -1 with errno
  // set.
  return open(name.c_str(), flags, 0666);
}

std::ptrdiff_t ReadHostFile(HostFile file, char* buffer, std::size_t size) {
  return read(static_cast<int>(file), buffer, size);
}

bool WriteHostFile(HostFile file, std::string_view data) {
  while (!data.empty()) {
    // The kernel may take fewer bytes than offered: if 4 of 10 go out, the next turn offers the
    // other 6. A false return can therefore leave part of the data written.
    const ssize_t n = write(static_cast<int>(file), data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// EINTR counts as closed: Linux has released the descriptor by then, and a second close could hit
// a file another thread has just opened under the same number.
bool CloseHostFile(HostFile file) { return close(static_cast<int>(file)) == 0 || errno == EINTR; }

// Sets length only when it returns true; directories, pipes and devices are refused.
bool IsRegularHostFile(HostFile file, std::uintmax_t& length) {
  struct stat info {};
  if (fstat(static_cast<int>(file), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  length = static_cast<std::uintmax_t>(info.st_size);
  return true;
}

std::ptrdiff_t ReadHostFileAt(HostFile file, char* buffer, std::size_t size,
                              std::uintmax_t offset) {
  for (;;) {
    // pread leaves the file position alone, so these reads don't disturb a ReadHostFile sequence
    // on the same descriptor.
    const ssize_t n = pread(static_cast<int>(file), buffer, size, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

namespace {
// Judges the mode alone, not whether this process may write: 0444 has no write bit, 0644 has the
// owner's.
bool HasNoWriteBit(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }
}  // namespace

bool IsReadOnlyHostFile(HostFile file) {
  struct stat info {};
  return fstat(static_cast<int>(file), &info) == 0 && HasNoWriteBit(info.st_mode);
}

bool LookAtHostEntry(const std::string& name, HostEntry& entry) {
  entry = HostEntry{};
  struct stat info {};
  // A missing name is a successful look that leaves entry at its defaults; any other error returns
  // false. lstat reports a link as itself, not as its target.
  if (lstat(name.c_str(), &info) != 0) return errno == ENOENT;
  if (S_ISLNK(info.st_mode)) {
    entry.kind = HostEntryKind::Link;
  } else if (S_ISREG(info.st_mode)) {
    entry.kind = HostEntryKind::File;
    entry.readOnly = HasNoWriteBit(info.st_mode);
    // The permission bits only: a set-id or sticky bit of another user's
    // file must not come onto a file this user now owns.
    entry.permissions = info.st_mode & 0777;
  } else {
    entry.kind = HostEntryKind::Other;
  }
  return true;
}

HostFile CreateNewHostFile(const std::string& name) {
  // O_EXCL makes the call fail when the name is already taken, even by a dangling link, so no
  // existing file is opened or cut.
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
}

void SetHostPermissions(HostFile file, unsigned permissions) {
  // Unlike the mode given to open, fchmod's bits are not reduced by the umask.
  fchmod(static_cast<int>(file), static_cast<mode_t>(permissions));
}

bool ReplaceHostEntry(const std::string& from, const std::string& to) {
  // rename swaps the entry in one step, so a reader of the target name finds the old file or the
  // new one. Both names must lie on one file system.
  return rename(from.c_str(), to.c_str()) == 0;
}

void RemoveHostFileAtOnce(const char* name) { unlink(name); }

bool SizeOfHostFile(const char* name, std::uintmax_t& size) {
#ifdef STATX_SIZE
  struct statx info {};
  // Links are followed here. AT_STATX_DONT_SYNC accepts cached attributes, which spares a network
  // file system a trip to its server.
  if (statx(AT_FDCWD, name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &info) != 0) return false;
  if (!S_ISREG(info.stx_mode)) return false;
  size = info.stx_size;
#else
  struct stat info {};
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uintmax_t>(info.st_size);
#endif
  return true;
}

bool DescribeHostFile(const char* name, std::uintmax_t& size, std::int64_t& written) {
#ifdef STATX_SIZE
  struct statx info {};
  if (statx(AT_FDCWD, name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE | STATX_MTIME, &info) !=
      0) {
    return false;
  }
  if (!S_ISREG(info.stx_mode)) return false;
  size = info.stx_size;
  written = info.stx_mtime.tv_sec;
#else
  struct stat info {};
  if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::uintmax_t>(info.st_size);
  written = static_cast<std::int64_t>(info.st_mtime);
#endif
  return true;
}

bool ModificationOfHostFile(const std::string& name, std::int64_t& stamp) {
  struct stat info {};
  if (stat(name.c_str(), &info) != 0) return false;
  // Nanoseconds since 1970: 2 s and 5 ns give 2000000005. DescribeHostFile counts whole seconds
  // instead.
  stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return true;
}

bool IdentifyHostEntry(const std::string& name, HostEntryId& id) {
  struct stat info {};
  // Links are followed, so a link and its target, like two hard links to one file, give the same
  // device and node pair.
  if (stat(name.c_str(), &info) != 0) return false;
  id.device = static_cast<std::uintmax_t>(info.st_dev);
  id.node = static_cast<std::uintmax_t>(info.st_ino);
  return true;
}

// Making an entry in a directory needs both write and search permission on it.
bool MayWriteCurrentDirectory() { return access(".", W_OK | X_OK) == 0; }

bool HostEntryExists(const std::string& name) {
  struct stat info {};
  // The entry itself is asked for, so a dangling link exists too.
  return fstatat(AT_FDCWD, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsHostDirectory(const std::string& name) {
  struct stat info {};
  // The second look follows links, so a link to a directory counts as one.
  struct stat target {};
  return (lstat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) ||
         (stat(name.c_str(), &target) == 0 && S_ISDIR(target.st_mode));
}

bool RemoveHostFile(const std::string& name) { return unlink(name.c_str()) == 0; }

std::vector<std::string> HostDirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string_view name = e->d_name;
      // The name is copied, since the next readdir may overwrite the entry it points into.
      if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(d);
  }
  return names;
}

std::uintmax_t FreeHostBytes() {
  struct statvfs info {};
  if (statvfs(".", &info) != 0) return 0;
  const std::uintmax_t blocks = info.f_bavail;
  const std::uintmax_t size = info.f_frsize;
  // Checked by division before multiplying, because the product could wrap to a small number; it
  // is capped at the largest value instead. 1000 blocks of 4096 bytes give 4096000.
  if (size != 0 && blocks > UINTMAX_MAX / size) return UINTMAX_MAX;
  return blocks * size;
}

std::string HostCurrentDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::size_t ReadHostFileStart(const std::string& path, char* buffer, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  in.read(buffer, static_cast<std::streamsize>(size));
  // gcount is right in the short cases too: the full length of a file smaller than size, and 0
  // when the open failed.
  return static_cast<std::size_t>(in.gcount());
}

namespace {
// The mask from before the hold. A second hold before the release would overwrite it with the full
// mask, so the two calls must pair up without nesting.
sigset_t held;
}

void HoldHostSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &held);
}

void ReleaseHostSignals() { pthread_sigmask(SIG_SETMASK, &held, nullptr); }

std::tm HostLocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace gl
