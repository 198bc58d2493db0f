// One pass of the browser: the cell under the cursor, at most one key, the
// dispatch, the wraps, then the highlight and the two bottom lines catch up.
#include "flow/Pass.h"

#include <cmath>
#include <string>

#include "actions/Actions.h"
#include "browser/FindLine.h"
#include "browser/GridView.h"
#include "browser/HelpScreen.h"
#include "browser/Highlight.h"
#include "browser/MapPanel.h"
#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Keys.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"
#include "flow/MapPage.h"

namespace gl {

namespace {

constexpr float LastColumn = GridColumns - 1;
constexpr float LastRow = GridRows - 1;

const std::string PlayRefusal =
    PadToLine("  Did a gargoyle just pee in your eyes? There's no map to play here!");
const std::string QuickPlayRefusal =
    PadToLine("  Did you just trip over a delirium shroom? There's no map to play here!");
const std::string NoMonstersRefusal =
    PadToLine("  So you wanna play without monsters ey? That's easy when the map is missing!");
const std::string MapPageRefusal =
    PadToLine("  Did a cultist gouge your eyes out? There's no map to look at here!");
const std::string DeleteRefusal =
    PadToLine("  Did a zombie just eat your brain? There's nothing to delete here!");
const std::string FinishRefusal = PadToLine("  Finished already? There's no map to mark here!");
const std::string ReadOnlyDeleteNote =
    PadToLine("  This folder is read-only: no map can be deleted from it.");

float LastPage() { return std::floor(Maps.mapCount / EntriesPerPage); }

// A launch on a map cell hands over and the page is drawn again; on an empty
// cell the refusal goes to the message line and the pass goes on.
// A launch that ran long enough goes into the play history.
bool LaunchOrRefuse(bool onMap, void (*launch)(), const std::string& refusal, PlayWay way) {
  if (onMap) {
    const std::string entry = MapEntry(State.selectedIndex);
    const LaunchStart start = NoteLaunchStart();
    launch();
    NoteLaunchEnd(start, entry, way);
    return true;
  }
  ShowMessage(refusal);
  return false;
}

}  // namespace

void PageDown() {
  State.page += 1;
  // The bound is floor, not ceiling: with 80 or 160 maps the empty page
  // after the last full one can be reached.
  if (State.page * EntriesPerPage > Maps.mapCount) State.page = 0;
}

void PageUp() {
  State.page -= 1;
  if (State.page * EntriesPerPage < 0) State.page = LastPage();
}

void RedrawBrowserPage() {
  RedrawPage();
  if (State.find.open) DrawFindLine();
}

PassEnd RunPass() {
  State.selectedIndex = IndexAt(State.page, State.cursorRow, State.cursorColumn);
  State.selectedLength = static_cast<float>(MapEntry(State.selectedIndex).size());
  long polls = 1;
  State.lastKey = PollKey(PollsUntilPassChanges(), polls);

  // While the find line is open it takes every key, Escape and Delete too:
  // none reaches the table below.
  const bool finding = State.find.open;
  if (finding && TakeFindKey(State.lastKey)) return PassEnd::Redraw;

  // The guards and actions of this pass concern the cell the key was pressed
  // on; a moved cursor is looked at by the next pass.
  const std::string key = finding ? std::string() : State.lastKey;
  const bool onMap = State.selectedLength > 0;
  if (key == EscapeKey) return PassEnd::Exit;
  if (key == F1Key) return ShowHelp() == HelpEnd::Exit ? PassEnd::Exit : PassEnd::Redraw;
  if (key == UpKey) State.cursorRow -= 1;
  if (key == DownKey) State.cursorRow += 1;
  if (key == LeftKey) State.cursorColumn -= 1;
  if (key == RightKey) State.cursorColumn += 1;
  if (key == HomeKey) {
    State.cursorColumn = 0;
    State.cursorRow = 0;
    State.page = 0;
    return PassEnd::Redraw;
  }
  if (IsLetterKey(key, 'p') && LaunchOrRefuse(onMap, PlayLaunch, PlayRefusal, PlayWay::Play)) {
    return PassEnd::Redraw;
  }
  if ((key == "\\" || key == "|") &&
      LaunchOrRefuse(onMap, QuickPlay, QuickPlayRefusal, PlayWay::Quick)) {
    return PassEnd::Redraw;
  }
  // No refusal for the editor: on an empty cell "e" does nothing at all.
  if (IsLetterKey(key, 'e') && onMap) {
    EditMap();
    return PassEnd::Redraw;
  }
  if (IsLetterKey(key, 'i') || key == F3Key) {
    if (onMap) {
      ShowMapPage();
      return PassEnd::Redraw;
    }
    ShowMessage(MapPageRefusal);
  }
  if (IsLetterKey(key, 'u')) return PassEnd::Rescan;
  if (IsLetterKey(key, 'z')) WriteMapList();
  if (IsLetterKey(key, 'm') &&
      LaunchOrRefuse(onMap, PlayLaunch, NoMonstersRefusal, PlayWay::NoMonsters)) {
    return PassEnd::Redraw;
  }
  if (key == PageUpKey) {
    PageUp();
    return PassEnd::Redraw;
  }
  if (key == PageDownKey) {
    PageDown();
    return PassEnd::Redraw;
  }
  if (key == "/") OpenFindLine();
  if (IsLetterKey(key, 'f')) {
    if (!onMap) {
      ShowMessage(FinishRefusal);
    } else {
      const std::string& entry = MapEntry(State.selectedIndex);
      ShowMessage(PadToLine(ToggleFinishedMark(entry).substr(0, LineWidth)));
      // The mark goes into the cell's last column at once.
      Locate(CellRow(static_cast<int>(State.cursorRow)),
             CellColumn(static_cast<int>(State.cursorColumn)) + CellWidth - 1);
      SetColor(PlainColours);
      Write(std::string(1, PlayMark(entry, !BeyondCodePageShows())));
      Locate(MessageRow + 1, 1);
    }
  }
  if (IsLetterKey(key, 'o') || IsLetterKey(key, 'n')) {
    GridView view = View;
    if (IsLetterKey(key, 'o')) view.order = NextOrder(view.order);
    if (IsLetterKey(key, 'n')) view.unplayedOnly = !view.unplayedOnly;
    ChangeView(view);
    return PassEnd::Redraw;
  }

  if (State.cursorColumn < 0) {
    State.cursorColumn = LastColumn;
    State.cursorRow -= 1;
  }
  if (State.cursorColumn > LastColumn) {
    State.cursorColumn = 0;
    State.cursorRow += 1;
  }
  if (State.cursorRow < 0) {
    State.cursorRow = LastRow;
    PageUp();
    return PassEnd::Redraw;
  }
  if (State.cursorRow > LastRow) {
    State.cursorRow = 0;
    PageDown();
    return PassEnd::Redraw;
  }

  RestorePreviousCell();
  // Delete comes after the restore, so the cell has its drawn colour back
  // before the prompt blinks over it.
  if (key == DeleteKey) {
    if (onMap && !Maps.readOnly) {
      State.promptTicks = 0;
      return DeleteWithConfirmation() ? PassEnd::Restart : PassEnd::Redraw;
    }
    ShowMessage(onMap ? ReadOnlyDeleteNote : DeleteRefusal);
  }
  HighlightCell();
  State.previousColumn = State.cursorColumn;
  State.previousRow = State.cursorRow;
  // The open find line holds the message line: the timer must not write the
  // hint over it, and the hint comes back in the pass that closes it.
  if (State.find.open) {
    DrawFindLine();
  } else {
    TickMessageLine(static_cast<float>(polls));
    DrawNameLine();
  }
  DrawStatusLine();
  DrawMapPanel(MapEntry(State.selectedIndex), State.selectedSize, SideAreaShows(),
               static_cast<float>(polls));
  return PassEnd::Next;
}

}  // namespace gl
