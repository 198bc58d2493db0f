// The map page's own keys: Left and Right step through the maps with the
// grid's cursor along, the launch keys act on the shown map and come back to
// its page, any other key goes back to the grid.
#include "flow/MapPage.h"

#include <string>

#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "browser/MapCells.h"
#include "browser/MapPageView.h"
#include "browser/MapPanel.h"
#include "browser/PageLayout.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Keys.h"
#include "console/terminal/Terminal.h"

namespace gl {

namespace {

// The cursor put on the map `steps` entries on, around the ends of the
// table, on whatever page holds it.
void StepMap(int steps) {
  const float count = Maps.mapCount;
  float index = State.selectedIndex + static_cast<float>(steps);
  if (index < 1) index = count;
  if (index > count) index = 1;
  const CursorPlace place = PlaceOf(index);
  State.page = place.page;
  State.cursorRow = place.row;
  State.cursorColumn = place.column;
  State.selectedIndex = index;
  State.selectedLength = static_cast<float>(MapEntry(index).size());
}

// How often the page looks whether the terminal took another size: a
// second's polls.
constexpr long SizeLookPolls = 250;

// The next key on the page; "" when the terminal took another size first,
// for the page to be drawn again at it (within a second). Nothing else on
// the page changes by itself, so the polls need no count.
std::string PageKey() {
  int columns = 0, rows = 0;
  ShownTerminalSize(columns, rows);
  for (;;) {
    long polls = 0;
    std::string key = PollKey(SizeLookPolls, polls);
    if (!key.empty()) return key;
    int nowColumns = 0, nowRows = 0;
    ShownTerminalSize(nowColumns, nowRows);
    if (nowColumns != columns || nowRows != rows) return "";
  }
}

}  // namespace

void ShowMapPage() {
  // The page covers the grid, so the panel beside it would show the map the
  // grid's cursor was on: it stays blank until the grid is back.
  BlankMapPanel();
  // The episode files beside the maps, read once for the whole visit and
  // again only where one changes.
  EpisodeShelf shelf;
  for (;;) {
    const ShownMap map = ReadShownMap(MapEntry(State.selectedIndex), shelf);
    DrawMapPage(map, ShownPlanStyle());
    const std::string key = PageKey();
    if (key.empty()) continue;
    if (key == LeftKey || key == PageUpKey) {
      StepMap(-1);
      continue;
    }
    if (key == RightKey || key == PageDownKey) {
      StepMap(1);
      continue;
    }
    // The launches act on the shown map; they never refuse here, a damaged
    // map included: the game decides. Afterwards the page of the map is
    // read again (the editor may have changed it) and shown.
    // A play that ran long enough goes into the history.
    const std::string& entry = map.entry;
    CloseMapPage();
    const LaunchStart start = NoteLaunchStart();
    if (IsLetterKey(key, 'p')) {
      PlayMap(entry, PlayVariant::WithDifficulty);
      NoteLaunchEnd(start, entry, PlayWay::Play);
    } else if (IsLetterKey(key, 'm')) {
      PlayMap(entry, PlayVariant::WithoutMonsters);
      NoteLaunchEnd(start, entry, PlayWay::NoMonsters);
    } else if (key == "\\" || key == "|") {
      QuickPlayMap(entry);
      NoteLaunchEnd(start, entry, PlayWay::Quick);
    } else if (IsLetterKey(key, 'e')) {
      EditMapFile(entry);
    } else if (key == EnterKey && EnterPlace(map.summary) != nullptr) {
      PlayEpisode(*EnterPlace(map.summary));
      NoteLaunchEnd(start, entry, PlayWay::Episode);
    } else {
      return;
    }
  }
}

}  // namespace gl
