#pragma once

namespace gl {

// Splash, listing into "test.zok", scan; ends the program when no maps exist.
void StartUp();
// Cuts "test.zok" into the MapTable.
void ScanListing();

}  // namespace gl
