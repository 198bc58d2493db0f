// The micro-benchmarks' terminal: no device, and no key waiting but those a
// benchmark queues. A present works out the bytes as the real one does,
// counts and drops them, so that a timed pass holds the frame diff but no
// system call.
#include "BenchTerminal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal/EndScreen.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {
CellBuffer shown{};
Pen pen;
bool repaint = true;
std::string input;
KeyBytes keyBytes;
std::size_t sent = 0;

// The queued bytes become keys as the real terminal's do.
std::size_t ReadQueued(char* buffer, std::size_t size, int) {
  const std::size_t n = std::min(size, input.size());
  std::memcpy(buffer, input.data(), n);
  input.erase(0, n);
  return n;
}
}  // namespace

// The stop shows its screen on this terminal from the first test on.
const bool endScreenInstalled = (InstallEndScreen(), true);

void QueueBenchInput(std::string_view bytes) { input.append(bytes); }

std::size_t BenchBytesSent() { return sent; }

void OpenTerminal() {}

bool PresentScreen() {
  std::string out = RenderChanges(shown, Screen.cells, repaint, pen);
  benchmark::DoNotOptimize(out.data());
  repaint = false;
  shown = Screen.cells;
  sent += out.size();
  return !out.empty();
}

void InvalidateTerminal() { repaint = true; }

bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool) {
  return ReadKeysFromBytes(keyBytes, keys, timeoutMs, ReadQueued);
}
bool DiscardTerminalKeys(std::vector<std::string>& keys) {
  return DiscardBytes(keyBytes, keys, ReadQueued);
}
void SetTerminalWake(int (*)()) {}

bool SideAreaShows() { return false; }
void ShownTerminalSize(int& columns, int& rows) {
  columns = 80;
  rows = 25;
}

long long TerminalClockMs() { return 0; }

bool PauseTerminal(int) { return false; }

void SuspendTerminal() {}
void ResumeTerminal() { InvalidateTerminal(); }
void NoteChildProgram(int) {}
void SuspendProgram() {}
void PrintBackOnly(std::string_view) {}

void CloseTerminalAndExit(int status) { std::exit(status); }

}  // namespace gl
