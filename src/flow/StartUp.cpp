// The start of every run and restart: the splash, the wide listing captured
// in "test.zok" for the DOS programs, and the map table, listed from the
// directory itself.
#include "flow/StartUp.h"

#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "console/Stop.h"
#include "console/drive/DirectoryNames.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "host/CommandShell.h"

namespace gl {

namespace {

// Only a map's file shows on the screen.
IdleChange TakeIdleChanges() {
  switch (TakeDirectoryChanges()) {
    case DirectoryChange::None: return IdleChange::None;
    case DirectoryChange::OtherFiles: return IdleChange::Unshown;
    case DirectoryChange::MapFiles: return IdleChange::Shown;
  }
  return IdleChange::Shown;
}

}  // namespace

void StartUp() {
  // A change of the directory's files ends the idle waits, so that a map
  // that grows shows its new size at once.
  SetIdleWake(DirectoryChangeNotices, TakeIdleChanges);
  ClearScreen();
  // A folder the player may only read is browsed all the same, with
  // nothing written into it.
  Maps.readOnly = !MayWriteCurrentDirectory();
  if (!Maps.readOnly) {
    RunCommand("echo bla>!bla.bla");
    RunCommand("del !bla.bla");
  }
  // Nothing here picks a display page: the highlight and the delete mark
  // later change attribute bytes straight in the cell buffer, and the
  // renderer shows that same buffer.
  SetColor(SplashColours);
  ClearScreen();
  Locate(12);
  TabTo(30);
  WriteLine("Searching for MAP files...");
  Locate(1);
  // The game and DOSBox see the folder as DOS does, through "test.zok";
  // the browser lists every map file by its whole name, whatever DOS can
  // show of it.
  if (!Maps.readOnly) RunCommand("dir *.map /w > test.zok");
  EnterMaps(ListMapFiles());
  if (Maps.mapCount < 1) {
    SetColor(PlainColours);
    ClearScreen();
    WriteLine();
    WriteLine("  Error: No maps in folder!");
    // A player who started the program in the wrong folder sees which one.
    WriteLine("  Searched in " + HostCurrentDirectory());
    EndProgram(FailureStatus);
  }
}

}  // namespace gl
