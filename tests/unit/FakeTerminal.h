// The unit tests' terminal: scripted input bytes, no output, and the ends of
// the program turned into exceptions the tests catch.
#pragma once

#include <string>
#include <vector>

#include "console/TextScreen.h"

struct ProgramEnded {
  int status;
};
struct OutOfInput {};  // the script ran dry while the program kept polling

namespace fake {
void Reset();
void QueueBytes(const std::string& bytes);  // arrives as one read
// That many waiting reads find nothing: one per poll that finds no key.
// Reads that do not wait (timeout 0) find nothing here without using one up.
void QueueIdle(int reads);
// Consecutive empty waiting reads after the script is used up before OutOfInput.
extern int idleLimit;
extern CellBuffer shown;  // the cells as of the last present
extern int presents;
extern int invalidations;
extern int suspends;
extern int resumes;
extern int emptyReads;  // waiting reads that found nothing, for poll counting
// Whether a present that changed cells reports bytes sent. Off, every poll
// without a key waits once, so that tests count polls by waiting reads.
extern bool presentsSend;
}  // namespace fake
