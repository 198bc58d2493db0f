// The browser's screen: header, the 5 x 16 grid of one page, the status line
// rewritten in every pass and the message line with its pass-counted timer.
#include "browser/PageView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Version.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "console/AsciiText.h"
#include "console/FileText.h"
#include "console/NumberText.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr long StatusLinePolls = 250;  // a second
constexpr float BytesPerKilobyte = 1024;
constexpr std::string_view Hint = "  Press [F1] for help";
constexpr std::string_view SizeUnit = "KB    ";
constexpr int SizeColumn = 57;
constexpr char CutMark = '~';
constexpr char32_t CutGlyph = U'\u2026';         // the ellipsis, where the terminal shows it
constexpr std::size_t CellRoom = CellWidth - 1;  // the last column parts a cell from the next

// What `room` cells show of a name: its characters (a host name is UTF-8),
// each as its code page 437 byte or as "?" with a glyph beyond the code
// page; a longer name cut to one less and the mark. The glyphs are set once
// the bytes are written, from `column` of `row` on, where they show.
struct CellsOfName {
  std::string bytes;
  std::vector<char32_t> glyphs;  // 0 where the byte shows
  bool cut = false;
};

CellsOfName Shown(std::string_view name, std::size_t room) {
  const std::u32string characters = FileTextCharacters(name);
  CellsOfName shown;
  shown.cut = characters.size() > room;
  const std::size_t kept = shown.cut ? room - 1 : characters.size();
  for (std::size_t i = 0; i < kept; ++i) {
    const CellCharacter cell = CellFor(characters[i]);
    shown.bytes += cell.byte;
    shown.glyphs.push_back(cell.glyph);
  }
  if (shown.cut) {
    shown.bytes += CutMark;
    shown.glyphs.push_back(CutGlyph);
  }
  return shown;
}

void SetGlyphs(const CellsOfName& shown, int row, int column) {
  if (!BeyondCodePageShows()) return;
  for (std::size_t i = 0; i < shown.glyphs.size(); ++i) {
    if (shown.glyphs[i] != 0) SetGlyph(row, column + static_cast<int>(i), shown.glyphs[i]);
  }
}

bool IsCut(std::string_view name) { return FileTextCharacters(name).size() > CellRoom; }

bool nameShown = false;  // the message line shows a whole name right of the hint

}  // namespace

std::string PadToLine(std::string_view text) {
  std::string line(text);
  if (line.size() < LineWidth) line.append(LineWidth - line.size(), ' ');
  return line;
}

bool IsNewBoard(std::string_view entry) { return UpperCase(entry) == "NEWBOARD.MAP"; }

std::string CellText(std::string_view name) {
  std::string text = Shown(name, CellRoom).bytes;
  text.resize(CellWidth, ' ');
  return text;
}

void RedrawPage() {
  State.ownIniName.clear();
  nameShown = false;
  SetColor(PlainColours);
  ClearScreen();
  SetColor(HeaderColours);
  WriteLine(PadToLine("  GRAVELANTERN v" + std::string(VersionText) +
                      " - map browser and launcher for Blood"));

  // Cells of one width written back to back fill five a row: the fit rule
  // of the text layer does the line breaks.
  SetColor(PlainColours);
  const float first = State.page * EntriesPerPage;
  const bool plainMarks = !BeyondCodePageShows();
  for (int k = 1; k <= EntriesPerPage; ++k) {
    const float index = first + static_cast<float>(k);
    const std::string& name = ShownName(index);
    if (name.empty()) continue;
    // The cell's last column, blank after every name, carries the play mark.
    std::string cell = CellText(name);
    cell.back() = PlayMark(MapEntry(index), plainMarks);
    if (IsNewBoard(name)) {
      SetColor(NewBoardColours);
      Write(cell);
      SetColor(PlainColours);
    } else {
      Write(cell);
    }
    SetGlyphs(Shown(name, CellRoom), CellRow((k - 1) / GridColumns),
              CellColumn((k - 1) % GridColumns));
  }
  WriteLine();

  SetColor(BarColours);
  Locate(StatusRow, 1);
  WriteLine(std::string(2 * LineWidth, ' '));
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

void DrawNameLine() {
  // Only over the hint: a message, the find line or a question keeps its row.
  if (RowText(MessageRow).compare(0, Hint.size(), Hint) != 0 ||
      AttributeAt(MessageRow, 1) != AttributeFor(HintColours.foreground, HintColours.background)) {
    return;
  }
  const std::string& name = ShownName(State.selectedIndex);
  if (!IsCut(name) && !nameShown) return;
  constexpr std::size_t Gap = 3;
  const std::size_t room = LineWidth - Hint.size() - Gap;
  Locate(MessageRow, static_cast<int>(Hint.size()) + 1);
  // The blanks as the timer's hint writes them.
  SetColor(HintColours);
  nameShown = IsCut(name);
  if (!nameShown) {
    Write(std::string(LineWidth - Hint.size(), ' '));
  } else {
    Write(std::string(Gap, ' '));
    SetColor(WholeNameColours);
    const CellsOfName shown = Shown(name, room);
    std::string bytes = shown.bytes;
    bytes.resize(room, ' ');
    Write(bytes);
    SetGlyphs(shown, MessageRow, static_cast<int>(LineWidth - room) + 1);
  }
  SetColor(PlainColours);
  WriteLine();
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
  if (Maps.notShown > 0) {
    // Past the table's limit: how many maps the grid holds, and how many
    // more the folder has.
    Write("Maps: " + DataForm(Maps.mapCount) + ", " + DataForm(Maps.notShown) + " hidden");
  } else if (View == GridView{}) {
    Write("Maps found:");
    WriteNumber(Maps.mapCount);
  } else {
    // Another order or the filter says so here, in a shorter count that
    // leaves room for its words before the size.
    Write(View.unplayedOnly ? "Unplayed:" : "Maps:");
    WriteNumber(Maps.mapCount);
    Write(std::string(OrderWords(View.order)));
    // The words end before the size's zone, which must not move.
    TabTo(SizeColumn - 1);
  }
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
