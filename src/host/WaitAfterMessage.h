// The interpreter's pause after a message it wants the user to read before
// the screen moves on, as DOS's own "Press any key to continue . . .".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// Writes each line, then the prompt, waits for a key and ends the line.
void WaitAfterMessage(std::initializer_list<std::string_view> lines);

// The same after a program ended, under what it left on the screen: the
// keys typed while it ran were meant for it and answer nothing here, and
// after the key the whole page is painted again.
void WaitAfterProgram(const std::vector<std::string>& lines);

// How many of the pauses above were shown in this run: every failure of a
// hand-over to a program (not found, not run, ended on an error) ends in
// one, so a launch that showed one did not play.
long PausesShown();

}  // namespace gl
