// The XDG base directories: a variable that is set to an absolute path wins,
// else the home directory's usual place for it.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "host/UserFolders.h"

namespace gl {

namespace {

// The base directory named by `variable`, else `fallback` under $HOME; a
// relative value is ignored, as the XDG rules say.
std::string BaseFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return {};
  std::string path = home;
  if (path.back() != '/') path += '/';
  return path + fallback;
}

// Makes each missing folder along the path, as mkdir -p does.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

}  // namespace

std::string SettingsFilePath() {
  const std::string base = BaseFolder("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base + "/gravelantern/gravelantern.ini";
}

std::string StateFolderPath() {
  const std::string base = BaseFolder("XDG_STATE_HOME", ".local/state");
  return base.empty() ? base : base + "/gravelantern";
}

std::string MakeStateFolder() {
  std::string path = StateFolderPath();
  if (path.empty()) {
    errno = ENOENT;
    return {};
  }
  return MakeFolders(path) ? path : std::string{};
}

}  // namespace gl
