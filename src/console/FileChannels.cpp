// Files as DOS channels on the current directory (its names: DosNames.cpp):
// files read at their first read and only as far as needed, written whole at close.
#include "console/FileChannels.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

#include "console/DosNames.h"
#include "console/HostFiles.h"
#include "console/Stop.h"
#include "console/TextScreen.h"

namespace {

struct Channel {
  bool open = false;
  FileMode mode = FileMode::Input;
  std::string name;          // as the program spelled it: the stop names it
  HostFile fd = NoHostFile;  // kept from the open to the close
  long length = 0;           // input and binary: the length at the open
  bool complete = false;     // input and binary: data reaches the end of the file
  std::string data;          // input and binary: the file as far as read; output: pending text
  std::size_t next = 0;      // input: the next byte to read
};

std::array<Channel, ChannelCount> channels;  // index 0 is never used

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
#ifdef EDQUOT
  if (error == EDQUOT) return "Disk full";
#endif
  if (error == ENOSPC) return "Disk full";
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
    const std::ptrdiff_t n = ReadHostFile(c.fd, c.data.data() + used, Block);
    c.data.resize(used + static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return HostErrorText(errno, FileMode::Input);
    if (n == 0) c.complete = true;
  }
  return {};
}

std::string WriteWhole(HostFile fd, std::string_view data) {
  if (!WriteHostFile(fd, data)) return HostErrorText(errno, FileMode::Output);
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
  HostAccess access = HostAccess::Read;
  if (mode == FileMode::Output) access = HostAccess::Replace;
  if (mode == FileMode::Binary) access = HostAccess::Update;
  // A file that opens under the upper-case spelling is the one the lookup
  // would find (the status line opens the selected map in every pass);
  // anything else goes through the lookup.
  HostFile fd = mode == FileMode::Input ? OpenHostFile(UpperCase(spelled), access) : NoHostFile;
  if (fd == NoHostFile) fd = OpenHostFile(HostNameFor(spelled), access);
  if (fd == NoHostFile) return HostErrorText(errno, mode);

  std::uintmax_t length = 0;
  if (!IsRegularHostFile(fd, length)) {
    CloseHostFile(fd);
    return "Path/File access error";
  }
  Channel opened;
  opened.mode = mode;
  opened.name = spelled;
  opened.fd = fd;
  // The status line opens the selected map in every pass only for its
  // length: the bytes are read when a read first needs them.
  opened.length = static_cast<long>(length);
  opened.open = true;
  channels[channel] = std::move(opened);
  return {};
}

// Closes the channel; "" on success, else the error text (closed anyway).
std::string CloseChannel(Channel& c) {
  std::string error;
  if (c.open && c.mode == FileMode::Output) {
    error = WriteWhole(c.fd, c.data);
    if (!CloseHostFile(c.fd) && error.empty()) {
      error = HostErrorText(errno, FileMode::Output);
    }
  } else if (c.open) {
    CloseHostFile(c.fd);
  }
  c = Channel{};
  return error;
}

// The name a stop shows: the program's spelling without the blanks of an entry.
std::string ShownName(std::string_view name) {
  std::string shown;
  if (ShortenName(name, false, shown)) return shown;
  shown = name;
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

[[noreturn]] void StopOnChannel(std::string_view text, const Channel& c, std::source_location at) {
  StopWithError(text, c.name, at);
}

Channel& Require(int channel, FileMode mode, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount || !channels[channel].open) {
    StopWithError("Bad file name or number", at);
  }
  Channel& c = channels[channel];
  if (c.mode != mode) StopOnChannel("Bad file mode", c, at);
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

// Takes the next number field of an input channel by the field rules below;
// false when the file ends before one, or when it cannot be read.
bool NextNumberField(Channel& c, std::string_view& field) {
  if (!ReadUpTo(c, std::string::npos).empty()) return false;
  const std::string& d = c.data;
  std::size_t& i = c.next;
  while (i < d.size() && d[i] == ' ') ++i;
  if (i >= d.size()) return false;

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

int FreeChannel() {
  for (int c = 1; c < ChannelCount; ++c) {
    if (!channels[c].open) return c;
  }
  StopWithError("Too many files");
}

void OpenFile(int channel, std::string_view name, FileMode mode, std::source_location at) {
  const std::string error = OpenChannel(channel, name, mode);
  if (!error.empty()) StopWithError(error, ShownName(name), at);
}

bool TryOpenFile(int channel, std::string_view name, FileMode mode) {
  return OpenChannel(channel, name, mode).empty();
}

void CloseFile(int channel, std::source_location at) {
  if (channel < 1 || channel >= ChannelCount) StopWithError("Bad file name or number", at);
  const std::string name = channels[channel].name;
  const std::string error = CloseChannel(channels[channel]);
  if (!error.empty()) StopWithError(error, name, at);
}

void CloseAllFilesAnyway() {
  for (Channel& c : channels) CloseChannel(c);
}

void CloseAllFiles() {
  std::string error;
  std::string name;
  for (Channel& c : channels) {
    const std::string closed = c.name;
    std::string closing = CloseChannel(c);
    if (error.empty() && !closing.empty()) {
      error = closing;
      name = closed;
    }
  }
  if (!error.empty()) StopWithError(error, name);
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
  Channel& c = Require(channel, FileMode::Binary, at);
  if (position < 1) StopOnChannel("Bad record number", c, at);
  const auto offset = static_cast<std::size_t>(position - 1);
  if (offset >= c.data.size()) {
    const std::string error = ReadUpTo(c, offset + 1);
    if (!error.empty()) StopOnChannel(error, c, at);
  }
  return offset < c.data.size() ? static_cast<unsigned char>(c.data[offset]) : 0;
}

bool TryReadNumber(int channel, float& value, std::source_location at) {
  Channel& c = Require(channel, FileMode::Input, at);
  std::string_view field;
  if (!NextNumberField(c, field) || !IsPlainDecimal(field)) return false;
  // A value too large for a real is no number here, not the largest one.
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

std::string CurrentDate() {
  const std::time_t now = std::time(nullptr);
  const std::tm local = HostLocalTime(now);
  char text[48];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}
