// The stop's screen: its reason written over the page as it stands, so the
// user sees where the failure came, then the files closed and a key awaited.
#include "console/terminal/EndScreen.h"

#include <string_view>

#include "console/Stop.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

// The stop's text goes to the console as plain characters: every cell keeps
// the attribute it had.
void WritePlain(std::string_view text) {
  for (char c : text) {
    if (Screen.column > ScreenColumns) WriteLine();
    const int row = Screen.row;
    const int column = Screen.column;
    const int attribute = AttributeAt(row, column);
    Write(std::string_view(&c, 1));
    SetAttribute(row, column, attribute);
  }
}

void ShowStop(std::string_view reason, void (*closeFiles)()) {
  WriteLine();
  WritePlain(reason);
  WriteLine();
  closeFiles();  // the files are closed between the reason and the key
  WriteLine();
  WritePlain("Hit any key to return to system");
  PresentScreen();  // the reason is on the screen during the pause, not after it
  WaitNewKey(500);
  WriteLine();
}

}  // namespace

void InstallEndScreen() { SetEndScreen(ShowStop, CloseTerminalAndExit); }

}  // namespace gl
