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

// Where the cell in grid column x and grid row y, both from 0, begins on the
// screen.
constexpr int CellRow(int y) { return y + 2; }
constexpr int CellColumn(int x) { return CellWidth * x + 1; }

}  // namespace gl
