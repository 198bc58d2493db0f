// The stop's screen: its reason written over the page as it stands, so the
// user sees where the failure came, then the files closed and a key awaited.
#pragma once

namespace gl {

// Gives the stop this screen and the terminal's own end. The program calls it
// before it opens the terminal; the stand-in terminals at their start.
void InstallEndScreen();

}  // namespace gl
