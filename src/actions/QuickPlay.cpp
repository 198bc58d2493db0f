// Quick play and the map editor: the map file itself goes to the program,
// no episode file and no saved position (neither can leave the browser).
#include <string>

#include "actions/Actions.h"
#include "actions/RunningLine.h"
#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "console/terminal/TextScreen.h"
#include "host/CommandShell.h"

namespace gl {

void QuickPlayMap(const std::string& entry) {
  SetColor(PlainColours);
  ClearScreen();
  WriteLine();
  WriteRunningLine(" without ", "difficulty select...");
  // "BLOOD" in capitals, unlike the play launch's "blood": the lookup ignores
  // case, but DOSBox and an interpreter named by COMSPEC get the line as written.
  RunCommand("BLOOD -map " + ListingField(ShownNameOf(entry)));
}

void EditMapFile(const std::string& entry) {
  SetColor(PlainColours);
  ClearScreen();
  RunCommand("mapedit " + ListingField(ShownNameOf(entry)));
}

void QuickPlay() { QuickPlayMap(MapEntry(State.selectedIndex)); }

void EditMap() { EditMapFile(MapEntry(State.selectedIndex)); }

}  // namespace gl
