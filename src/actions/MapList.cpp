// The map list export: every map of the table by its whole name, a short
// one padded as a wide listing shows it, under a dated header; a step inside the pass, not a
// hand-over.
#include <string>

#include "Version.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "browser/PageView.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"

namespace gl {

void WriteMapList() {
  if (Maps.readOnly) {
    ShowMessage(
        PadToLine("  This folder is read-only: the map list !MAPLIST.TXT cannot be written."));
    return;
  }
  State.messageTicks = 0;

  const std::string dashes(46, '-');
  const int channel = FreeChannel();
  OpenFile(channel, "!maplist.txt", FileMode::Output);
  WriteLine(channel, dashes);
  WriteLine(channel, "  This file was generated on " + CurrentDate() + " with");
  WriteLine(channel, "  GRAVELANTERN v" + std::string(VersionText));
  WriteLine(channel, dashes);
  WriteLine(channel);
  // Every map of the listing in its own order, whatever the grid's order
  // or filter shows.
  const MapTable& listed = ListedMaps();
  Write(channel, "Total number of maps:");
  WriteNumber(channel, listed.mapCount);
  WriteLine(channel);
  WriteLine(channel);
  const auto count = static_cast<std::size_t>(listed.mapCount);
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string& dosName = listed.dosNames[i];
    WriteLine(channel, ListingField(dosName.empty() ? listed.entries[i] : dosName));
  }
  CloseFile(channel);

  Locate(MessageRow, 1);
  SetColor(ListNoticeColours);
  Write("  Map directory written to: ");
  SetColor(ListFileColours);
  Write("!MAPLIST.TXT" + std::string(40, ' '));
  WriteLine();
  SetColor(PlainColours);
}

}  // namespace gl
