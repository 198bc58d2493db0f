// A map drawn from above into a box of text cells, as the editor shows it:
// each room filled with a colour for its floor's height, the outline bright,
// a wall between two rooms only where a height changes across it, and the
// player start as a mark that points where it faces. In braille cells of
// 2x4 square dots, or one plain mark a cell that is twice as tall as wide.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "maps/MapReader.h"

namespace gl {

enum class PlanStyle { Braille, Ascii };

// What a cell shows, for its colour; a solid wall wins over one between
// rooms in the same cell, the player start over both.
enum class PlanMark : unsigned char {
  Empty,
  Between,  // a wall between two rooms whose floors or ceilings differ
  Solid,    // the outline: a wall with no room behind it
  Start,
};

// The floors from the lowest to the highest, as DOS background colours:
// blue, magenta, red. Backgrounds are the eight standard colours on every
// terminal, so 8- and 16-colour ones show the same ramp.
constexpr std::array<std::uint8_t, 3> PlanFloorColours = {1, 5, 4};
constexpr int PlanFloorLevels = static_cast<int>(PlanFloorColours.size());

struct PlanCell {
  char32_t glyph = U' ';
  PlanMark mark = PlanMark::Empty;
  // 0: no room here, or a room open to the sky; else 1 (the lowest floors)
  // to PlanFloorLevels (the highest): of the room at the cell's centre, or
  // where no room is there, of one that reaches into the cell.
  unsigned char floor = 0;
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

// The rooms are filled from `reading.sectors` and `reading.walls`, the
// lines drawn from `reading.segments`; a wall whose rooms are not known
// (a damaged map) is drawn as one between rooms of different heights. The
// floors are ranked by height: with up to PlanFloorLevels heights each has
// a colour of its own, the lowest and the highest at the ramp's ends; with
// more, each colour takes an equal share of them in order. The player start
// is left out when `reading.hasStart` is false. Columns and rows below 1
// give an empty plan.
//
// Plain cells show the direction of the lines through them: "-", "|", "/"
// or "\" for the one that takes most of the cell (a solid wall counting
// twice), "+" or "X" where two crossing ones take it alike. The start is
// ">", "v", "<" or "^" in plain cells, a triangle in braille ones.
MapPlan DrawPlan(const MapReading& reading, int columns, int rows, PlanStyle style);

// The DOS attribute (foreground, background 0 to 7 << 4) a cell is drawn
// in: walls and the start in front of the room's colour, bright white for
// the outline, light grey between rooms, yellow for the start; light grey
// on black outside the rooms.
std::uint8_t PlanAttribute(const PlanCell& cell);

// Whether a cell shows anything: a mark or a room's colour.
inline bool PlanCellShows(const PlanCell& cell) {
  return cell.mark != PlanMark::Empty || cell.floor != 0;
}

// The character byte a cell's glyph leaves in the cell buffer: an ASCII
// glyph itself, the start's triangle its plain arrow, a braille cell a full
// block. A glyph beyond ASCII goes beside it (SetGlyph) and shows where the
// screen draws such glyphs; elsewhere, and in the print-back, the byte does.
std::uint8_t PlanCodePageByte(char32_t glyph);

// The cell's glyph appended in UTF-8.
void AppendGlyph(std::string& out, char32_t glyph);

// The used rows of the plan as text without colours (the walls and the
// start; the rooms' colours need a terminal), each without its trailing
// blanks and ended by a line feed.
std::string PlanText(const MapPlan& plan);

// The same in colour: SGR codes of the cells' attributes, the colours reset
// at every line end; blanks that show a room's colour are kept.
std::string PlanColourText(const MapPlan& plan);

}  // namespace gl
