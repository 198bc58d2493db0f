// The host side of the episode check, on the standard library alone; it
// reads through the map files' reader and writes nothing.
#include "maps/EpisodeFiles.h"

#include <system_error>

#include "console/AsciiText.h"
#include "maps/MapEpisodes.h"
#include "maps/MapFiles.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// Resolves a map's relative path on the host file system without regard to case, and checks an
// episode file against the maps found there. CheckEpisodeFile reads and parses the text, then
// hands EpisodeFileFaults a callback that looks for each map with FindInAnyCase. That walks the
// path folder by folder, FindPart turning each part into the spelling on disk.
char Lower(char c) { return LowerCase(c); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Goes through u8string so the bytes are taken as UTF-8, not as the host's narrow encoding.
fs::path PathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string NameText(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

// The entry of `folder` named `part` in any case: the one spelled so first.
bool FindPart(const fs::path& folder, std::string_view part, fs::path& found) {
  std::error_code error;
  const fs::path exact = folder / PathOf(part);
  // The link itself is looked at, not its target; an exact spelling wins over a sibling that
  // differs in case.
  if (fs::exists(fs::symlink_status(exact, error))) {
    found = exact;
    return true;
  }
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (SameName(NameText(it->path().filename()), part)) {
      found = it->path();
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindInAnyCase(const fs::path& folder, std::string_view relative, fs::path& found) {
  fs::path at = folder.empty() ? fs::path(".") : folder;
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view{} : relative.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    // `at` is both the folder searched and the result: FindPart writes it just before returning,
    // when the folder is no longer needed.
    if (!FindPart(at, part, at)) return false;
  }
  std::error_code error;
  // Follows links, so a folder or a dangling link fails here and `found` stays untouched.
  if (!fs::is_regular_file(at, error)) return false;
  found = at;
  return true;
}

std::vector<std::string> CheckEpisodeFile(const std::string& path, std::string_view shownName) {
  std::string text;
  const SmallFileRead read = ReadSmallFile(path, text);
  if (!read.read) return {std::string(shownName) + ": " + read.why};
  const fs::path whole = PathOf(path);
  const fs::path folder = whole.has_parent_path() ? whole.parent_path() : fs::path(".");
  return EpisodeFileFaults(ReadEpisodeFile(text), shownName, [&](const std::string& map) {
    fs::path found;
    return FindInAnyCase(folder, map, found);
  });
}

}  // namespace gl
