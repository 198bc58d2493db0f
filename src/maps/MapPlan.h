// A map's walls drawn from above into a box of text cells: braille cells of
// 2x4 square dots, or one plain mark a cell that is twice as tall as wide.
#pragma once

#include <string>
#include <vector>

#include "maps/MapReader.h"

namespace gl {

enum class PlanStyle { Braille, Ascii };

// What a cell shows, for its colour; a solid wall wins over one between
// rooms in the same cell, the player start over both.
enum class PlanMark : unsigned char { Empty, Between, Solid, Start };

struct PlanCell {
  char32_t glyph = U' ';
  PlanMark mark = PlanMark::Empty;
};

struct MapPlan {
  int columns = 0, rows = 0;  // the box
  // The part of the box the drawing takes, from its top-left corner: the
  // plan is scaled to fill the box along one side.
  int usedColumns = 0, usedRows = 0;
  std::vector<PlanCell> cells;  // rows x columns, row by row
};

// The widest and tallest box drawn; a larger one is cut to it.
constexpr int PlanSideLimit = 1000;

// The player start is left out when `reading.hasStart` is false. Columns
// and rows below 1 give an empty plan.
MapPlan DrawPlan(const MapReading& reading, int columns, int rows, PlanStyle style);

// The cell's glyph appended in UTF-8.
void AppendGlyph(std::string& out, char32_t glyph);

// The used rows of the plan as text, each without its trailing blanks and
// ended by a line feed.
std::string PlanText(const MapPlan& plan);

}  // namespace gl
