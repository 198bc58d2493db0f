// Starts an external program from an argument vector and waits for it.
// host/posix/ProgramStartPosix.cpp hands the terminal over; the unit tests record instead.
#pragma once

#include <string>
#include <vector>

namespace gl {

// Where the program's standard output and error go. An emulator's log would
// scribble over the screen the browser repaints afterwards, so it goes nowhere.
enum class ProgramOutput { Terminal, Discarded };

// Whether the program ran; when the host would not run the file (its exec
// failed), why: the exec's errno.
struct ProgramStartResult {
  bool started = false;
  int error = 0;
};

// `path` is the program found, `arguments` the vector with the program name
// first. A file that the host would not run is reported back, for the caller
// to answer. A failure of the host itself (no memory, no new process) stops
// the program here.
[[nodiscard]] ProgramStartResult StartProgram(const std::string& path,
                                              const std::vector<std::string>& arguments,
                                              ProgramOutput output = ProgramOutput::Terminal);

}  // namespace gl
