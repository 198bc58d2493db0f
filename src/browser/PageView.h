#pragma once

#include <string>
#include <string_view>

#include "flow/BrowserState.h"

// Under the header row the entries, written back to back, fill the grid;
// the status line and the message line follow it.
constexpr int GridColumns = 5;
constexpr int GridRows = 16;
constexpr int EntriesPerPage = GridColumns * GridRows;
constexpr int StatusRow = 18;
constexpr int MessageRow = 19;

// Where the cell in grid column x and grid row y, both from 0, begins on the
// screen: each cell is one entry wide.
constexpr int CellRow(int y) { return y + 2; }
constexpr int CellColumn(int x) { return EntryLength * x + 1; }

// The text and blanks after it up to the line width: a row written whole.
std::string PadToLine(std::string_view text);

void RedrawPage();
void ShowMessage(std::string_view text);  // exactly 80 characters
void TickMessageLine();
void DrawStatusLine();

// The one entry the grid draws in yellow; the highlight gives it back its colour.
constexpr std::string_view NewBoardEntry = "NEWBOARD.MAP    ";
