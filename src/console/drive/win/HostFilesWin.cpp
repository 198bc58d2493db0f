// The host's files through the wide Windows API: names go to UTF-16 and
// back, so a name in any script opens; errors come back as POSIX errno values.
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "console/win/WideText.h"

namespace gl {

namespace {

// The file channels turn errno into the DOS texts.
void TakeError() {
  // Must run right after the failed call, before another API call can replace the last error.
  // ERROR_SHARING_VIOLATION, for example, becomes EACCES, and a code not listed becomes EIO.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_CANT_ACCESS_FILE: errno = EACCES; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: errno = ENOMEM; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_DIRECTORY: errno = ENOTDIR; break;
    case ERROR_TOO_MANY_OPEN_FILES: errno = EMFILE; break;
    default: errno = EIO; break;
  }
}

// The seam keeps a handle as its integer, as POSIX keeps a descriptor.
HANDLE AsHandle(HostFile file) {
  return reinterpret_cast<HANDLE>(file);  // NOLINT(performance-no-int-to-ptr)
}

// Others may read, write, rename or delete a file while it is open here; without the delete share,
// a rename over an open file would be refused.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A name's attributes, those of the file a link leads to.
bool TargetAttributes(const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
  // Zero access rights ask for attributes only, which works even on a file another program holds
  // without sharing. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory.
  HANDLE h = CreateFileW(WideName(name).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return known;
}

}  // namespace

// A write never goes through a link or junction: the file the entry leads to
// may lie outside the game directory.
HostFile OpenHostFile(const std::string& name, HostAccess access) {
  DWORD rights = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (access == HostAccess::Replace) {
    rights = GENERIC_WRITE;
    // OPEN_ALWAYS keeps an existing file's contents for now. CREATE_ALWAYS would empty it during
    // the open, before the link check below has had its say.
    disposition = OPEN_ALWAYS;
  }
  if (access == HostAccess::Update) {
    rights = GENERIC_READ | GENERIC_WRITE;
    disposition = OPEN_ALWAYS;
  }
  // Opens the link itself rather than its target, so that the reparse attribute shows up in the
  // check below. Reads go without the flag and follow links.
  if (access != HostAccess::Read) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE h =
      CreateFileW(WideName(name).c_str(), rights, ShareAll, nullptr, disposition, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    TakeError();
    return NoHostFile;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (access != HostAccess::Read && GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    CloseHandle(h);
    // CloseHandle comes first, so that nothing it does can disturb the errno handed to the caller.
    errno = EACCES;
    return NoHostFile;
  }
  // A fresh handle stands at position 0, so setting the end there cuts the file to nothing.
  // TakeError goes before CloseHandle, which could replace the last error.
  if (access == HostAccess::Replace && !SetEndOfFile(h)) {
    TakeError();
    CloseHandle(h);
    return NoHostFile;
  }
  return reinterpret_cast<HostFile>(h);
}

std::ptrdiff_t ReadHostFile(HostFile file, char* buffer, std::size_t size) {
  DWORD got = 0;
  // ReadFile counts in 32 bits, so one call asks for at most 1 GiB. A request for 3 GiB comes back
  // short rather than with a wrapped count; 0 means the end of the file.
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(AsHandle(file), buffer, wanted, &got, nullptr)) {
    TakeError();
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

bool WriteHostFile(HostFile file, std::string_view data) {
  while (!data.empty()) {
    DWORD written = 0;
    // Pieces of at most 1 GiB fit the 32-bit count: 2.5 GiB goes out as 1, 1 and 0.5 when each
    // write is taken whole. A failure midway leaves the earlier pieces written.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    if (!WriteFile(AsHandle(file), data.data(), size, &written, nullptr)) {
      TakeError();
      return false;
    }
    data.remove_prefix(written);
  }
  return true;
}

bool CloseHostFile(HostFile file) {
  if (CloseHandle(AsHandle(file))) return true;
  TakeError();
  return false;
}

bool IsRegularHostFile(HostFile file, std::uintmax_t& length) {
  BY_HANDLE_FILE_INFORMATION info{};
  // The type is tested first, which turns away consoles and pipes before their file information is
  // asked for. length is set only on success.
  if (GetFileType(AsHandle(file)) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(AsHandle(file), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  // The high half is widened before the shift, which would be undefined on 32 bits. High 1 and low
  // 5 give 4294967301.
  length = (static_cast<std::uintmax_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return true;
}

std::ptrdiff_t ReadHostFileAt(HostFile file, char* buffer, std::size_t size,
                              std::uintmax_t offset) {
  OVERLAPPED at{};
  // The 64-bit offset is split in two: 5 GiB is 0x140000000, so OffsetHigh is 1 and Offset
  // 0x40000000. On a handle opened for synchronous use, as OpenHostFile's are, the read also moves
  // the file position, so a following ReadHostFile goes on from there.
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(AsHandle(file), buffer, wanted, &got, &at)) {
    // With an OVERLAPPED given, a read starting at or past the end fails with this error instead
    // of succeeding with no bytes; callers get the usual 0.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    TakeError();
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

bool IsReadOnlyHostFile(HostFile file) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(AsHandle(file), &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool LookAtHostEntry(const std::string& name, HostEntry& entry) {
  entry = HostEntry{};
  const DWORD attributes = GetFileAttributesW(WideName(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A missing file or folder on the path is a successful look that leaves entry at its defaults;
    // only other errors return false, with errno set.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    TakeError();
    return false;
  }
  // Tested before the directory bit, because a junction carries both and must count as a link.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    entry.kind = HostEntryKind::Link;
  } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    entry.kind = HostEntryKind::Other;
  } else {
    entry.kind = HostEntryKind::File;
    entry.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  }
  return true;
}

HostFile CreateNewHostFile(const std::string& name) {
  // CREATE_NEW fails when the name is taken, which TakeError turns into EEXIST, so an existing
  // file is never opened or cut.
  HANDLE h = CreateFileW(WideName(name).c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    TakeError();
    return NoHostFile;
  }
  return reinterpret_cast<HostFile>(h);
}

// Attributes are not permission bits: a new file is a plain one.
void SetHostPermissions(HostFile, unsigned) {}

bool ReplaceHostEntry(const std::string& from, const std::string& to) {
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy
  // and a delete.
  if (MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    return true;
  TakeError();
  return false;
}

// The result is dropped: a caller can't learn from this call whether the file went. RemoveHostFile
// reports it.
void RemoveHostFileAtOnce(const char* name) { DeleteFileW(WideName(name).c_str()); }

bool DescribeHostFile(const char* name, std::uintmax_t& size, std::int64_t& written) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideName(name).c_str(), GetFileExInfoStandard, &data)) return false;
  std::uintmax_t high = data.nFileSizeHigh;
  std::uintmax_t low = data.nFileSizeLow;
  FILETIME time = data.ftLastWriteTime;
  DWORD attributes = data.dwFileAttributes;
  // The first query describes a link itself, so for a link the size, time and attributes are all
  // fetched again from its target. A link whose target can't be opened returns false.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!TargetAttributes(name, info)) return false;
    attributes = info.dwFileAttributes;
    high = info.nFileSizeHigh;
    low = info.nFileSizeLow;
    time = info.ftLastWriteTime;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  size = high << 32 | low;
  // 100 ns steps since 1601, to seconds since 1970.
  const std::uint64_t ticks =
      static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
  // 116444736000000000 ticks are 11644473600 seconds, which gives 0, the start of 1970. Earlier
  // times come out negative, since the subtraction is done in signed numbers.
  written = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;
  return true;
}

bool SizeOfHostFile(const char* name, std::uintmax_t& size) {
  std::int64_t written = 0;
  // DescribeHostFile does the work, so links and directories are treated alike in both; the time
  // is thrown away.
  return DescribeHostFile(name, size, written);
}

bool ModificationOfHostFile(const std::string& name, std::int64_t& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WideName(name).c_str(), GetFileExInfoStandard, &data)) {
    TakeError();
    return false;
  }
  // The raw count of 100 ns steps since 1601, finer than DescribeHostFile's seconds and from
  // another starting point, so a stamp can be compared with other stamps but not with that time.
  stamp = static_cast<std::int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
          data.ftLastWriteTime.dwLowDateTime;
  return true;
}

bool IdentifyHostEntry(const std::string& name, HostEntryId& id) {
  BY_HANDLE_FILE_INFORMATION info{};
  // Goes through the link's target, so a link and its file give the same volume and index pair, as
  // do two hard links.
  if (!TargetAttributes(name, info)) {
    TakeError();
    return false;
  }
  id.device = info.dwVolumeSerialNumber;
  id.node = std::uintmax_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
  return true;
}

// Spelled exactly so: the file system finds a name in any case, but a name
// in another case is not the entry's own (its real name is handed on).
// Windows answers no access check for a folder's rights: a file that
// vanishes when closed tells.
bool MayWriteCurrentDirectory() {
  for (int n = 0; n < 100; ++n) {
    // The process number keeps two running copies apart, and n steps past a name that is already
    // taken.
    const std::wstring probe = L".gravelantern-probe-" + std::to_wstring(GetCurrentProcessId()) +
                               L"-" + std::to_wstring(n);
    // CREATE_NEW never touches a file that is already there, and FILE_FLAG_DELETE_ON_CLOSE removes
    // the probe when its handle closes, even if the process ends early.
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    // Only a taken name is worth another try; any other error is read as a folder that can't be
    // written, as is a hundred taken names.
    if (GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

bool HostEntryExists(const std::string& name) {
  // The search below would read these as wildcards and could match some other file.
  if (name.find_first_of("*?") != std::string::npos) return false;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(WideName(name).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  // Only the last part is compared: in "dir/Foo.txt" the slash is at 3, so the text from 4 on is
  // "Foo.txt", and an entry found as "foo.txt" gives false. Without a separator npos + 1 wraps to
  // 0 and the whole name is taken. A short 8.3 alias fails too, as the search reports the long
  // name.
  return Utf8Text(found.cFileName) == name.substr(name.find_last_of("/\\") + 1);
}

bool IsHostDirectory(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(WideName(name).c_str());
  // A junction or directory link carries the directory bit itself, so it counts without its target
  // being looked at.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A read-only file is refused here as DOS refuses it.
bool RemoveHostFile(const std::string& name) {
  if (DeleteFileW(WideName(name).c_str())) return true;
  TakeError();
  return false;
}

std::vector<std::string> HostDirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  const std::wstring pattern = WideName(dir) + L"\\*";
  HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // A folder that can't be searched gives an empty list, the same as one without entries.
  if (search == INVALID_HANDLE_VALUE) return names;
  // The opening call has already delivered the first entry, so it is handled before FindNextFileW
  // asks for another.
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8Text(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::uintmax_t FreeHostBytes() {
  ULARGE_INTEGER available{};
  // The first figure is what this user may still write, which a quota can make smaller than the
  // volume's free space.
  if (!GetDiskFreeSpaceExW(L".", &available, nullptr, nullptr)) return 0;
  return available.QuadPart;
}

std::string HostCurrentDirectory() {
  wchar_t buffer[32768];
  const DWORD length = GetCurrentDirectoryW(32768, buffer);
  // When the buffer is too small, the call returns the size it needs instead of a length, so such
  // a value must not be used to read the buffer.
  return length == 0 || length >= 32768 ? std::string()
                                        : Utf8Text(std::wstring_view(buffer, length));
}

std::size_t ReadHostFileStart(const std::string& path, char* buffer, std::size_t size) {
  HANDLE h = CreateFileW(WideName(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD got = 0;
  // A file shorter than size gives its own length; a failed open or read gives 0, with no errno
  // set.
  if (!ReadFile(h, buffer, static_cast<DWORD>(size), &got, nullptr)) got = 0;
  CloseHandle(h);
  return got;
}

// A console program's signals come to a thread of their own anyway.
void HoldHostSignals() {}
void ReleaseHostSignals() {}

std::tm HostLocalTime(std::time_t when) {
  std::tm local{};
  // The Windows call takes the result first and the time second, the reverse of localtime_r.
  localtime_s(&local, &when);
  return local;
}

}  // namespace gl
