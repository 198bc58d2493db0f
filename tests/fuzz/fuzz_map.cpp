// Any bytes as a map file, and as the text of an episode file. The reader
// must end with a reason or a sound map, its walls within the counts, and
// the plan of whatever it gives must stay inside its box in both styles.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "maps/MapEpisodes.h"
#include "maps/MapInfoCommand.h"
#include "maps/MapPlan.h"
#include "maps/MapReader.h"

using namespace gl;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "map: %s\n", what);
  std::abort();
}

void CheckPlan(const MapReading& reading, int columns, int rows, PlanStyle style) {
  const MapPlan plan = DrawPlan(reading, columns, rows, style);
  if (plan.usedColumns > columns || plan.usedRows > rows) Fail("the plan left its box");
  if (!plan.cells.empty() && plan.cells.size() != std::size_t(columns) * rows) {
    Fail("the plan's cells are not its box");
  }
  const std::string text = PreviewText(plan, true);
  // At most a colour code (8 bytes) and three bytes a cell, a reset and a
  // line end a row.
  if (text.size() > (std::size_t(columns) * 11 + 5) * rows) Fail("the plan's text is too long");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MapReading reading = ReadMap(bytes);
  const MapFacts& f = reading.facts;
  // A negative count is shown as it stands, with the fault that names it.
  const bool negative = f.sectors < 0 || f.walls < 0 || f.sprites < 0;
  if (negative && f.fault != "negative counts in the header") Fail("a negative count");
  if (reading.segments.size() > std::size_t(std::max(f.walls, 0))) Fail("more lines than walls");
  for (int k : f.kills) {
    if (k < 0 || k > std::max(f.sprites, 0)) Fail("kills beyond the sprites");
  }
  if (f.fault.empty()) {
    if (size < 4) Fail("a sound map too short for its CRC");
    std::uint32_t stored = 0;
    for (int i = 3; i >= 0; --i) stored = stored << 8 | data[size - 4 + i];
    if (MapCrc(bytes.substr(0, size - 4)) != stored) Fail("a sound map without its CRC");
  }
  CheckPlan(reading, 13, 7, PlanStyle::Braille);
  CheckPlan(reading, 1, 1, PlanStyle::Ascii);
  CheckPlan(reading, 40, 3, PlanStyle::Ascii);
  MapSummary summary;
  summary.name = "FUZZ.MAP";
  summary.file.read = summary.file.sized = true;
  summary.file.size = size;
  summary.reading = reading;
  const std::vector<FactRow> rows = FactRows(summary);
  InfoBlock("FUZZ.MAP", rows);
  InfoJson("FUZZ.MAP", rows);
  // Counts the walk did not reach are not shown as counted.
  for (const FactRow& row : rows) {
    if (row.id == "kills" && !row.part && f.readTo < MapPart::Sprites && row.json != "null") {
      Fail("kills shown of sprites not read");
    }
  }

  TitleFromEpisodeFile(bytes, "FUZZ.MAP");
  TitleFromDef(bytes);
  const EpisodeFile episodes = ReadEpisodeFile(bytes);
  for (const EpisodeEntry& e : EpisodesListing(episodes, "FUZZ.INI", "FUZZ")) {
    if (e.episode < 1 || e.episode > EpisodesLimit) Fail("an episode the game never reaches");
    if (e.map < 1 || e.map > e.maps || e.maps > EpisodeMapsLimit) Fail("a map out of range");
  }
  for (const Episode& e : episodes.episodes) {
    for (const EpisodeMap& m : e.maps) {
      if (m.section.found && (m.section.begin > m.section.end || m.section.end > size)) {
        Fail("a section outside the text");
      }
    }
  }
  EpisodeFileFaults(episodes, "FUZZ.INI", [](const std::string&) { return false; });
  if (!episodes.episodes.empty() && !episodes.episodes[0].maps.empty() &&
      EpisodeFromMap(episodes, 1, 1, "FUZZ.INI").empty()) {
    Fail("no episode from its first map");
  }
  return 0;
}
