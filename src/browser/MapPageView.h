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
// shows it; the shelf keeps the episode files from map to map of one visit.
ShownMap ReadShownMap(const std::string& entry, EpisodeShelf& shelf);

// The whole screen: the 80x25 one, and on a larger terminal every cell of
// it, the plan growing into the room beside the facts' column.
void DrawMapPage(const ShownMap& map, PlanStyle style);
// The page off the larger terminal, before the grid or a launch takes it.
void CloseMapPage();

}  // namespace gl
