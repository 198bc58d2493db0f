// What the map page and the side panel share: the plan placed into a box of
// cells, and the fact rows laid out in a column, each drawn through the
// view's own way of putting text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "browser/PageColours.h"
#include "maps/MapPlan.h"
#include "maps/MapSummary.h"

namespace gl {

// The entry without its padding.
std::string EntryName(const std::string& entry);
// The host file a map entry stands for; a name the 8.3 rule does not take is
// looked up as it is.
std::string HostNameOfEntry(const std::string& entry);

// Braille where the terminal shows glyphs beyond code page 437, else plain.
PlanStyle ShownPlanStyle();

// Calls put(row, column, cell) for every cell of the plan that shows, in a
// box of `rows` x `columns` cells, from 0, centred along the side it does not
// fill; returns false when there is nothing to draw.
template <typename Put>
bool PlacePlan(const MapReading& reading, int columns, int rows, PlanStyle style, Put put) {
  const MapPlan plan = DrawPlan(reading, columns, rows, style);
  const int top = (rows - plan.usedRows) / 2;
  const int left = (columns - plan.usedColumns) / 2;
  for (int row = 0; row < plan.usedRows; ++row) {
    for (int column = 0; column < plan.usedColumns; ++column) {
      const PlanCell& cell = plan.cells[std::size_t(row) * plan.columns + column];
      if (PlanCellShows(cell)) put(top + row, left + column, cell);
    }
  }
  return plan.usedRows > 0;
}

// Where fact rows go: a label column, then the values, within rows
// top..bottom and columns left..right.
struct FactColumn {
  int top = 1, bottom = 25;
  int left = 1, right = 80;
  int labelWidth = 9;
  bool gaps = true;  // a blank row after a group's parts and after the episodes
};

// Puts a text at a row and column in the colours; the view cuts it at its
// right edge.
using PutText = void (*)(int row, int column, Colours colours, std::string_view text);

// The rows laid out in the column: each value wrapped at blanks onto the rows
// below, the parts of a group indented with their values right-aligned, and
// the check's rows kept at the bottom when rows run short (rows that do not
// fit above it are left out).
void LayFactRows(const std::vector<FactRow>& rows, const FactColumn& column, PutText put);

// The text cut into lines of at most `width` characters at blanks; a word
// longer than that is cut where the line ends.
std::vector<std::string> WrapText(std::string_view text, std::size_t width);

}  // namespace gl
