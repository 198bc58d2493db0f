#pragma once

#include <string_view>

void RedrawPage();
void ShowMessage(std::string_view text);  // exactly 80 characters
void TickMessageLine();
void DrawStatusLine();

// The one entry the grid draws in yellow; the highlight gives it back its colour.
constexpr std::string_view NewBoardEntry = "NEWBOARD.MAP    ";
