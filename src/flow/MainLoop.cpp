// The spine of a run: start-up, position, then full redraws alternating with
// passes; a rescan or a confirmed delete starts it all over from scratch.
#include "flow/MainLoop.h"

#include <string>

#include "Version.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "browser/Position.h"
#include "console/Stop.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"
#include "flow/Pass.h"
#include "flow/StartUp.h"

namespace gl {

void RunProgram() {
  // Once a run: the history outlives the restarts, as the view does.
  std::string historyMessage = LoadPlayHistory();
  for (;;) {
    StartUp();
    ArrangeTable();
    LoadPosition();
    PassEnd end = PassEnd::Redraw;
    bool first = true;
    while (end == PassEnd::Redraw) {
      RedrawBrowserPage();
      if (!historyMessage.empty()) {
        ShowMessage(PadToLine(historyMessage));
        historyMessage.clear();
      } else if (first && Maps.readOnly) {
        ShowMessage(
            PadToLine("  This folder is read-only: its maps are listed, nothing is written here."));
      }
      first = false;
      do {
        end = RunPass();
      } while (end == PassEnd::Next);
    }
    if (end == PassEnd::Exit) ExitProgram();
    if (end == PassEnd::Rescan) Rescan();
    Restart();
  }
}

void Rescan() { SavePosition(); }

void Restart() {
  // The screen, its colours and the writing position carry over: the next
  // start-up clears in whatever colours the last pass left.
  State = BrowserState{};
  Maps = MapTable{};
  CloseAllFiles();
}

void ExitProgram() {
  SavePosition();
  SetColor(PlainColours);
  ClearScreen();
  SetColor(BannerNameColours);
  WriteLine();
  Write("  GRAVELANTERN v" + std::string(VersionText));
  SetColor(BannerColours);
  Write(" - Let's make things");
  SetColor(BannerBloodColours);
  WriteLine(" bloodier");
  SetColor(BannerColours);
  // 80 characters and a line end leave the cursor on row 4 for the prompt.
  WriteLine(std::string(LineWidth, '_'));
  SetColor(PlainColours);
  EndProgram();
}

}  // namespace gl
