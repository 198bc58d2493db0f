// Key waits outside the browser's busy loops: the stop's "Hit any key" and
// the interpreter's "Press any key to continue".
#pragma once

#include <string>

void DiscardKeys();     // drops every key typed so far
std::string WaitKey();  // presents the screen, then blocks until a key arrives
