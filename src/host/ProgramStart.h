// Starts an external program from an argument vector and waits for it.
// ProgramStartReal.cpp hands the terminal over; the unit tests record instead.
#pragma once

#include <string>
#include <vector>

// Where the program's standard output and error go. An emulator's log would
// scribble over the screen the browser repaints afterwards, so it goes nowhere.
enum class ProgramOutput { Terminal, Discarded };

// `path` is the program found, `arguments` the vector with the program name
// first. False when the host would not run the file (its exec failed): the
// caller answers that as its DOS counterpart would. A failure of the host
// itself (no memory, no new process) stops the program here.
[[nodiscard]] bool StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output = ProgramOutput::Terminal);
