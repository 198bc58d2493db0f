// Where things stand on the browser's page: the grid of entries under the
// header row, then the status line and the message line. The page view draws
// them; the highlight and the actions that write on the page find them here.
#pragma once

#include "browser/BrowserState.h"

namespace gl {

constexpr int GridColumns = 5;
constexpr int CellWidth = 16;
constexpr int GridRows = 16;
constexpr int EntriesPerPage = GridColumns * GridRows;
constexpr int StatusRow = 18;
constexpr int MessageRow = 19;
// Passes a message stays on the message line before the hint comes back.
constexpr float MessageTime = 800;

// The message's time is up at once: the next tick writes the hint.
inline void EndMessageTime() { State.messageTicks = MessageTime + 1; }

// The map table index, from 1, of the cell in grid column `column` and row
// `row` of page `page`, all from 0.
constexpr float IndexAt(float page, float row, float column) {
  return page * EntriesPerPage + 1 + column + GridColumns * row;
}

// The grid's place of a map table index from 1, whole numbers all.
struct CursorPlace {
  float column = 0, row = 0, page = 0;
};
constexpr CursorPlace PlaceOf(float index) {
  const auto place = static_cast<long>(index) - 1;
  const long onPage = place % EntriesPerPage;
  const long row = onPage / GridColumns;  // whole cells and pages: integer division
  const long page = place / EntriesPerPage;
  return {static_cast<float>(onPage % GridColumns), static_cast<float>(row),
          static_cast<float>(page)};
}

// Where the cell in grid column x and grid row y, both from 0, begins on the
// screen.
constexpr int CellRow(int y) { return y + 2; }
constexpr int CellColumn(int x) { return CellWidth * x + 1; }

}  // namespace gl
