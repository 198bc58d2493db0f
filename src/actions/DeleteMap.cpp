// The delete prompt: a busy poll whose blink is counted in polls of 4 ms,
// 401 a cycle; an idle wait stands for all the polls up to the next turn.
#include <cerrno>
#include <string>
#include <string_view>

#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "browser/Position.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "host/CommandShell.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

constexpr int ConfirmAttribute = 160;  // black on green, blinking
constexpr float BlankPolls = 100;
constexpr float CyclePolls = 400;

// Polls from now to the one after which the row turns: the question comes
// when the count reaches 101, the blank bar when it wraps to 0.
long PollsUntilTurn(float ticks) {
  if (ticks == 0) return 1;
  if (ticks <= BlankPolls + 1) return static_cast<long>(BlankPolls + 2 - ticks);
  return static_cast<long>(CyclePolls + 2 - ticks);
}

// A map DOS cannot name goes by its host name, with del's checks and words.
void RemoveByHostName(const std::string& name) {
  HostEntry entry;
  std::string_view failure;
  if (!HostEntryExists(name)) {
    failure = "File not found";
  } else if (IsHostDirectory(name) || (LookAtHostEntry(name, entry) && entry.readOnly)) {
    failure = "Access denied";
  } else if (!RemoveHostFile(name)) {
    failure = errno == ENOENT ? "File not found" : "Access denied";
  }
  if (!failure.empty()) WaitAfterMessage({failure});
}

// The name as the question shows it: whole where the row has room for it.
std::string QuestionName(const std::string& name) {
  constexpr std::size_t Room = 26;
  if (name.size() <= Room) return ListingField(name);
  return name.substr(0, Room - 1) + "~";
}

void MarkSelectedCell() {
  const int row = CellRow(static_cast<int>(State.cursorRow));
  const int first = CellColumn(static_cast<int>(State.cursorColumn));
  for (int c = 0; c < CellWidth; ++c) SetAttribute(row, first + c, ConfirmAttribute);
}

}  // namespace

bool DeleteWithConfirmation() {
  const std::string& entry = MapEntry(State.selectedIndex);
  const std::string& shownName = ShownName(State.selectedIndex);
  std::string key;
  bool shown = false;
  do {
    MarkSelectedCell();
    if (State.promptTicks == 0) {
      Locate(MessageRow, 1);
      SetColor(MessageColours);
      Write(std::string(LineWidth, ' '));
      WriteLine();
    }
    if (State.promptTicks > BlankPolls) {
      Locate(MessageRow, 1);
      Write("              Are you sure you want to delete ");
      Write(QuestionName(shownName));
      WriteLine("? (Y/N)");
    }
    State.promptTicks += 1;
    if (State.promptTicks > CyclePolls) State.promptTicks = 0;
    if (!shown) DiscardKeysBeforeScreen();  // a y typed ahead answers nothing
    shown = true;
    long polls = 1;
    key = PollKey(PollsUntilTurn(State.promptTicks), polls);
    // The first of the polls was counted above; the wait never passes a turn.
    State.promptTicks += static_cast<float>(polls - 1);
    if (State.promptTicks > CyclePolls) State.promptTicks -= CyclePolls + 1;
  } while (key.empty());

  if (key != "y") return false;  // "Y" too: only the small letter deletes
  ClearScreen();
  SavePosition();
  // DOS's del reaches a map by its 8.3 name only where that leads to this
  // very file.
  if (!DosNameOf(State.selectedIndex).empty()) {
    RunCommand("del " + ListingField(shownName));
  } else {
    RemoveByHostName(entry);
  }
  return true;
}

}  // namespace gl
