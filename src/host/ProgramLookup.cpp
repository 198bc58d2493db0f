// Program lookup as a DOS interpreter does it, on host directories whose
// names differ in case from the word typed: each directory is listed and matched.
#include "host/ProgramLookup.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "host/HostSystem.h"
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
  std::string tried;
  for (std::string_view suffix : TriedProgramSuffixes()) {
    tried += tried.empty() ? word + std::string(suffix) : ", " + std::string(suffix);
  }
  return word + ": not in the game directory or on PATH (tried " + tried + ")";
}

namespace {

// The "#!" line's interpreter when a carriage return ends it, as a file
// saved with Windows line ends has it: the host looks for "/bin/sh\r".
std::string InterpreterBeforeCarriageReturn(const std::string& path) {
  char start[256] = {};
  const std::size_t n = ReadHostFileStart(path, start, sizeof start);
  const std::string_view head(start, n);
  const std::size_t end = head.find('\n');
  if (!head.starts_with("#!") || end == std::string_view::npos || end < 3 ||
      head[end - 1] != '\r') {
    return {};
  }
  const std::string_view line = head.substr(2, end - 3);
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(line.substr(first, line.find(' ', first) - first));
}

}  // namespace

std::string EndText(const std::string& path, unsigned long status, int signal) {
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  if (signal != 0) return name + " ended by signal " + std::to_string(signal);
  // A Windows program that crashed ends with an NTSTATUS code, read in hex.
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08lX", status);
  return name + " ended with status " + (status > 0xFFFF ? hex : std::to_string(status));
}

void SayCannotRun(const std::string& path, int error) {
  const std::string why = "Cannot run " + path + ": " + std::strerror(error);
  if (error == ENOENT && IsHostScript(path)) {
    const std::string interpreter = InterpreterBeforeCarriageReturn(path);
    if (!interpreter.empty()) {
      WaitAfterMessage(
          {why, "Its first line names the interpreter " + interpreter + " and a carriage return:",
           "the file has Windows line ends; save it with Unix ones and try again."});
      return;
    }
  }
  if (error == EACCES && IsHostScript(path) && !IsHostProgram(path)) {
    WaitAfterMessage({why, "It is not executable: make it so with chmod +x " + path});
    return;
  }
  WaitAfterMessage({why});
}

}  // namespace gl
