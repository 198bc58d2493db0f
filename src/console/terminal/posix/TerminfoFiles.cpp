// The terminfo directories in the order the terminal libraries search them:
// TERMINFO, ~/.terminfo, TERMINFO_DIRS (an empty part for the defaults), the defaults.
#include "console/terminal/posix/TerminfoFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace gl {

namespace {

// ncurses' own bound for a compiled entry, in its extended format.
constexpr off_t LargestTerminfoEntry = 32768;

// Only a regular file of an entry's size is read: a FIFO would hang the
// start, a link to a device would be read for ever.
std::optional<std::string> ReadFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string bytes;
  bool whole =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= LargestTerminfoEntry;
  if (whole) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    whole = done == bytes.size();
  }
  close(fd);
  if (!whole) return std::nullopt;
  return bytes;
}

}  // namespace

// Where ncurses looks, in its order: the entry lies in a directory named
// after the first letter, or after its hexadecimal code (macOS).
std::optional<std::string> FindTerminfoEntry(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return std::nullopt;
  std::vector<std::string> directories;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own) directories.push_back(own);
  if (const char* home = std::getenv("HOME"); home != nullptr && *home) {
    directories.push_back(std::string(home) + "/.terminfo");
  }
  const char* defaults[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo",
                            "/usr/lib/terminfo", "/usr/share/lib/terminfo"};
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list) {
    std::string_view rest(list);
    for (;;) {
      const std::size_t colon = rest.find(':');
      const std::string_view one = rest.substr(0, colon);
      if (one.empty()) {
        directories.insert(directories.end(), std::begin(defaults), std::end(defaults));
      } else {
        directories.emplace_back(one);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    directories.insert(directories.end(), std::begin(defaults), std::end(defaults));
  }
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
  for (const std::string& directory : directories) {
    for (const std::string& letter : {std::string(1, name[0]), std::string(hex)}) {
      std::string path = directory;
      path.append("/").append(letter).append("/").append(name);
      if (auto entry = ReadFile(path)) return entry;
    }
  }
  return std::nullopt;
}

}  // namespace gl
