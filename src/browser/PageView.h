#pragma once

#include <string>
#include <string_view>

#include "flow/PageLayout.h"

// The text and blanks after it up to the line width: a row written whole.
std::string PadToLine(std::string_view text);

void RedrawPage();
void ShowMessage(std::string_view text);  // exactly 80 characters
void TickMessageLine();
void DrawStatusLine();

// The one entry the grid draws in yellow; the highlight gives it back its colour.
constexpr std::string_view NewBoardEntry = "NEWBOARD.MAP    ";
