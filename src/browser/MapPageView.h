// The map page: the plan scaled into a box of cells on the left, one colour
// a cell by what it shows, the facts in a column on the right and the page's
// keys on the bottom row.
#pragma once

#include <string>

#include "maps/MapPlan.h"
#include "maps/MapSummary.h"

namespace gl {

struct ShownMap {
  std::string entry;  // the table's entry, as the grid shows it
  MapSummary summary;
};

// The map of the entry and the files beside it, read once, when the page
// shows it.
ShownMap ReadShownMap(const std::string& entry);

// The whole 80x25 screen.
void DrawMapPage(const ShownMap& map, PlanStyle style);

}  // namespace gl
