// The keyboard: the busy loops' poll, and the key waits outside them (the
// stop's "Hit any key" and the interpreter's "Press any key to continue").
#pragma once

#include <string>

// Returns the next waiting key ("" when none, one character, or NUL + scan
// code for an extended key). Never blocks beyond the short idle pacing.
std::string PollKey();

// The type-ahead goes, and with it what the terminal holds already: a key
// typed before the stop's message came must not answer it.
void DiscardKeys();
std::string WaitKey();  // presents the screen, then blocks until a key arrives
