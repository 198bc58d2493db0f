// The cursor bar: attribute bytes written straight over a grid cell's 16
// screen cells, the characters left alone.
#include "browser/Highlight.h"

#include <cmath>

#include "browser/BrowserState.h"
#include "browser/PageView.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr int DrawnColour = 7;
constexpr int NewBoardColour = 14;
constexpr int MapBar = 32;     // black on green
constexpr int EmptyBar = 215;  // blink bit over blanks: a steady magenta bar

void PaintCell(float column, float row, int attribute) {
  // A position read from the file may hold fractions; the bar covers the
  // whole cell they fall nearest to.
  const int x = static_cast<int>(std::nearbyint(column));
  const int y = static_cast<int>(std::nearbyint(row));
  for (int c = 0; c < CellWidth; ++c) SetAttribute(CellRow(y), CellColumn(x) + c, attribute);
}

}  // namespace

// Both choices go by the index taken at the start of the pass, before the
// key moved the cursor: a moved bar shows the old cell's kind for one pass.
void RestorePreviousCell() {
  if (State.lastKey.empty()) return;
  const bool newBoard = IsNewBoard(MapEntry(State.selectedIndex));
  PaintCell(State.previousColumn, State.previousRow, newBoard ? NewBoardColour : DrawnColour);
}

void HighlightCell() {
  // The count alone decides: an index at or below 0, which an edited
  // position file can give, is not above it and gets the map bar.
  const bool onMap = State.selectedIndex <= Maps.mapCount;
  PaintCell(State.cursorColumn, State.cursorRow, onMap ? MapBar : EmptyBar);
}

}  // namespace gl
