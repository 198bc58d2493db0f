// What stays on the terminal after the program: the final screen's rows from
// the first to the last that holds text, as lines of the main screen.
#pragma once

#include <cstddef>
#include <string>

#include "console/terminal/TextScreen.h"

namespace gl {

// Enough for 25 rows of 80 glyphs, each with its own colour code.
constexpr std::size_t PrintBackCapacity = ScreenRows * (ScreenColumns * 20 + 8);

// Each row without its trailing blanks, in its colours, the colours reset and
// a line end after it. Writes into `out` (PrintBackCapacity bytes) without
// allocating, so that a signal handler may call it; returns the length.
std::size_t FormatPrintBack(const CellBuffer& cells, char* out);

std::string PrintBackText(const CellBuffer& cells);

}  // namespace gl
