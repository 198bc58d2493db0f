// The unit tests' terminal: scripted input bytes, no output, and the ends of
// the program turned into exceptions the tests catch.
#pragma once

#include <string>
#include <vector>

#include "console/terminal/TextScreen.h"

namespace gl {

struct ProgramEnded {
  int status;
};
struct OutOfInput {};  // the script ran dry while the program kept polling

namespace fake {
void Reset();
void QueueBytes(const std::string& bytes);  // arrives as one read
// Arrives as one read of a wait: typed once the program waits for a key, so
// a look without waiting (a discard of the keys typed so far) misses it.
void QueueTyped(const std::string& bytes);
// The time of that many polls (4 ms each) passes without input. A waiting
// read uses up as much of it as its timeout covers; bytes queued after it
// come within the same read when the timeout reaches past it. Reads that do
// not wait (timeout 0) find nothing here and take no time.
void QueueIdle(int polls);
// The next waiting read ends at once without input, as a resize or a change
// of the directory's files ends a wait.
void QueueWake();
// Waiting reads after the script is used up before OutOfInput. Each of them
// wakes at once without input, so that a pass there stands for one poll.
extern int idleLimit;
// Whether the terminal is wide enough for the side area; off at a reset.
extern bool sideArea;
// The terminal's size for a screen that uses all of it; 80x25 by default.
extern int columns, rows;
extern long long clockMs;  // advanced by the waits alone
extern CellBuffer shown;   // the cells as of the last present
extern int presents;
extern int invalidations;
extern int suspends;
extern int resumes;
extern int emptyReads;             // polls that the waits stood for without input
extern int waits;                  // waiting reads, whatever they found
extern int programStops;           // suspends of the whole program (Ctrl+Z)
extern std::string printBackLine;  // what the end prints back in place of the screen
// Whether a present that changed cells reports bytes sent. Off, every poll
// without a key waits once, so that tests count polls by waiting reads.
extern bool presentsSend;
}  // namespace fake

}  // namespace gl
