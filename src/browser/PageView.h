#pragma once

#include <string>
#include <string_view>

#include "browser/PageLayout.h"

namespace gl {

// The text and blanks after it up to the line width: a row written whole.
std::string PadToLine(std::string_view text);

void RedrawPage();
void ShowMessage(std::string_view text);  // exactly 80 characters
// Counts the polls that the pass stood for (more than one after an idle wait).
void TickMessageLine(float polls = 1);
// How many polls the next pass's wait may stand for: up to the pass that
// brings the hint back, and at most a second's worth so that the status line
// takes up a changed size of the selected file.
long PollsUntilPassChanges();
void DrawStatusLine();
// The whole name of a map too long for its cell, while the cursor is on it,
// on the message line right of the hint (where the hint shows).
void DrawNameLine();

// The one map the grid draws in yellow, the editor's new board, in any case;
// the highlight gives it back its colour.
bool IsNewBoard(std::string_view entry);
// What a grid cell shows of a name: the name and blanks up to the cell's
// width, the last column always blank; a longer name is cut and ends in
// the mark "~" (the grid shows an ellipsis there where the terminal can).
std::string CellText(std::string_view name);

}  // namespace gl
