// The console's own cell API, for a console that shows VT sequences as text
// (Wine's): the 80x25 written as cells at the window's top-left.
#pragma once

#include <windows.h>

#include <optional>

#include "console/terminal/TextScreen.h"
#include "console/terminal/VtScreen.h"

namespace gl {

// The visible window's size in cells; nullopt when the console cannot tell.
std::optional<TerminalSize> ConsoleWindowSize(HANDLE output);

// Takes the window's top-left cell as the place of row 1, column 1: at the
// start, and again after a resize or a program, which may scroll the window.
void TakeCellOrigin(HANDLE output);

// Every cell of the window blank in the plain attribute.
void WipeConsoleCells(HANDLE output);

// What PresentVtScreen does, through the cell API: the changed cells, the
// wipe after an invalidate, the notice while the window is too small.
// Returns whether anything was written.
bool PresentConsoleCells(HANDLE output, PresentState& state, const CellBuffer& cells,
                         const GlyphBuffer& glyphs);

// The console's cursor at a cell of the 80x25, in the plain attribute, where
// the text of others goes.
void PlaceConsoleCursor(HANDLE output, int row, int column);

}  // namespace gl
