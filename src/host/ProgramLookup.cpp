// Program lookup as a DOS interpreter does it, on host directories whose
// names differ in case from the word typed: each directory is listed and matched.
#include "host/ProgramLookup.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

// The name as it stands first: a wrapper script "blood" comes before BLOOD.EXE.
constexpr const char* Suffixes[] = {"", ".COM", ".EXE", ".BAT"};

std::vector<std::string> SortedNamesIn(const std::string& dir) {
  std::vector<std::string> names = HostDirectoryEntries(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string FindProgram(const std::string& word, bool (*accept)(const std::string& path)) {
  if (word.empty() || HasPath(word)) return {};
  std::vector<std::string> dirs{"."};
  for (std::string& dir : HostPathDirectories()) {
    if (dir != ".") dirs.push_back(std::move(dir));
  }
  for (const std::string& dir : dirs) {
    const std::vector<std::string> names = SortedNamesIn(dir);
    for (const char* suffix : Suffixes) {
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

std::string NotFoundText(const std::string& word) {
  std::string tried = word;
  for (const char* suffix : Suffixes) {
    if (*suffix != '\0') tried += std::string(", ") + suffix;
  }
  return word + ": not in the game directory or on PATH (tried " + tried + ")";
}

void SayCannotRun(const std::string& path, int error) {
  WaitAfterMessage({"Cannot run " + path + ": " + std::strerror(error)});
}

}  // namespace gl
