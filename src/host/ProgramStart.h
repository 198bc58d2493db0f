// Starts an external program from an argument vector and waits for it.
// host/posix/ProgramStartPosix.cpp hands the terminal over; the unit tests record instead.
#pragma once

#include <string>
#include <vector>

namespace gl {

// Where the program's standard output and error go. A game writes to the
// terminal, where its last words stay when it fails. An emulator's log would
// scribble over the screen the browser repaints afterwards: it is kept in
// memory instead, for the caller to show when the emulator did not run.
enum class ProgramOutput { Terminal, Kept };

// Whether the program ran; when the host would not run the file (its exec
// failed), why: the exec's errno. A program that ran ended with `status`, or
// by the signal `signal` (0 for none); a Terminal program that failed so
// leaves the terminal under its output (ResumeTerminalUnderOutput), for the
// caller to say so before the page comes back. `output` holds the end of
// what a Kept program wrote, `milliseconds` how long it ran.
struct ProgramStartResult {
  bool started = false;
  int error = 0;
  unsigned long status = 0;
  int signal = 0;
  std::string output;
  long long milliseconds = 0;
};

// How much of a Kept program's output is kept: its end.
constexpr std::size_t KeptOutputBytes = 16384;
// How long a Kept program's output is still read once it has ended: what it
// wrote before its end waits in the pipe already, and a program it left
// running that keeps writing there must not hold the browser.
constexpr long long KeptDrainMs = 200;

// `path` is the program found, `arguments` the vector with the program name
// first. A file that the host would not run is reported back, for the caller
// to answer. A failure of the host itself (no memory, no new process) stops
// the program here.
[[nodiscard]] ProgramStartResult StartProgram(const std::string& path,
                                              const std::vector<std::string>& arguments,
                                              ProgramOutput output = ProgramOutput::Terminal);

}  // namespace gl
