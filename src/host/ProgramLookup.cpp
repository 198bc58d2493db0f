// Program lookup as a DOS interpreter does it, on host directories whose
// names differ in case from the word typed: each directory is listed and matched.
#include "host/ProgramLookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/DosNames.h"

namespace {

std::vector<std::string> SortedNamesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool IsRunnable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathDirectories() {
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

std::string FindProgram(const std::string& word, bool (*accept)(const std::string& path)) {
  if (word.empty() || HasPath(word)) return {};
  std::vector<std::string> dirs{"."};
  for (std::string& dir : PathDirectories()) {
    if (dir != ".") dirs.push_back(std::move(dir));
  }
  for (const std::string& dir : dirs) {
    const std::vector<std::string> names = SortedNamesIn(dir);
    for (const char* suffix : {"", ".COM", ".EXE", ".BAT"}) {
      const std::string wanted = UpperCase(word + suffix);
      std::vector<std::string> found;
      for (const std::string& name : names) {
        if (UpperCase(name) == wanted) found.push_back(name);
      }
      // The spelling as typed wins over other cases of the same name.
      std::stable_partition(found.begin(), found.end(),
                            [&](const std::string& n) { return n == word + suffix; });
      for (const std::string& name : found) {
        std::string candidate = dir;
        candidate += '/';
        candidate += name;
        if (accept(candidate)) return candidate;
      }
    }
  }
  return {};
}
