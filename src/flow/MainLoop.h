#pragma once

#include "browser/PassEnd.h"

// The program entry: start-up, position, then redraws and passes for ever.
[[noreturn]] void RunProgram();
// Saves the position; the caller then hands PassEnd::Restart to the loop.
PassEnd Rescan();
// Clears every piece of state and closes every file; the screen stays.
void Restart();
[[noreturn]] void ExitProgram();
