#pragma once

#include <string_view>

void RedrawPage();
void ShowMessage(std::string_view text);  // exactly 80 characters
void TickMessageLine();
void DrawStatusLine();
