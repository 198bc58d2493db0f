// The browser's screen: header, the 5 x 16 grid of one page, the status line
// rewritten in every pass and the message line with its pass-counted timer.
#include "browser/PageView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Version.h"
#include "browser/BrowserState.h"
#include "browser/FindLine.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "console/AsciiText.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr float MessageTime = 800;
constexpr long StatusLinePolls = 250;  // a second
constexpr float BytesPerKilobyte = 1024;
constexpr std::string_view Hint = "  Press [F1] for help";
constexpr std::string_view SizeUnit = "KB    ";
constexpr char CutMark = '~';

}  // namespace

std::string PadToLine(std::string_view text) {
  std::string line(text);
  if (line.size() < LineWidth) line.append(LineWidth - line.size(), ' ');
  return line;
}

bool IsNewBoard(std::string_view entry) { return UpperCase(entry) == "NEWBOARD.MAP"; }

std::string CellText(std::string_view name) {
  constexpr std::size_t Room = CellWidth - 1;  // the last column parts it from the next cell
  std::string text(name.substr(0, name.size() > Room ? Room - 1 : Room));
  if (name.size() > Room) text += CutMark;
  text.resize(CellWidth, ' ');
  return text;
}

void RedrawPage() {
  State.ownIniName.clear();
  SetColor(PlainColours);
  ClearScreen();
  SetColor(HeaderColours);
  WriteLine(PadToLine("  GRAVELANTERN v" + std::string(VersionText) +
                      " - map browser and launcher for Blood"));

  // Cells of one width written back to back fill five a row: the fit rule
  // of the text layer does the line breaks.
  SetColor(PlainColours);
  const float first = State.page * EntriesPerPage;
  for (int k = 1; k <= EntriesPerPage; ++k) {
    const std::string& name = ShownName(first + static_cast<float>(k));
    if (name.empty()) continue;
    if (IsNewBoard(name)) {
      SetColor(NewBoardColours);
      Write(CellText(name));
      SetColor(PlainColours);
    } else {
      Write(CellText(name));
    }
  }
  WriteLine();

  SetColor(BarColours);
  Locate(StatusRow, 1);
  WriteLine(std::string(2 * LineWidth, ' '));
  // A page turned by the find line shows the line, not the hint.
  if (State.find.open) {
    DrawFindLine();
    return;
  }
  Locate(MessageRow, 1);
  SetColor(HintColours);
  WriteLine(Hint);
  SetColor(PlainColours);
}

void ShowMessage(std::string_view text) {
  // Row alone: every caller stands in column 1 here.
  Locate(MessageRow);
  SetColor(MessageColours);
  Write(text);
  State.messageTicks = 0;
  SetColor(PlainColours);
  WriteLine();
}

void EndMessageTime() { State.messageTicks = MessageTime + 1; }

long PollsUntilPassChanges() {
  // Only the pass whose count first passes the message time changes row 19.
  if (State.messageTicks > MessageTime) return StatusLinePolls;
  const auto due = static_cast<long>(MessageTime + 1 - State.messageTicks);
  return std::clamp(due, 1L, StatusLinePolls);
}

void TickMessageLine(float polls) {
  State.messageTicks += polls;
  // The count is never set back, so the hint is rewritten in every pass
  // until the next message.
  if (State.messageTicks > MessageTime) {
    Locate(MessageRow, 1);
    SetColor(HintColours);
    WriteLine(PadToLine(Hint));
  }
}

void DrawStatusLine() {
  Locate(StatusRow, 1);
  // Measured anew in every pass: a file that vanished stops the program
  // through the channel layer's "File not found".
  if (State.selectedLength > 0) {
    const int channel = FreeChannel();
    OpenMapFile(channel, MapEntry(State.selectedIndex));
    State.selectedSize = static_cast<float>(FileLength(channel));
    CloseFile(channel);
  } else {
    State.selectedSize = 0;
  }

  SetColor(PageNumberColours);
  Write("  Page:");
  WriteNumber(State.page + 1);
  Write("/");
  WriteNumber(std::floor(Maps.mapCount / EntriesPerPage) + 1);
  NextZone();

  SetColor(MapCountColours);
  Write("Maps found:");
  WriteNumber(Maps.mapCount);
  NextZone();

  // Row 18 is never cleared: after a four-digit size the "B" of its unit
  // stays visible behind "Size: ------".
  SetColor(SizeColours);
  if (State.selectedLength > 0) {
    Write("Size:");
    WriteNumber(std::floor(State.selectedSize / BytesPerKilobyte) + 1);
    // From eight digits on the figure takes its exponent form, up to 14
    // columns; the unit's blanks are cut at column 80 so that the text
    // layer never breaks the unit onto the message row.
    const auto room = static_cast<std::size_t>(PendingColumn - Screen.column);
    WriteLine(std::string_view(SizeUnit).substr(0, room));
  } else {
    WriteLine("Size: ------");
  }
}

}  // namespace gl
