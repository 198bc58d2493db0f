// The start of every run and restart: the splash, the wide listing captured
// in "test.zok", and the cut of that listing into 16-byte map entries.
#include "flow/StartUp.h"

#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "console/Stop.h"
#include "console/drive/DirectoryNames.h"
#include "console/drive/FileChannels.h"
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
  RunCommand("echo bla>!bla.bla");
  RunCommand("del !bla.bla");
  // Nothing here picks a display page: the highlight and the delete mark
  // later change attribute bytes straight in the cell buffer, and the
  // renderer shows that same buffer.
  SetColor(SplashColours);
  ClearScreen();
  Locate(12);
  TabTo(30);
  WriteLine("Searching for MAP files...");
  Locate(1);
  RunCommand("dir *.map /w > test.zok");
  ScanListing();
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

void ScanListing() {
  const int channel = FreeChannel();
  OpenFile(channel, "test.zok", FileMode::Binary);
  const long length = FileLength(channel);

  // A listing without a line feed has no fields at all.
  long lineFeed = 0;
  for (long p = 1; p <= length; ++p) {
    if (ReadByteAt(channel, p) == 10) {
      lineFeed = p;
      break;
    }
  }

  // The bound depends on the length alone: it leaves the closing lines of a
  // wide listing unread, however long the first line is.
  for (long k = 0; lineFeed > 0 && 16 * k + 1 <= length - 116; ++k) {
    if (Maps.mapCount >= MapTableLast) break;  // no index left for more maps
    std::string field;
    field.reserve(EntryLength);
    for (long b = 1; b <= EntryLength; ++b) {
      field.push_back(static_cast<char>(ReadByteAt(channel, lineFeed + 16 * k + b)));
    }
    if (field.substr(0, 12).find('~') != std::string::npos) continue;
    Maps.mapCount += 1;
    Maps.entries[static_cast<std::size_t>(Maps.mapCount)] = field;
  }
  CloseFile(channel);
}

}  // namespace gl
