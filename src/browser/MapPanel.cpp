// The panel's rows in the side area's cells: a header row, the plan, then the
// short set of facts.
#include "browser/MapPanel.h"

#include <string_view>
#include <vector>

#include "browser/GridView.h"
#include "browser/MapCells.h"
#include "browser/PageColours.h"
#include "console/terminal/SideArea.h"
#include "console/terminal/Terminal.h"

namespace gl {

namespace {

// At 25 rows the plan takes 12 and the facts the 10 below it; a taller
// terminal gives the plan its further rows.
constexpr int PlanTop = 3, PlanLeft = 3, FactsRows = 10;
constexpr int PlanColumns = SideColumns - 4;

int PlanRows(int rows) { return rows - PlanTop - FactsRows; }
FactColumn Facts(int rows) {
  return {PlanTop + PlanRows(rows) + 1, rows, 2, SideColumns - 1, 9, false};
}

std::uint8_t Attribute(Colours colours) {
  return AttributeFor(colours.foreground, colours.background);
}

void PutAt(int row, int column, Colours colours, std::string_view text) {
  PutSideText(row, column, Attribute(colours), text);
}

// A map whose size keeps changing (a download) is read again at most once
// in this many polls, a second; the pass that comes at least once a second
// catches up with it.
constexpr float RereadPolls = 250;

// What the panel shows now, so that a pass on the same map draws nothing.
struct PanelShown {
  bool drawn = false;
  std::string entry;
  float size = -1;
  float pollsSince = 0;  // polls since it was drawn
  int rows = 0;          // the terminal's
};
PanelShown panelShown;

bool InPanel(const FactRow& row) {
  return row.id == "format" || row.id == "kills" || row.id == "check";
}

void DrawPanel(const std::string& entry, PlanStyle style, int rows) {
  ClearSideArea(Attribute(MapPageColours), rows);
  rows = Side.rows;
  const std::uint8_t header = Attribute(HeaderColours);
  for (int column = 1; column <= SideColumns; ++column) PutSideCell(1, column, header, ' ');
  if (entry.empty()) {
    PutSideText(1, 3, header, "(no map)");
    return;
  }
  PutSideText(1, 3, header, EntryName(entry));
  // Kept from move to move: a map of a few hundred KB then needs no fresh
  // memory from the system on every one.
  static std::string bytes;
  const MapSummary summary = ReadMapSummary(CurrentFolderSource(), HostNameOfEntry(entry), bytes,
                                            MapSurroundings::LeftOut);
  if (summary.file.read) NoteMapRead(entry, LastFourBytes(bytes));
  PlacePlan(summary.reading, PlanColumns, PlanRows(rows), style,
            [](int row, int column, const PlanCell& cell) {
              PutSideCell(PlanTop + row, PlanLeft + column, PlanAttribute(cell),
                          PlanCodePageByte(cell.glyph), cell.glyph >= 0x80 ? cell.glyph : 0);
            });
  std::vector<FactRow> facts = FactRows(summary);
  std::erase_if(facts, [](const FactRow& row) { return !InPanel(row); });
  LayFactRows(facts, Facts(rows), PutAt);
}

}  // namespace

void DrawMapPanel(const std::string& entry, float size, bool shows, float polls) {
  if (!shows) {
    panelShown = {};
    return;
  }
  int columns = 0, rows = 0;
  ShownTerminalSize(columns, rows);
  panelShown.pollsSince += polls;
  if (panelShown.drawn && panelShown.entry == entry && panelShown.rows == rows) {
    if (panelShown.size == size) return;
    // The same map at another size: still being written, most likely.
    if (panelShown.pollsSince < RereadPolls) return;
  }
  panelShown = {true, entry, size, 0, rows};
  DrawPanel(entry, ShownPlanStyle(), rows);
}

void BlankMapPanel() {
  panelShown = {};
  ClearSideArea(Attribute(MapPageColours));
}

}  // namespace gl
