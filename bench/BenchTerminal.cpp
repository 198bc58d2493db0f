// The micro-benchmarks' terminal: no device, no key ever waiting, and a
// present that only keeps the cells it would have sent.
#include <cstdlib>

#include "console/Terminal.h"
#include "console/TextScreen.h"

namespace {
CellBuffer shown{};
}

void OpenTerminal() {}

void PresentScreen() { shown = Screen.cells; }

void InvalidateTerminal() { shown.fill(0); }

std::size_t ReadTerminalInput(char*, std::size_t, int) { return 0; }

void PauseTerminal(int) {}

void SuspendTerminal() {}
void ResumeTerminal() { InvalidateTerminal(); }

void CloseTerminalAndExit(int status) { std::exit(status); }
