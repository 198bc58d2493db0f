// The terminal behind the cell buffer. posix/TerminalPosix.cpp drives a real terminal;
// the unit tests link a fake with scripted input and no I/O.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

// Refuses (one-line error, exit status 1) a non-terminal, a terminal smaller
// than 80x25 or one that cannot move the cursor or show 8 colours; otherwise
// takes the terminal: alternate screen, raw input, hidden cursor, no autowrap.
void OpenTerminal();

// Mirrors the cells of Screen that changed since the last present; returns
// whether any bytes went to the terminal.
bool PresentScreen();

// Whether the terminal shows the side area (console/terminal/SideArea.h)
// right of the 80x25: wide enough for it, as of the last present.
bool SideAreaShows();

// The terminal's size in cells as of the last present, where a screen can
// use all of them (console/terminal/WideArea.h); 80x25 where only the
// screen and the side area show.
void ShownTerminalSize(int& columns, int& rows);

// The next present repaints every cell.
void InvalidateTerminal();

// Appends the keys that came to `keys`, which holds the keys not taken yet:
// key texts as in Keys.h, BreakKey for the break and SuspendKey for Ctrl+Z.
// Waits at most timeoutMs (-1: until input) for input; an idle wait also
// ends when the idle wake fires (SetTerminalWake). Returns whether any input
// came.
bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool idle = false);

// Drops the input that waits, without waiting, and the start of a key not
// yet whole; only a break or a suspend among it comes into `keys`. Returns
// whether any input came.
bool DiscardTerminalKeys(std::vector<std::string>& keys);

// What else ends an idle wait: asked at each one for a descriptor of the
// host that becomes readable when it should end (-1: none). The Windows
// console waits on its input alone, as that host gives no such descriptor.
void SetTerminalWake(int (*descriptor)());

// Milliseconds of a steady clock, for how long the input waits lasted.
long long TerminalClockMs();

// Waits for a short while or until input comes, which it leaves to be read;
// returns whether input came (the pause before the stop's key wait).
bool PauseTerminal(int milliseconds);

// Hands the terminal to another program (cursor shown at the writing position,
// line mode and echo back, still the alternate screen) and takes it back
// afterwards (the foreground too, if the program took it; repaint from cells).
void SuspendTerminal();
void ResumeTerminal();

// In place of ResumeTerminal after a program that failed, whose last words
// must stay readable: takes the terminal back but leaves the screen as the
// program left it, and the presents send what the cells gain as plain lines
// under its output, until InvalidateTerminal repaints the page whole.
void ResumeTerminalUnderOutput();

// The program started between the two stopped (Ctrl+Z, SIGSTOP, SIGTTIN):
// as a shell does for its job, the terminal goes back to the user's shell
// and the browser stops too; once it is continued in front, the program
// gets the terminal back as it had it. The caller then continues it.
void StopWithProgram();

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
