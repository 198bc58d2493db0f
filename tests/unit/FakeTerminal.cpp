#include "FakeTerminal.h"

#include <cstring>
#include <deque>

#include "console/Stop.h"
#include "console/Terminal.h"

namespace fake {
namespace {
struct Chunk {
  std::string bytes;
  int idle = 0;
};
std::deque<Chunk> script;
int idleRun = 0;
bool repaintDue = false;
}  // namespace

int idleLimit = 20000;
CellBuffer shown{};
int presents = 0;
int invalidations = 0;
int suspends = 0;
int resumes = 0;
int emptyReads = 0;
bool presentsSend = false;

void Reset() {
  script.clear();
  idleRun = 0;
  idleLimit = 20000;
  shown.fill(0);
  presents = invalidations = suspends = resumes = emptyReads = 0;
  presentsSend = false;
  repaintDue = false;
  ResetStop();
}

void QueueBytes(const std::string& bytes) { script.push_back({bytes, 0}); }
void QueueIdle(int reads) {
  if (reads > 0) script.push_back({{}, reads});
}
}  // namespace fake

void OpenTerminal() {}

bool PresentScreen() {
  const bool changed = fake::shown != Screen.cells || fake::repaintDue;
  fake::shown = Screen.cells;
  fake::repaintDue = false;
  ++fake::presents;
  return fake::presentsSend && changed;
}

void InvalidateTerminal() {
  ++fake::invalidations;
  fake::repaintDue = true;
}

std::size_t ReadTerminalInput(char* buffer, std::size_t size, int timeoutMs) {
  using namespace fake;
  // A look without waiting takes no time, so it uses up no idle read.
  const bool waits = timeoutMs != 0;
  if (!script.empty()) {
    Chunk& front = script.front();
    if (front.idle > 0) {
      if (!waits) return 0;
      if (--front.idle == 0) script.pop_front();
      ++emptyReads;
      return 0;
    }
    std::size_t n = std::min(size, front.bytes.size());
    std::memcpy(buffer, front.bytes.data(), n);
    front.bytes.erase(0, n);
    if (front.bytes.empty()) script.pop_front();
    idleRun = 0;
    return n;
  }
  if (!waits) return 0;
  ++emptyReads;
  if (++idleRun > idleLimit) {
    ResetStop();  // the stop's key wait may be what ran dry
    throw OutOfInput{};
  }
  return 0;
}

void PauseTerminal(int) {}

void SuspendTerminal() { ++fake::suspends; }
void ResumeTerminal() {
  ++fake::resumes;
  InvalidateTerminal();
}

void CloseTerminalAndExit(int status) {
  PresentScreen();
  ResetStop();  // the process goes on, and a later stop must run whole
  throw ProgramEnded{status};
}
