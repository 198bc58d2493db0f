// The frame diff: the terminal bytes that turn the cells as last shown into
// the cells now, for an ANSI terminal with autowrap off.
#pragma once

#include <string>

#include "console/TextScreen.h"

// Where the terminal's cursor stands and the attribute it draws with, as the
// renderer's own bytes left them; 0 and -1 while not known.
struct Pen {
  int row = 0;
  int column = 0;
  int attribute = -1;
};

// Only changed cells (every cell when `full`), in one string for one write.
// Colours go as changes from the pen's attribute and the cursor moves the
// shortest way from where it stands; a full repaint trusts no pen.
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full, Pen& pen);
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full);
