// The start of every run and restart: the listing the built-in dir writes,
// cut into the map table that the whole run then reads.
#pragma once

namespace gl {

// Splash, listing into "test.zok", scan; ends the program when no maps exist.
void StartUp();
// Cuts "test.zok" into the MapTable.
void ScanListing();

}  // namespace gl
