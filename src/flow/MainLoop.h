#pragma once

namespace gl {

// The program entry: start-up, position, then redraws and passes for ever;
// how the passes end is acted on here and nowhere else.
[[noreturn]] void RunProgram();
// Saves the position, so that the restart after it comes back to the same cell.
void Rescan();
// Clears every piece of state and closes every file; the screen stays.
void Restart();
// Saves the position, shows the exit banner and ends the program.
[[noreturn]] void ExitProgram();

}  // namespace gl
