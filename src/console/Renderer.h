// The frame diff: the terminal bytes that turn the cells as last shown into
// the cells now, for an ANSI terminal with autowrap off.
#pragma once

#include <string>

#include "console/TextScreen.h"

// Only changed cells (every cell when `full`), in one string for one write.
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full);
