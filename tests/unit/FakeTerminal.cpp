#include "FakeTerminal.h"

#include <cstring>
#include <deque>

#include "console/StopTestSeam.h"
#include "console/terminal/EndScreen.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Terminal.h"

namespace gl {

namespace fake {
namespace {
struct Chunk {
  std::string bytes;
  int idle = 0;
  bool wake = false;
  bool typed = false;  // only a waiting read finds it
};
std::deque<Chunk> script;
int idleRun = 0;
bool repaintDue = false;
KeyBytes keyBytes;  // the scripted bytes become keys as the real terminal's do
int (*idleWake)() = nullptr;
}  // namespace

int idleLimit = 20000;
bool sideArea = false;
int columns = 80;
int rows = 25;
CellBuffer shown{};
int presents = 0;
int invalidations = 0;
int suspends = 0;
int resumes = 0;
int emptyReads = 0;
int waits = 0;
long long clockMs = 0;
int programStops = 0;
std::string printBackLine;
bool presentsSend = false;

void Reset() {
  script.clear();
  idleRun = 0;
  idleLimit = 20000;
  sideArea = false;
  columns = 80;
  rows = 25;
  shown.fill(0);
  presents = invalidations = suspends = resumes = emptyReads = waits = programStops = 0;
  clockMs = 0;
  printBackLine.clear();
  presentsSend = false;
  repaintDue = false;
  keyBytes = KeyBytes{};
  ResetStop();
}

void QueueBytes(const std::string& bytes) { script.push_back({bytes, 0}); }
void QueueTyped(const std::string& bytes) { script.push_back({bytes, 0, false, true}); }
void QueueIdle(int polls) {
  if (polls > 0) script.push_back({{}, polls});
}
void QueueWake() { script.push_back({{}, 0, true}); }
}  // namespace fake

// The stop shows its screen on this terminal from the first test on.
const bool endScreenInstalled = (InstallEndScreen(), true);

void OpenTerminal() {}

bool PresentScreen() {
  const bool changed = fake::shown != Screen.cells || fake::repaintDue;
  fake::shown = Screen.cells;
  fake::repaintDue = false;
  ++fake::presents;
  return fake::presentsSend && changed;
}

bool SideAreaShows() { return fake::sideArea; }

void ShownTerminalSize(int& columns, int& rows) {
  columns = fake::columns;
  rows = fake::rows;
}

void InvalidateTerminal() {
  ++fake::invalidations;
  fake::repaintDue = true;
}

namespace {

std::size_t ReadScripted(char* buffer, std::size_t size, int timeoutMs) {
  using namespace fake;
  constexpr int PollMs = 4;
  // A look without waiting takes no time, so it uses up no idle time.
  if (timeoutMs != 0) ++waits;
  long budget = timeoutMs < 0 ? -1 : (timeoutMs + PollMs - 1) / PollMs;  // polls; -1: no end
  auto spend = [&](long polls) {
    emptyReads += static_cast<int>(polls);
    clockMs += polls * PollMs;
    if (budget > 0) budget -= polls;
  };
  while (budget != 0 && !script.empty() && script.front().idle > 0) {
    Chunk& front = script.front();
    const long used = budget < 0 ? front.idle : std::min<long>(budget, front.idle);
    front.idle -= static_cast<int>(used);
    if (front.idle == 0) script.pop_front();
    spend(used);
  }
  if (!script.empty() && script.front().wake) {
    if (timeoutMs == 0) return 0;
    script.pop_front();
    return 0;
  }
  if (!script.empty() && script.front().typed && timeoutMs == 0) return 0;
  if (!script.empty() && script.front().idle == 0 && (budget != 0 || timeoutMs == 0)) {
    Chunk& front = script.front();
    std::size_t n = std::min(size, front.bytes.size());
    std::memcpy(buffer, front.bytes.data(), n);
    front.bytes.erase(0, n);
    if (front.bytes.empty()) script.pop_front();
    idleRun = 0;
    return n;
  }
  if (!script.empty() || budget == 0 || timeoutMs == 0) return 0;
  // The script ran dry: the wait wakes at once with nothing, so that every
  // pass from here on stands for one poll.
  if (++idleRun > idleLimit) {
    ResetStop();  // the stop's key wait may be what ran dry
    throw OutOfInput{};
  }
  ++emptyReads;
  return 0;
}

}  // namespace

bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool idle) {
  // Asked as the real terminal asks it, though no descriptor is watched here.
  if (idle && fake::idleWake != nullptr) fake::idleWake();
  return ReadKeysFromBytes(fake::keyBytes, keys, timeoutMs, ReadScripted);
}

bool DiscardTerminalKeys(std::vector<std::string>& keys) {
  return DiscardBytes(fake::keyBytes, keys, ReadScripted);
}

void SetTerminalWake(int (*descriptor)()) { fake::idleWake = descriptor; }

long long TerminalClockMs() { return fake::clockMs; }

bool PauseTerminal(int) { return false; }

void SuspendTerminal() { ++fake::suspends; }
void ResumeTerminal() {
  ++fake::resumes;
  InvalidateTerminal();
}

void NoteChildProgram(int) {}
void SuspendProgram() { ++fake::programStops; }
void PrintBackOnly(std::string_view line) { fake::printBackLine = line; }

void CloseTerminalAndExit(int status) {
  PresentScreen();
  ResetStop();  // the process goes on, and a later stop must run whole
  throw ProgramEnded{status};
}

}  // namespace gl
