// The host's programs, PATH and display through POSIX calls and the
// environment; an X server is asked whether it answers, not trusted by name.
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "console/drive/HostFiles.h"
#include "host/HostSystem.h"

namespace gl {

bool IsHostProgram(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool IsHostScript(const std::string& path) {
  struct stat info {};
  char magic[2] = {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ReadHostFileStart(path, magic, 2) == 2 && magic[0] == '#' && magic[1] == '!';
}

// No POSIX host runs an MZ image itself.
bool IsHostProgramImage(const std::string&) { return false; }

const std::vector<std::string_view>& TriedProgramSuffixes() {
  static const std::vector<std::string_view> suffixes{"", ".COM", ".EXE", ".BAT"};
  return suffixes;
}

std::string HostProgramFileName(std::string_view name) { return std::string(name); }

std::vector<std::string> HostPathDirectories() {
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    dirs.emplace_back(dir.empty() ? "." : dir);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return dirs;
}

std::string_view DosBoxInstallHint() {
  return "Install DOSBox (on Debian: sudo apt-get install dosbox) and try again.";
}

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Connects to the address within a short time; the socket is closed again.
bool Answers(const sockaddr* address, socklen_t length) {
  const int s = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return false;
  bool answered = connect(s, address, length) == 0;
  if (!answered && errno == EINPROGRESS) {
    pollfd watched{s, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    answered = poll(&watched, 1, 500) == 1 &&
               getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
  }
  close(s);
  return answered;
}

bool AnswersOnSocket(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             path.size() + (abstract ? 0 : 1));
  return Answers(reinterpret_cast<const sockaddr*>(&address), length);
}

// Whether an X server answers at the display that DISPLAY names: ":N" on
// its local socket (the abstract one on Linux, or the file), "host:N" on
// TCP port 6000 + N, "/path:N" on that socket. A DISPLAY that outlived its
// desktop (in a tmux or ssh session) names one that does not.
bool XServerAnswers(const std::string& display) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = display.substr(0, colon);
  const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
  if (number.empty() || number.size() > 4 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  if (host.starts_with("/")) return AnswersOnSocket(host, false);
  if (host.empty() || host == "unix") {
    const std::string local = "/tmp/.X11-unix/X" + number;
#ifdef __linux__
    if (AnswersOnSocket(local, true)) return true;
#endif
    return AnswersOnSocket(local, false);
  }
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + std::stoi(number));
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool answered = false;
  for (const addrinfo* a = found; a != nullptr && !answered; a = a->ai_next) {
    answered = Answers(a->ai_addr, a->ai_addrlen);
  }
  freeaddrinfo(found);
  return answered;
}

}  // namespace

// A macOS window needs no display variable. A video driver the user chose
// for SDL, or a Wayland session, is taken at its word.
bool HasHostDisplay() {
#ifdef __APPLE__
  return true;
#else
  if (IsSet("SDL_VIDEODRIVER") || IsSet("WAYLAND_DISPLAY")) return true;
  return IsSet("DISPLAY") && XServerAnswers(std::getenv("DISPLAY"));
#endif
}

std::string HostInterpreter() {
  const char* comspec = std::getenv("COMSPEC");
  return comspec != nullptr ? comspec : "";
}

std::string HostDirectoryOf(const std::string& path) {
  std::error_code error;
  // "./tools/x" and "tools/../tools/x" name the same directory as "tools/x".
  return std::filesystem::absolute(path, error).lexically_normal().parent_path().string();
}

std::vector<std::string> PortFolders() { return HostPathDirectories(); }

}  // namespace gl
