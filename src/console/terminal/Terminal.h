// The terminal behind the cell buffer. posix/TerminalPosix.cpp drives a real terminal;
// the unit tests link a fake with scripted input and no I/O.
#pragma once

#include <cstddef>
#include <string_view>

namespace gl {

// Refuses (one-line error, exit status 1) a non-terminal, a terminal smaller
// than 80x25 or one that cannot move the cursor or show 8 colours; otherwise
// takes the terminal: alternate screen, raw input, hidden cursor, no autowrap.
void OpenTerminal();

// Mirrors the cells of Screen that changed since the last present; returns
// whether any bytes went to the terminal.
bool PresentScreen();

// The next present repaints every cell.
void InvalidateTerminal();

// Reads up to `size` input bytes, waiting at most timeoutMs (-1: until input)
// or until `wakeFd` (-1: none) can be read. Returns the number read, 0 when
// nothing came in time or the wait woke for wakeFd.
std::size_t ReadTerminalInput(char* buffer, std::size_t size, int timeoutMs, int wakeFd = -1);

// Milliseconds of a steady clock, for how long the input waits lasted.
long long TerminalClockMs();

// Sleeps for a short while (the pause before the stop's key wait).
void PauseTerminal(int milliseconds);

// Hands the terminal to another program (cursor shown at the writing position,
// line mode and echo back, still the alternate screen) and takes it back
// afterwards (the foreground too, if the program took it; repaint from cells).
void SuspendTerminal();
void ResumeTerminal();

// The program started between the two, whom an end signal is passed on to;
// 0 when it has ended. Only the real program start calls it.
void NoteChildProgram(int pid);

// Gives the terminal back and stops the process, as Ctrl+Z does elsewhere;
// returns once the process is continued and has the terminal again.
void SuspendProgram();

// What the end prints back to the main screen: this line alone in place of
// the final screen's rows (the break's "*Break*").
void PrintBackOnly(std::string_view line);

// Restores the terminal, prints back the final screen, and ends the process
// with the status.
[[noreturn]] void CloseTerminalAndExit(int status);

}  // namespace gl
