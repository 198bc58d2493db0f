#pragma once

namespace gl {

// The map page of the map under the cursor, until a key takes the player
// back to the grid (the caller redraws it) or a launch has run.
void ShowMapPage();

}  // namespace gl
