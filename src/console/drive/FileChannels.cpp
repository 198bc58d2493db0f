// Files as DOS channels on the current directory (its names: DosNames.cpp):
// files read at their first read and only as far as needed, written whole at
// close beside the old file and then put in its place.
#include "console/drive/FileChannels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <random>

#include "console/AsciiText.h"
#include "console/NumberText.h"
#include "console/Stop.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"

namespace gl {

namespace {

// Number fields are looked for only this far into a file: more than three
// numbers as the program writes them need, so a huge file, or a link to one,
// costs no more than a small one.
constexpr std::size_t NumberReach = 256;
// Binary channels hold one block of the file at a time, whatever its size.
constexpr std::size_t Block = 65536;

struct Channel {
  bool open = false;
  FileMode mode = FileMode::Input;
  std::string name;          // as the program spelled it: the stop names it
  HostFile fd = NoHostFile;  // kept from the open to the close
  long length = 0;           // input and binary: the length at the open
  std::string data;       // input: the file's first bytes; binary: one block; output: pending text
  long dataStart = 0;     // binary: the offset of data's first byte
  bool loaded = false;    // input: data holds the first bytes already
  bool complete = false;  // input: data reaches the end of the file
  std::size_t next = 0;   // input: the next byte to read
  std::string target;     // output: the host name the written file replaces
  std::string temporary;  // output: the file beside it that is written
};

std::array<Channel, ChannelCount> channels;  // index 0 is never used

// The names of the files being written beside their targets, in plain
// memory that a signal handler may read: a name counts once its flag is set.
// A channel's slot is its number; slot 0, which no channel has, holds the
// empty file that a binary open makes for a missing one.
constexpr std::size_t PartialNameSize = 512;
char partialNames[ChannelCount][PartialNameSize];
volatile std::sig_atomic_t partialSet[ChannelCount];
constexpr int MadeEmptySlot = 0;

void NotePartial(int channel, const std::string& name) {
  if (name.size() >= PartialNameSize) return;  // no name the directory holds is this long
  std::memcpy(partialNames[channel], name.c_str(), name.size() + 1);
  partialSet[channel] = 1;
}

// What goes wrong on a channel, each shown with the text DOS shows for it.
enum class DosError {
  BadFileNameOrNumber,
  FileNotFound,
  FileAlreadyOpen,
  BadFileName,
  BadFileMode,
  BadRecordNumber,
  TooManyFiles,
  DiskFull,
  DiskNotReady,
  PathNotFound,
  PathFileAccessError,
  PermissionDenied,
  OutOfMemory,
  DeviceIOError,
};

// What a helper reports: nothing when it worked. The helpers' results are
// [[nodiscard]], so that no failure is dropped unseen.
using Failure = std::optional<DosError>;

std::string_view ErrorText(DosError error) {
  switch (error) {
    case DosError::BadFileNameOrNumber: return "Bad file name or number";
    case DosError::FileNotFound: return "File not found";
    case DosError::FileAlreadyOpen: return "File already open";
    case DosError::BadFileName: return "Bad file name";
    case DosError::BadFileMode: return "Bad file mode";
    case DosError::BadRecordNumber: return "Bad record number";
    case DosError::TooManyFiles: return "Too many files";
    case DosError::DiskFull: return "Disk full";
    case DosError::DiskNotReady: return "Disk not ready";
    case DosError::PathNotFound: return "Path not found";
    case DosError::PathFileAccessError: return "Path/File access error";
    case DosError::PermissionDenied: return "Permission denied";
    case DosError::OutOfMemory: return "Out of memory";
    case DosError::DeviceIOError: return "Device I/O error";
  }
  return "Device I/O error";
}

// The DOS error for a failed host call's errno.
DosError HostError(int error, FileMode mode) {
  if (error == ENOENT)
    return mode == FileMode::Input ? DosError::FileNotFound : DosError::PathNotFound;
  if (error == ENOTDIR) return DosError::PathNotFound;
  if (error == EACCES || error == EPERM || error == EISDIR || error == ELOOP) {
    return DosError::PathFileAccessError;
  }
  if (error == EROFS || error == ETXTBSY || error == EBUSY || error == EAGAIN) {
    return DosError::PermissionDenied;
  }
  if (error == EMFILE || error == ENFILE) return DosError::TooManyFiles;
#ifdef EDQUOT
  if (error == EDQUOT) return DosError::DiskFull;
#endif
  // A file-size limit (ulimit -f) is a disk full for the one file.
  if (error == ENOSPC || error == EFBIG) return DosError::DiskFull;
  if (error == ENXIO || error == ENODEV) return DosError::DiskNotReady;
  if (error == ENAMETOOLONG) return DosError::BadFileName;
  if (error == ENOMEM) return DosError::OutOfMemory;
  return DosError::DeviceIOError;
}

// Reads up to `size` bytes at `offset`; the count, or -1 with errno set.
std::ptrdiff_t ReadAt(HostFile fd, char* buffer, std::size_t size, long offset) {
  std::size_t done = 0;
  while (done < size) {
    const std::ptrdiff_t n =
        ReadHostFileAt(fd, buffer + done, size - done, static_cast<std::uintmax_t>(offset) + done);
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::ptrdiff_t>(done);
}

[[nodiscard]] Failure WriteWhole(HostFile fd, std::string_view data) {
  if (!WriteHostFile(fd, data)) return HostError(errno, FileMode::Output);
  return std::nullopt;
}

// What a written file may replace: nothing, a regular file that is not
// read-only, or a link, which is replaced itself and never written through.
[[nodiscard]] Failure CheckReplaceable(const std::string& host, HostEntry& entry) {
  if (!LookAtHostEntry(host, entry)) return HostError(errno, FileMode::Output);
  if (entry.kind == HostEntryKind::Other || entry.readOnly) return DosError::PathFileAccessError;
  return std::nullopt;
}

// Makes a new file beside the target under a name nobody else uses, with the
// mode a plain create gets; NoHostFile with errno set when it cannot.
HostFile CreateBeside(const std::string& target, std::string& temporary) {
  static const unsigned run = std::random_device{}() % 100000;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = "." + target + ".gl" + std::to_string(run) + "-" + std::to_string(++counter);
    const HostFile fd = CreateNewHostFile(temporary);
    if (fd != NoHostFile || errno != EEXIST) return fd;
  }
  return NoHostFile;
}

// Writes the data into the file beside the target and puts it in the
// target's place, so that the target is the old file or the new one, never
// a part of either. On a failure the file beside it is removed. No fsync: a full disk or a quota
// fails the write or the close already, and a sync costs more than the whole start-up, which writes
// the listing anew every time.
[[nodiscard]] Failure Commit(HostFile fd, const std::string& temporary, const std::string& target,
                             std::string_view data) {
  Failure error = WriteWhole(fd, data);
  if (!CloseHostFile(fd) && !error) error = HostError(errno, FileMode::Output);
  if (!error && !ReplaceHostEntry(temporary, target)) error = HostError(errno, FileMode::Output);
  if (error) RemoveHostFile(temporary);
  return error;
}

// Opens the target for writing: a file beside it takes the text until the
// close. On a failure nothing is made.
// The file beside it is noted for removal on an end by a signal in the same
// step as it is made, under `slot`, so no signal finds it made but not noted.
[[nodiscard]] Failure OpenForWriting(Channel& c, const std::string& host, int slot) {
  HostEntry entry;
  if (const Failure error = CheckReplaceable(host, entry)) return error;
  HoldHostSignals();
  const HostFile fd = CreateBeside(host, c.temporary);
  const int made = errno;
  if (fd != NoHostFile) NotePartial(slot, c.temporary);
  ReleaseHostSignals();
  if (fd == NoHostFile) return HostError(made, FileMode::Output);
  // Written in place the file kept its permissions; written anew it keeps them too.
  if (entry.kind == HostEntryKind::File) SetHostPermissions(fd, entry.permissions);
  c.fd = fd;
  c.target = host;
  return std::nullopt;
}

// Opens an existing file for reading, following a link as any reader does.
HostFile OpenForReading(const std::string& host) { return OpenHostFile(host, HostAccess::Read); }

// The file's length when it is a regular file, else -1.
long RegularFileLength(HostFile fd) {
  std::uintmax_t length = 0;
  if (!IsRegularHostFile(fd, length)) return -1;
  return static_cast<long>(length);
}

// Loads the block of a binary channel that holds the offset.
[[nodiscard]] Failure LoadBlock(Channel& c, long offset) {
  const long start = offset - offset % static_cast<long>(Block);
  try {
    c.data.resize(Block);
  } catch (const std::bad_alloc&) {
    return DosError::OutOfMemory;
  }
  const std::ptrdiff_t n = ReadAt(c.fd, c.data.data(), Block, start);
  if (n < 0) {
    c.data.clear();
    return HostError(errno, FileMode::Input);
  }
  c.data.resize(static_cast<std::size_t>(n));
  c.dataStart = start;
  return std::nullopt;
}

// Loads the first bytes of an input channel, as far as number fields are looked for.
[[nodiscard]] Failure LoadHead(Channel& c) {
  if (c.loaded) return std::nullopt;
  c.data.resize(NumberReach + 1);
  const std::ptrdiff_t n = ReadAt(c.fd, c.data.data(), NumberReach + 1, 0);
  if (n < 0) {
    c.data.clear();
    return HostError(errno, FileMode::Input);
  }
  c.complete = static_cast<std::size_t>(n) <= NumberReach;
  c.data.resize(std::min(static_cast<std::size_t>(n), NumberReach));
  c.loaded = true;
  return std::nullopt;
}

// The name a stop shows: the program's spelling without the blanks of an entry.
std::string ShownName(std::string_view name) {
  std::string shown;
  if (ShortenName(name, false, shown)) return shown;
  shown = name;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The channels' part in the program's ends: the files are written out, or,
// at an end by a signal, the files being written go.
void CloseOnEnd(EndWay way) {
  if (way == EndWay::Stop) {
    CloseAllFilesAnyway();  // the stop is under way: a file that fails to close cannot stop it
  } else {
    CloseAllFiles();
  }
}

// Before the first open no channel holds anything an end must see to.
void JoinTheEnds() {
  [[maybe_unused]] static const bool joined = [] {
    OnEnd(CloseOnEnd);
    OnSignalEnd(RemovePartialFiles);
    return true;
  }();
}

// Opens the channel; on a failure nothing is changed. A host name is opened
// for reading as it stands, without the 8.3 rule.
[[nodiscard]] Failure OpenChannel(int channel, std::string_view name, FileMode mode,
                                  bool hostName = false) {
  JoinTheEnds();
  if (channel < 1 || channel >= ChannelCount) return DosError::BadFileNameOrNumber;
  if (channels[channel].open) return DosError::FileAlreadyOpen;
  // No subdirectories: a name from the listing never reaches outside the directory.
  if (HasPath(name)) return DosError::PathNotFound;
  std::string spelled;
  if (hostName) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return DosError::BadFileName;
    spelled = name;
    mode = FileMode::Input;
  } else if (!ShortenName(name, false, spelled)) {
    return DosError::BadFileName;
  }
  Channel opened;
  opened.mode = mode;
  opened.name = spelled;
  if (mode == FileMode::Output) {
    if (const Failure error = OpenForWriting(opened, HostNameFor(spelled), channel)) return error;
    opened.open = true;
    channels[channel] = std::move(opened);
    return std::nullopt;
  }

  // A file that opens under the upper-case spelling is the one the lookup
  // would find (the status line opens the selected map in every pass);
  // anything else goes through the lookup.
  HostFile fd = hostName                  ? OpenForReading(spelled)
                : mode == FileMode::Input ? OpenForReading(UpperCase(spelled))
                                          : NoHostFile;
  if (fd == NoHostFile && !hostName) fd = OpenForReading(HostNameFor(spelled));
  if (fd == NoHostFile && errno == ENOENT && mode == FileMode::Binary) {
    // A missing file is made empty, as any written file is made: a dangling
    // link in its place is replaced, never followed.
    Channel made;
    Failure error = OpenForWriting(made, HostNameFor(spelled), MadeEmptySlot);
    if (!error) error = Commit(made.fd, made.temporary, made.target, {});
    partialSet[MadeEmptySlot] = 0;
    if (error) return error;
    fd = OpenForReading(HostNameFor(spelled));
  }
  if (fd == NoHostFile) return HostError(errno, mode);

  // The status line opens the selected map in every pass only for its
  // length: the bytes are read when a read first needs them.
  const long length = RegularFileLength(fd);
  // Binary mode reads and writes, so a read-only file is refused as by DOS.
  if (length < 0 || (mode == FileMode::Binary && IsReadOnlyHostFile(fd))) {
    CloseHostFile(fd);
    return DosError::PathFileAccessError;
  }
  opened.fd = fd;
  opened.length = length;
  opened.open = true;
  channels[channel] = std::move(opened);
  return std::nullopt;
}

// Closes the channel, also when the close fails.
[[nodiscard]] Failure CloseChannel(Channel& c) {
  Failure error;
  if (c.open && c.mode == FileMode::Output) {
    error = Commit(c.fd, c.temporary, c.target, c.data);
  } else if (c.open) {
    CloseHostFile(c.fd);
  }
  // Only now: until the rename the file beside the target is there to go.
  // A signal after the rename removes a name that is gone, which does nothing.
  partialSet[&c - channels.data()] = 0;
  c = Channel{};
  return error;
}

[[noreturn]] void StopOnChannel(DosError error, const Channel& c, std::source_location at) {
  StopWithError(ErrorText(error), c.name, at);
}

Channel& Require(int channel, FileMode mode, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount || !channels[channel].open) {
    StopWithError(ErrorText(DosError::BadFileNameOrNumber), at);
  }
  Channel& c = channels[channel];
  if (c.mode != mode) StopOnChannel(DosError::BadFileMode, c, at);
  return c;
}

}  // namespace

int FreeChannel() {
  for (int c = 1; c < ChannelCount; ++c) {
    if (!channels[c].open) return c;
  }
  StopWithError(ErrorText(DosError::TooManyFiles));
}

void OpenFile(int channel, std::string_view name, FileMode mode, std::source_location at) {
  if (const Failure error = OpenChannel(channel, name, mode)) {
    StopWithError(ErrorText(*error), ShownName(name), at);
  }
}

void OpenMapFile(int channel, std::string_view hostName, std::source_location at) {
  if (const Failure error = OpenChannel(channel, hostName, FileMode::Input, true)) {
    StopWithError(ErrorText(*error), hostName, at);
  }
}

bool TryOpenFile(int channel, std::string_view name, FileMode mode) {
  return !OpenChannel(channel, name, mode);
}

void CloseFile(int channel, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount) {
    StopWithError(ErrorText(DosError::BadFileNameOrNumber), at);
  }
  const std::string name = channels[channel].name;
  if (const Failure error = CloseChannel(channels[channel])) {
    StopWithError(ErrorText(*error), name, at);
  }
}

void CloseAllFilesAnyway() {
  for (Channel& c : channels) static_cast<void>(CloseChannel(c));
}

void CloseAllFiles() {
  Failure error;
  std::string name;
  for (Channel& c : channels) {
    const std::string closed = c.name;
    const Failure closing = CloseChannel(c);
    if (!error && closing) {
      error = closing;
      name = closed;
    }
  }
  if (error) StopWithError(ErrorText(*error), name);
}

void RemovePartialFiles() {
  for (int c = 0; c < ChannelCount; ++c) {
    if (partialSet[c] != 0) RemoveHostFileAtOnce(partialNames[c]);
  }
}

long FileLength(int channel, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount || !channels[channel].open) {
    StopWithError(ErrorText(DosError::BadFileNameOrNumber), at);
  }
  const Channel& c = channels[channel];
  if (c.mode == FileMode::Output) return static_cast<long>(c.data.size());
  return c.length;
}

int ReadByteAt(int channel, long position, std::source_location at) {
  Channel& c = Require(channel, FileMode::Binary, at);
  if (position < 1) StopOnChannel(DosError::BadRecordNumber, c, at);
  const long offset = position - 1;
  const bool held =
      offset >= c.dataStart && offset - c.dataStart < static_cast<long>(c.data.size());
  if (!held) {
    if (const Failure error = LoadBlock(c, offset)) StopOnChannel(*error, c, at);
  }
  const long inBlock = offset - c.dataStart;
  return inBlock >= 0 && inBlock < static_cast<long>(c.data.size())
             ? static_cast<unsigned char>(c.data[static_cast<std::size_t>(inBlock)])
             : 0;
}

bool TryReadNumber(int channel, float& value, std::source_location at) {
  Channel& c = Require(channel, FileMode::Input, at);
  if (LoadHead(c)) return false;
  const std::optional<std::string_view> field = NextNumberField(c.data, c.next, c.complete);
  const std::optional<float> number = field ? ReadNumberField(*field) : std::nullopt;
  if (!number) return false;
  value = *number;
  return true;
}

void Write(int channel, std::string_view text, std::source_location at) {
  Require(channel, FileMode::Output, at).data.append(text);
}

void WriteLine(int channel, std::string_view text, std::source_location at) {
  Channel& c = Require(channel, FileMode::Output, at);
  c.data.append(text);
  c.data.append("\r\n");
}

void WriteNumber(int channel, float value, std::source_location at) {
  Write(channel, PrintFormat(value), at);
}

void WriteDataLine(int channel, float value, std::source_location at) {
  WriteLine(channel, DataForm(value), at);
}

std::string CurrentDate() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = HostLocalTime(now);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

}  // namespace gl
