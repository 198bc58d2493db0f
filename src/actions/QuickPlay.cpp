// Quick play and the map editor: the map file itself goes to the program,
// no episode file and no saved position (neither can leave the browser).
#include <string>

#include "actions/Actions.h"
#include "actions/GameStart.h"
#include "actions/RunningLine.h"
#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "console/terminal/TextScreen.h"

namespace gl {

void QuickPlayMap(const std::string& entry) {
  SetColor(PlainColours);
  ClearScreen();
  WriteLine();
  WriteRunningLine(" without ", "difficulty select...");
  StartGame(Launch::QuickPlay, entry, {});
}

void EditMapFile(const std::string& entry) {
  SetColor(PlainColours);
  ClearScreen();
  StartEditor(entry);
}

void QuickPlay() { QuickPlayMap(MapEntry(State.selectedIndex)); }

void EditMap() { EditMapFile(MapEntry(State.selectedIndex)); }

}  // namespace gl
