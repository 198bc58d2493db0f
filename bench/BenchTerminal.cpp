// The micro-benchmarks' terminal: no device and no key ever waiting. A present
// works out the bytes as the real one does and drops them, so that a timed
// pass holds the frame diff but no system call.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "console/terminal/EndScreen.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {
CellBuffer shown{};
Pen pen;
bool repaint = true;
}  // namespace

// The stop shows its screen on this terminal from the first test on.
const bool endScreenInstalled = (InstallEndScreen(), true);

void OpenTerminal() {}

bool PresentScreen() {
  std::string out = RenderChanges(shown, Screen.cells, repaint, pen);
  benchmark::DoNotOptimize(out.data());
  repaint = false;
  shown = Screen.cells;
  return !out.empty();
}

void InvalidateTerminal() { repaint = true; }

bool ReadTerminalKeys(std::vector<std::string>&, int, bool) { return false; }
bool DiscardTerminalKeys(std::vector<std::string>&) { return false; }
void SetTerminalWake(int (*)()) {}

long long TerminalClockMs() { return 0; }

void PauseTerminal(int) {}

void SuspendTerminal() {}
void ResumeTerminal() { InvalidateTerminal(); }
void NoteChildProgram(int) {}
void SuspendProgram() {}
void PrintBackOnly(std::string_view) {}

void CloseTerminalAndExit(int status) { std::exit(status); }

}  // namespace gl
