// The map page's own keys: Left and Right step through the maps with the
// grid's cursor along, the launch keys act on the shown map, any other key
// goes back to the grid.
#include "flow/MapPage.h"

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "browser/MapView.h"
#include "browser/PageLayout.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Keys.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

// The cursor put on the map `steps` entries on, around the ends of the
// table, on whatever page holds it.
void StepMap(int steps) {
  const float count = Maps.mapCount;
  float index = State.selectedIndex + static_cast<float>(steps);
  if (index < 1) index = count;
  if (index > count) index = 1;
  const float place = index - 1;
  State.page = std::floor(place / EntriesPerPage);
  const float onPage = place - State.page * EntriesPerPage;
  State.cursorRow = std::floor(onPage / GridColumns);
  State.cursorColumn = onPage - State.cursorRow * GridColumns;
  State.selectedIndex = index;
  State.selectedLength = static_cast<float>(MapEntry(index).size());
}

// Nothing on the page changes by itself, so the polls need no count.
}  // namespace

void ShowMapPage() {
  for (;;) {
    const ShownMap map = ReadShownMap(MapEntry(State.selectedIndex));
    DrawMapPage(map, BeyondCodePageShows() ? PlanGlyphs::Braille : PlanGlyphs::Plain);
    const std::string key = PollUntilKey();
    if (key == LeftKey || key == PageUpKey) {
      StepMap(-1);
      continue;
    }
    if (key == RightKey || key == PageDownKey) {
      StepMap(1);
      continue;
    }
    // The launches act on the shown map; they never refuse here, a damaged
    // map included: the game decides.
    const std::string& entry = map.entry;
    if (key == "p" || key == "P") PlayMap(entry, PlayVariant::WithDifficulty);
    if (key == "m" || key == "M") PlayMap(entry, PlayVariant::WithoutMonsters);
    if (key == "\\" || key == "|") QuickPlayMap(entry);
    if (key == "e" || key == "E") EditMapFile(entry);
    if (key == "\r") {
      const std::string episodes = OtherEpisodeFile(map);
      if (!episodes.empty()) PlayEpisode(episodes);
    }
    return;
  }
}

}  // namespace gl
