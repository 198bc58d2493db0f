// The map list export: every map of the table by its whole name, a short
// one padded as a wide listing shows it, under a dated header; a step inside the pass, not a
// hand-over.
#include <string>

#include "Version.h"
#include "actions/Actions.h"
#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"

namespace gl {

void WriteMapList() {
  State.messageTicks = 0;

  const std::string dashes(46, '-');
  const int channel = FreeChannel();
  OpenFile(channel, "!maplist.txt", FileMode::Output);
  WriteLine(channel, dashes);
  WriteLine(channel, "  This file was generated on " + CurrentDate() + " with");
  WriteLine(channel, "  GRAVELANTERN v" + std::string(VersionText));
  WriteLine(channel, dashes);
  WriteLine(channel);
  Write(channel, "Total number of maps:");
  WriteNumber(channel, Maps.mapCount);
  WriteLine(channel);
  WriteLine(channel);
  const int count = static_cast<int>(Maps.mapCount);
  for (int i = 1; i <= count; ++i)
    WriteLine(channel, ListingField(ShownName(static_cast<float>(i))));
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
