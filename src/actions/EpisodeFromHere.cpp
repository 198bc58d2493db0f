// The pack read again when Enter is pressed, so the file the game gets is the
// pack as it is then, not as the page read it.
#include "actions/EpisodeFromHere.h"

#include "Version.h"
#include "maps/MapFiles.h"

namespace gl {

std::vector<std::string> EpisodeFileBanner() {
  const std::string dashes(60, '-');
  return {dashes, "  Episode file written by GRAVELANTERN v" + std::string(VersionText), dashes,
          ""};
}

std::vector<std::string> EpisodeFromHereLines(const EpisodeEntry& place) {
  std::string text;
  if (!ReadSmallFile(place.file, text).read) return {};
  const EpisodeFile file = ReadEpisodeFile(text);
  // The pack may have changed since the page was drawn.
  const std::size_t episode = static_cast<std::size_t>(place.episode - 1);
  const std::size_t map = static_cast<std::size_t>(place.map - 1);
  if (episode >= file.episodes.size() || map >= file.episodes[episode].maps.size() ||
      file.episodes[episode].maps[map].name != place.listedName) {
    return {};
  }
  std::vector<std::string> lines = EpisodeFileBanner();
  for (std::string& line : EpisodeFromMap(file, place.episode, place.map, place.file)) {
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace gl
