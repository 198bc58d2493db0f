// The delete prompt: a busy poll whose blink is counted in polls, never in
// time, so its rhythm is 401 polls whatever the machine.
#include <string>

#include "actions/Actions.h"
#include "console/Keyboard.h"
#include "console/TextScreen.h"
#include "flow/BrowserState.h"
#include "flow/PageLayout.h"
#include "flow/Position.h"
#include "host/CommandShell.h"

namespace {

constexpr int ConfirmAttribute = 160;  // black on green, blinking
constexpr float BlankPolls = 100;
constexpr float CyclePolls = 400;

void MarkSelectedCell() {
  const int row = CellRow(static_cast<int>(State.cursorRow));
  const int first = CellColumn(static_cast<int>(State.cursorColumn));
  for (int c = 0; c < EntryLength; ++c) SetAttribute(row, first + c, ConfirmAttribute);
}

}  // namespace

bool DeleteWithConfirmation() {
  const std::string& entry = MapEntry(State.selectedIndex);
  std::string key;
  do {
    MarkSelectedCell();
    if (State.promptTicks == 0) {
      Locate(MessageRow, 1);
      SetColor(14, 4);
      Write(std::string(LineWidth, ' '));
      WriteLine();
    }
    if (State.promptTicks > BlankPolls) {
      Locate(MessageRow, 1);
      Write("              Are you sure you want to delete ");
      Write(entry);
      WriteLine("? (Y/N)");
    }
    State.promptTicks += 1;
    if (State.promptTicks > CyclePolls) State.promptTicks = 0;
    key = PollKey();
  } while (key.empty());

  if (key != "y") return false;  // "Y" too: only the small letter deletes
  ClearScreen();
  SavePosition();
  RunCommand("del " + entry);
  return true;
}
