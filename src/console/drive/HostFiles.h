// The host's files under the DOS drive: HostFilesPosix.cpp makes the POSIX
// calls, HostFilesWin.cpp the wide Windows ones. Names are UTF-8 throughout,
// so that every name the directory listing shows opens again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// An open host file; NoHostFile for none. Calls that fail leave the reason
// in errno, in its POSIX meaning on every host.
using HostFile = std::intptr_t;
constexpr HostFile NoHostFile = -1;

enum class HostAccess {
  Read,     // an existing file
  Replace,  // made or emptied, for writing
  Update,   // made if missing, for reading and writing
};

HostFile OpenHostFile(const std::string& name, HostAccess access);
// The number of bytes read, 0 at the end, -1 on failure.
std::ptrdiff_t ReadHostFile(HostFile file, char* buffer, std::size_t size);
bool WriteHostFile(HostFile file, std::string_view data);
bool CloseHostFile(HostFile file);
// Whether the open file is a regular file, and its length.
bool IsRegularHostFile(HostFile file, std::uintmax_t& length);
// Up to `size` bytes from `offset` on, whatever was read before; the count,
// 0 at the end, -1 on failure.
std::ptrdiff_t ReadHostFileAt(HostFile file, char* buffer, std::size_t size, std::uintmax_t offset);
// Whether the open file is a DOS read-only file (on POSIX: no write
// permission bit, for root too).
bool IsReadOnlyHostFile(HostFile file);

// The entry of exactly that name as it stands, a link not followed: what a
// written file would replace.
enum class HostEntryKind { None, Link, File, Other };
struct HostEntry {
  HostEntryKind kind = HostEntryKind::None;
  bool readOnly = false;     // a file without write permission
  unsigned permissions = 0;  // a file's permission bits, which its replacement keeps
};
// False, with errno, when the entry cannot be looked at; a missing one is None.
bool LookAtHostEntry(const std::string& name, HostEntry& entry);
// A new file of that name for writing, never an existing file and never
// through a link, with the permissions a plain create gets.
HostFile CreateNewHostFile(const std::string& name);
void SetHostPermissions(HostFile file, unsigned permissions);
// Puts the file `from` in the place of the entry `to` in one step: `to` is
// the old entry or the new file, never neither; a link there is replaced
// itself.
bool ReplaceHostEntry(const std::string& from, const std::string& to);
// Removes the file, also from inside a signal handler on POSIX.
void RemoveHostFileAtOnce(const char* name);

// Whether the name is a regular file (following a link), and its size.
bool SizeOfHostFile(const char* name, std::uintmax_t& size);
// The same with the time the file was last written, in seconds since 1970.
bool DescribeHostFile(const char* name, std::uintmax_t& size, std::int64_t& written);
// When the file was last written, in the host's own units (following a
// link); false when it cannot be looked at.
bool ModificationOfHostFile(const std::string& name, std::int64_t& stamp);
// What tells entries apart, a link followed: two names of one entry give
// equal ids (on POSIX its device and inode).
struct HostEntryId {
  std::uintmax_t device = 0;
  std::uintmax_t node = 0;
  bool operator==(const HostEntryId&) const = default;
};
// False, with errno, when the name cannot be looked at.
bool IdentifyHostEntry(const std::string& name, HostEntryId& id);
// Whether this program may make and remove files in the current directory:
// false for one the user may only read, or on a read-only mount.
bool MayWriteCurrentDirectory();
// Whether a directory entry of exactly that name exists, whatever it is.
bool HostEntryExists(const std::string& name);
// Whether the name is a directory, or a link to one.
bool IsHostDirectory(const std::string& name);
bool RemoveHostFile(const std::string& name);
// The entries of a directory but "." and "..", in no particular order.
std::vector<std::string> HostDirectoryEntries(const std::string& dir);
// Bytes free for this program on the current directory's drive.
std::uintmax_t FreeHostBytes();

// The current directory as an absolute host path; "" when unknown.
std::string HostCurrentDirectory();
// Up to `size` bytes from the start of the file; how many were read.
std::size_t ReadHostFileStart(const std::string& path, char* buffer, std::size_t size);

std::tm HostLocalTime(std::time_t when);

// Keeps every signal off the threads started between the two calls, so that
// signals reach the browser's own thread only.
void HoldHostSignals();
void ReleaseHostSignals();

}  // namespace gl
