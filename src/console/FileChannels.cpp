// The current directory seen as a DOS drive: 8.3 names matched to host files
// case-insensitively, files read whole at their first read, written whole at close.
#include "console/FileChannels.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "console/DirectoryNames.h"
#include "console/Keyboard.h"
#include "console/Terminal.h"
#include "console/TextScreen.h"

namespace {

struct Channel {
  bool open = false;
  FileMode mode = FileMode::Input;
  int fd = -1;            // kept from the open to the close
  long length = 0;        // input and binary: the length at the open
  bool complete = false;  // input and binary: data reaches the end of the file
  std::string data;       // input and binary: the file as far as read; output: pending text
  std::size_t next = 0;   // input: the next byte to read
};

std::array<Channel, ChannelCount> channels;  // index 0 is never used
bool stopping = false;

bool IsForbidden(unsigned char c) {
  static constexpr std::string_view forbidden = "\"+,:;<=>[]|";
  return c < 32 || forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The 8.3 rule with or without the upper-casing: a new file keeps the
// program's own spelling.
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

bool HasPath(std::string_view name) { return name.find_first_of("/\\") != std::string_view::npos; }

std::string HostErrorText(int error, FileMode mode) {
  if (error == ENOENT) return mode == FileMode::Input ? "File not found" : "Path not found";
  if (error == ENOTDIR) return "Path not found";
  if (error == EACCES || error == EPERM || error == EISDIR || error == ELOOP) {
    return "Path/File access error";
  }
  if (error == EROFS || error == ETXTBSY || error == EBUSY || error == EAGAIN) {
    return "Permission denied";
  }
  if (error == EMFILE || error == ENFILE) return "Too many files";
  if (error == ENOSPC || error == EDQUOT) return "Disk full";
  if (error == ENXIO || error == ENODEV) return "Disk not ready";
  if (error == ENAMETOOLONG) return "Bad file name";
  return "Device I/O error";
}

// Reads on, straight into the channel's text, until it holds `wanted` bytes
// or the file ends; "" on success, else the error text. The cut of a long
// listing needs only its start.
std::string ReadUpTo(Channel& c, std::size_t wanted) {
  constexpr std::size_t Block = 65536;
  if (c.data.capacity() == 0) c.data.reserve(static_cast<std::size_t>(c.length) + 1);
  while (!c.complete && c.data.size() < wanted) {
    const std::size_t used = c.data.size();
    c.data.resize(used + Block);
    const ssize_t n = read(c.fd, c.data.data() + used, Block);
    c.data.resize(used + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return HostErrorText(errno, FileMode::Input);
    if (n == 0) c.complete = true;
  }
  return {};
}

std::string WriteWhole(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return HostErrorText(errno, FileMode::Output);
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Opens the channel; "" on success, else the error text with nothing changed.
std::string OpenChannel(int channel, std::string_view name, FileMode mode) {
  if (channel < 1 || channel >= ChannelCount) return "Bad file name or number";
  if (channels[channel].open) return "File already open";
  // No subdirectories: a name from the listing never reaches outside the directory.
  if (HasPath(name)) return "Path not found";
  std::string spelled;
  if (!ShortenName(name, false, spelled)) return "Bad file name";
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (mode == FileMode::Input) flags |= O_RDONLY;
  if (mode == FileMode::Output) flags |= O_WRONLY | O_CREAT | O_TRUNC;
  if (mode == FileMode::Binary) flags |= O_RDWR | O_CREAT;
  // A file that opens under the upper-case spelling is the one the lookup
  // would find (the status line opens the selected map in every pass);
  // anything else goes through the lookup.
  int fd = mode == FileMode::Input ? open(UpperCase(spelled).c_str(), flags) : -1;
  if (fd < 0) fd = open(HostNameFor(spelled).c_str(), flags, 0666);
  if (fd < 0) return HostErrorText(errno, mode);

  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return "Path/File access error";
  }
  Channel opened;
  opened.mode = mode;
  opened.fd = fd;
  // The status line opens the selected map in every pass only for its
  // length: the bytes are read when a read first needs them.
  opened.length = static_cast<long>(info.st_size);
  opened.open = true;
  channels[channel] = std::move(opened);
  return {};
}

// Closes the channel; "" on success, else the error text (closed anyway).
std::string CloseChannel(Channel& c) {
  std::string error;
  if (c.open && c.mode == FileMode::Output) {
    error = WriteWhole(c.fd, c.data);
    if (close(c.fd) != 0 && error.empty() && errno != EINTR) {
      error = HostErrorText(errno, FileMode::Output);
    }
  } else if (c.open) {
    close(c.fd);
  }
  c = Channel{};
  return error;
}

Channel& Require(int channel, FileMode mode, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount || !channels[channel].open) {
    StopWithError("Bad file name or number", at);
  }
  Channel& c = channels[channel];
  if (c.mode != mode) StopWithError("Bad file mode", at);
  return c;
}

// A field that is not a plain number gives its leading numeric part, else 0.
float NumberFromField(std::string_view field) {
  std::size_t p = 0;
  bool negative = false;
  if (p < field.size() && (field[p] == '+' || field[p] == '-')) negative = field[p++] == '-';
  auto isDigit = [&](std::size_t i) {
    return i < field.size() && field[i] >= '0' && field[i] <= '9';
  };

  std::string text;
  int digits = 0;
  bool seenNonZero = false;
  int zerosAfterPoint = 0;
  int integerDigits = 0;
  for (; isDigit(p); ++p, ++digits) {
    text += field[p];
    if (field[p] != '0') seenNonZero = true;
    if (seenNonZero) ++integerDigits;
  }
  if (p < field.size() && field[p] == '.') {
    text += field[p++];
    for (; isDigit(p); ++p, ++digits) {
      text += field[p];
      if (field[p] != '0') seenNonZero = true;
      if (!seenNonZero) ++zerosAfterPoint;
    }
  }
  if (digits == 0 || !seenNonZero) return 0;

  long exponent = 0;
  if (p < field.size() && std::string_view("EeDd").find(field[p]) != std::string_view::npos) {
    std::size_t q = p + 1;
    bool negativeExponent = false;
    if (q < field.size() && (field[q] == '+' || field[q] == '-'))
      negativeExponent = field[q++] == '-';
    if (isDigit(q)) {
      for (; isDigit(q); ++q) exponent = std::min(exponent * 10 + (field[q] - '0'), 1000000L);
      if (negativeExponent) exponent = -exponent;
      text += 'e' + std::to_string(exponent);
    }
  }
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the power of ten of the first
    // significant digit tells which.
    const long magnitude = integerDigits > 0 ? integerDigits - 1 : -(zerosAfterPoint + 1);
    value = exponent + magnitude > 0 ? DBL_MAX : 0;
  }
  if (value > FLT_MAX) value = FLT_MAX;
  const float size = static_cast<float>(value);
  return negative ? -size : size;
}

// The stop's text goes to the console as plain characters: every cell keeps
// the attribute it had.
void WritePlain(std::string_view text) {
  for (char c : text) {
    if (Screen.column > ScreenColumns) WriteLine();
    const int row = Screen.row;
    const int column = Screen.column;
    const int attribute = AttributeAt(row, column);
    Write(std::string_view(&c, 1));
    SetAttribute(row, column, attribute);
  }
}

// "void {anonymous}::DrawStatusLine(int)" names the routine DrawStatusLine.
// Clang spells the anonymous namespace "(anonymous namespace)", whose
// parenthesis would read as the start of the parameters.
std::string RoutineName(std::string_view function) {
  constexpr std::string_view Anonymous = "(anonymous namespace)::";
  std::string name(function);
  for (std::size_t p = name.find(Anonymous); p != std::string::npos; p = name.find(Anonymous)) {
    name.erase(p, Anonymous.size());
  }
  function = name;
  function = function.substr(0, function.find('('));
  const std::size_t blank = function.rfind(' ');
  if (blank != std::string_view::npos) function.remove_prefix(blank + 1);
  const std::size_t scope = function.rfind("::");
  if (scope != std::string_view::npos) function.remove_prefix(scope + 2);
  return std::string(function);
}

bool IsValidDosName(std::string_view upper) {
  if (upper.empty() || upper.front() == '.') return false;
  for (char c : upper) {
    const auto u = static_cast<unsigned char>(c);
    if (IsForbidden(u) || c == ' ' || c == '*' || c == '?' || c == '\\') return false;
  }
  const std::size_t dot = upper.find('.');
  if (dot == std::string_view::npos) return upper.size() <= 8;
  const std::size_t ext = upper.size() - dot - 1;
  return dot <= 8 && ext >= 1 && ext <= 3 && upper.find('.', dot + 1) == std::string_view::npos;
}

// The short name a DOS drive gives a host name it cannot show: six characters
// of the name, "~" and a number, three of the extension.
std::string AliasFor(std::string_view host, const std::function<bool(const std::string&)>& taken) {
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
      const auto u = static_cast<unsigned char>(c);
      if (c == ' ' || c == '.') continue;
      out += (IsForbidden(u) || c == '*' || c == '?' || c == '\\') ? '_' : c;
    }
    part = out;
  };
  clean(base);
  clean(ext);
  if (ext.size() > 3) ext.resize(3);
  for (unsigned n = 1;; ++n) {
    const std::string tail = "~" + std::to_string(n);
    std::string alias = base.substr(0, 8 - std::min<std::size_t>(tail.size(), 8)) + tail;
    if (!ext.empty()) alias += "." + ext;
    if (!taken(alias)) return alias;
  }
}

bool SameUpperCase(std::string_view host, std::string_view upper) {
  if (host.size() != upper.size()) return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (Upper(host[i]) != upper[i]) return false;
  }
  return true;
}

// Whether the entry is a regular file (following a link), and its size.
bool SizeOfFile(const char* name, std::uintmax_t& size) {
#ifdef STATX_SIZE
  struct statx info {};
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
      e.dosName = std::move(upper);
    } else if (!taken(upper)) {
      takenByOthers.insert(upper);
      e.dosName = std::move(upper);
    }
  }
  for (DosEntry& e : entries) {
    if (!e.dosName.empty()) continue;
    e.dosName = AliasFor(e.hostName, taken);
    takenByOthers.insert(e.dosName);
  }
}

// A file's size costs a system call that takes longer than everything else
// the built-in dir does for a name, so a large directory is measured by a few
// threads, taking runs of entries in turn, while this one first gives the
// entries their DOS names and then joins in. A thread writes only the size
// fields of the entries it took. The browser itself stays one thread: the
// helpers have all ended before this returns, and they take no signal.
void MeasureAndName(std::vector<DosEntry>& entries) {
  constexpr std::size_t Helpers = 4;
  constexpr std::size_t LeastPerHelper = 256;  // fewer cost more to start than they save
  const std::size_t processors = std::max(std::thread::hardware_concurrency(), 2u);
  constexpr std::size_t Run = 64;
  const std::size_t n = entries.size();
  std::atomic<std::size_t> next{0};
  auto measure = [&entries, &next, n] {
    for (std::size_t from = next.fetch_add(Run); from < n; from = next.fetch_add(Run)) {
      for (std::size_t i = from; i < std::min(from + Run, n); ++i) {
        entries[i].isFile = SizeOfFile(entries[i].hostName.c_str(), entries[i].size);
      }
    }
  };
  std::array<std::thread, Helpers> helpers;
  sigset_t all;
  sigset_t kept;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &kept);
  for (std::size_t h = 0; h < std::min({Helpers, processors - 1, n / LeastPerHelper}); ++h) {
    try {
      helpers[h] = std::thread(measure);
    } catch (const std::system_error&) {
      break;  // no thread to be had: this one measures the rest
    }
  }
  pthread_sigmask(SIG_SETMASK, &kept, nullptr);
  AssignDosNames(entries);
  measure();
  for (std::thread& h : helpers) {
    if (h.joinable()) h.join();
  }
}

}  // namespace

int FreeChannel() {
  for (int c = 1; c < ChannelCount; ++c) {
    if (!channels[c].open) return c;
  }
  StopWithError("Too many files");
}

void OpenFile(int channel, std::string_view name, FileMode mode, std::source_location at) {
  const std::string error = OpenChannel(channel, name, mode);
  if (!error.empty()) StopWithError(error, at);
}

bool TryOpenFile(int channel, std::string_view name, FileMode mode) {
  return OpenChannel(channel, name, mode).empty();
}

void CloseFile(int channel, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount) StopWithError("Bad file name or number", at);
  const std::string error = CloseChannel(channels[channel]);
  if (!error.empty()) StopWithError(error, at);
}

void CloseAllFiles() {
  std::string error;
  for (Channel& c : channels) {
    std::string closing = CloseChannel(c);
    if (error.empty()) error = closing;
  }
  if (!error.empty()) StopWithError(error);
}

long FileLength(int channel, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount || !channels[channel].open) {
    StopWithError("Bad file name or number", at);
  }
  const Channel& c = channels[channel];
  if (c.mode == FileMode::Output) return static_cast<long>(c.data.size());
  return c.complete ? static_cast<long>(c.data.size()) : c.length;
}

int ReadByteAt(int channel, long position, std::source_location at) {
  // The cut of the listing reads every byte this way.
  if (channel >= 1 && channel < ChannelCount && position >= 1) {
    const Channel& c = channels[channel];
    const auto offset = static_cast<std::size_t>(position - 1);
    if (c.open && c.mode == FileMode::Binary && (offset < c.data.size() || c.complete)) {
      return offset < c.data.size() ? static_cast<unsigned char>(c.data[offset]) : 0;
    }
  }
  Channel& c = Require(channel, FileMode::Binary, at);
  if (position < 1) StopWithError("Bad record number", at);
  const auto offset = static_cast<std::size_t>(position - 1);
  const std::string error = ReadUpTo(c, offset + 1);
  if (!error.empty()) StopWithError(error, at);
  if (offset >= c.data.size()) return 0;
  return static_cast<unsigned char>(c.data[offset]);
}

namespace {

// Takes the next number field of an input channel by the field rules below;
// false when the file ends before one, or when it cannot be read.
bool NextNumberField(Channel& c, std::string_view& field, std::string& error) {
  error = ReadUpTo(c, std::string::npos);
  if (!error.empty()) return false;
  const std::string& d = c.data;
  std::size_t& i = c.next;
  while (i < d.size() && d[i] == ' ') ++i;
  if (i >= d.size()) {
    error = "Input past end of file";
    return false;
  }

  const std::size_t start = i;
  while (i < d.size() && d[i] != ' ' && d[i] != ',' && d[i] != '\r') ++i;
  field = std::string_view(d.data() + start, i - start);

  auto consumeLineEnd = [&] {
    if (i < d.size() && d[i] == '\r') {
      ++i;
      if (i < d.size() && d[i] == '\n') ++i;
    }
  };
  if (i < d.size()) {
    if (d[i] == ',') {
      ++i;
    } else if (d[i] == '\r') {
      consumeLineEnd();
    } else {
      while (i < d.size() && d[i] == ' ') ++i;
      if (i < d.size() && d[i] == ',') {
        ++i;
      } else {
        consumeLineEnd();
      }
    }
  }
  return true;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Sign, digits with an optional point, optional exponent; the empty field of
// an empty line counts as a number too (0).
bool IsPlainDecimal(std::string_view field) {
  if (field.empty()) return true;
  std::size_t p = 0;
  if (field[p] == '+' || field[p] == '-') ++p;
  std::size_t digits = 0;
  while (p < field.size() && IsDigit(field[p])) ++p, ++digits;
  if (p < field.size() && field[p] == '.') {
    ++p;
    while (p < field.size() && IsDigit(field[p])) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < field.size() && (field[p] == 'e' || field[p] == 'E')) {
    ++p;
    if (p < field.size() && (field[p] == '+' || field[p] == '-')) ++p;
    std::size_t exponentDigits = 0;
    while (p < field.size() && IsDigit(field[p])) ++p, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return p == field.size();
}

}  // namespace

float ReadNumber(int channel, std::source_location at) {
  Channel& c = Require(channel, FileMode::Input, at);
  std::string_view field;
  std::string error;
  if (!NextNumberField(c, field, error)) StopWithError(error, at);
  return NumberFromField(field);
}

bool TryReadNumber(int channel, float& value, std::source_location at) {
  Channel& c = Require(channel, FileMode::Input, at);
  std::string_view field;
  std::string error;
  if (!NextNumberField(c, field, error) || !IsPlainDecimal(field)) return false;
  // A value too large for a real is no number here, where the unguarded read
  // would give the largest one.
  if (!std::isfinite(std::strtof(std::string(field).c_str(), nullptr))) return false;
  value = NumberFromField(field);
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

bool ApplyDosNameRule(std::string_view name, std::string& dosName) {
  return ShortenName(name, true, dosName);
}

std::vector<DosEntry> DosDirectory() {
  const std::vector<std::string>& names = CurrentDirectoryNames();
  std::vector<DosEntry> entries(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries[i].hostName = names[i];
  MeasureAndName(entries);
  return entries;
}

std::string HostNameFor(std::string_view dosName) {
  std::string upper = UpperCase(dosName);
  // No entry holds a slash or a NUL, so no host file can match.
  if (upper.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return std::string(dosName);
  }
  // The all-upper-case spelling sorts first among a name's case variants, so
  // when it exists it is the one that keeps the plain name.
  struct stat info {};
  if (fstatat(AT_FDCWD, upper.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return upper;

  // Otherwise the first case variant in byte order keeps it.
  const std::vector<std::string>& names = CurrentDirectoryNames();
  for (const std::string& name : names) {
    if (SameUpperCase(name, upper)) return name;
  }
  // Without a case variant only an alias can match, and every alias has a "~".
  if (upper.find('~') == std::string::npos) return std::string(dosName);
  std::vector<DosEntry> entries(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries[i].hostName = names[i];
  AssignDosNames(entries);
  for (const DosEntry& e : entries) {
    if (e.dosName == upper) return e.hostName;
  }
  return std::string(dosName);
}

std::string CurrentDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

void EndProgram() {
  CloseAllFiles();
  CloseTerminalAndExit(0);
}

void StopWithError(std::string_view text, std::source_location at) {
  // A failure while stopping (a file that cannot be written out, a broken
  // terminal) must not loop back here.
  if (stopping) CloseTerminalAndExit(0);
  stopping = true;
  struct Unwind {
    ~Unwind() { stopping = false; }
  } unwind;

  std::string message(text);
  const std::string routine = RoutineName(at.function_name());
  if (!routine.empty()) message += " in " + routine;
  WriteLine();
  WritePlain(message);
  WriteLine();
  for (Channel& c : channels) CloseChannel(c);  // best effort: the stop is under way
  WriteLine();
  WritePlain("Hit any key to return to system");
  PresentScreen();  // the reason is on the screen during the pause, not after it
  PauseTerminal(500);
  DiscardKeys();
  WaitKey();
  WriteLine();
  CloseTerminalAndExit(0);
}
