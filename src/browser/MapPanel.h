// The side panel right of the grid on a wide terminal: the map under the
// cursor, its plan, kills and check.
#pragma once

#include <string>

namespace gl {

// The panel for the entry under the cursor ("" on an empty cell). The map
// is read only when the panel `shows` and the entry or its size (measured by
// the status line) changed since it was last drawn; the same map at another
// size, one still being written, at most once a second. `polls` are those
// the pass stood for.
void DrawMapPanel(const std::string& entry, float size, bool shows, float polls = 1);

// The panel left blank while a screen of its own covers the terminal (the
// map page); the next DrawMapPanel draws it again.
void BlankMapPanel();

}  // namespace gl
