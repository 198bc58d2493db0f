// The start of every run and restart: the listing the built-in dir writes
// for the DOS programs, and the map table that the whole run then reads.
#pragma once

namespace gl {

// Splash, listing into "test.zok", the map table from the directory; ends
// the program when no maps exist.
void StartUp();

}  // namespace gl
