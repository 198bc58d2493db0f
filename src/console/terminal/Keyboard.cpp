// The type-ahead buffer: the terminal's keys wait here until the program
// takes them. Ctrl+C is the break and Ctrl+Z the suspend; neither becomes a key.
#include "console/terminal/Keyboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "console/Stop.h"
#include "console/terminal/Keys.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

std::vector<std::string> waiting;  // keys read, not yet taken
IdleChange (*takeChanges)() = nullptr;
bool keysRead = false;    // a poll or a key wait has run
bool breakIsKey = false;  // the stop's key wait: the program ends there anyway

[[noreturn]] void Break() {
  waiting.clear();
  Write("*Break*");
  PrintBackOnly("*Break*");
  EndProgram();
}

// The break and the suspend act as soon as they are read, whatever keys wait
// before them. Returns `came`.
bool ActOnArrivals(bool came) {
  if (!breakIsKey && std::find(waiting.begin(), waiting.end(), BreakKey) != waiting.end()) {
    Break();
  }
  const auto end = std::remove(waiting.begin(), waiting.end(), SuspendKey);
  if (end != waiting.end()) {
    waiting.erase(end, waiting.end());
    SuspendProgram();
  }
  return came;
}

// Returns whether any input came.
bool ReadKeys(int timeoutMs, bool idle = false) {
  return ActOnArrivals(ReadTerminalKeys(waiting, timeoutMs, idle));
}

// The first key waiting, or "" when none does.
std::string TakeKey() {
  if (waiting.empty()) return "";
  std::string key = std::move(waiting.front());
  waiting.erase(waiting.begin());
  return key;
}

// A directory being written to (a growing log) sends notices by the
// thousand a second. After some were taken, the next are left to gather for
// this long, which the kernel merges meanwhile, and only those that may show
// end the wait: so such a directory costs a few wake-ups a second, and a map
// that grows still shows its new size within this time.
constexpr long long NoticeGapMs = 50;
bool noticesTaken = false;
long long noticesTakenAt = 0;

IdleChange TakeChanges() { return takeChanges != nullptr ? takeChanges() : IdleChange::None; }

// Waits for input until `end` (-1: no end), or until a change of the
// directory may show on the screen.
void WaitForKeyOrChange(long long end) {
  for (;;) {
    const long long now = TerminalClockMs();
    if (end >= 0 && now >= end) {
      TakeChanges();
      return;
    }
    const int left = end >= 0 ? static_cast<int>(end - now) : -1;
    if (noticesTaken && now < noticesTakenAt + NoticeGapMs) {
      const long long gapEnd = noticesTakenAt + NoticeGapMs;
      const int gap = static_cast<int>(gapEnd - now);
      if (ReadKeys(left < 0 ? gap : std::min(gap, left))) return;
      if (TerminalClockMs() < std::min(gapEnd, end < 0 ? gapEnd : end)) return;  // woken
      continue;
    }
    if (ReadKeys(left, true)) return;
    const IdleChange change = TakeChanges();
    if (change == IdleChange::None) return;  // the wait's end, or a wake without notices
    noticesTaken = true;
    noticesTakenAt = TerminalClockMs();
    if (change == IdleChange::Shown) return;
  }
}

}  // namespace

void SetIdleWake(int (*notices)(), IdleChange (*changes)()) {
  SetTerminalWake(notices);
  takeChanges = changes;
}

std::string PollKey(long maxPolls, long& polls) {
  keysRead = true;
  polls = 1;
  ReadKeys(0);
  std::string key = TakeKey();
  if (!key.empty()) return key;
  // A present that sent bytes shows a screen still being built (the first
  // pass after a redraw or a key adds the cursor bar and the status line):
  // the next poll waits instead, so that the rest is not held back.
  if (PresentScreen()) return "";
  constexpr long Longest = 1000000;  // polls, about an hour: keeps the timeout an int
  const bool bounded = maxPolls != NothingDue;
  const long most = bounded ? std::clamp(maxPolls, 1L, Longest) : Longest;
  const long long start = TerminalClockMs();
  WaitForKeyOrChange(bounded ? start + most * PollMs : -1);
  // The poll in which the wait ended: a key after 5 ms came in the second.
  const long long waited = std::max(0LL, TerminalClockMs() - start);
  polls = static_cast<long>(std::min<long long>(waited / PollMs + 1, most));
  return TakeKey();
}

std::string PollKey() {
  long polls = 0;
  return PollKey(1, polls);
}

void DiscardKeys() {
  waiting.clear();
  while (ActOnArrivals(DiscardTerminalKeys(waiting))) {
  }
}

void DiscardKeysAfterProgram() {
  if (keysRead) DiscardKeys();
}

void DiscardKeysBeforeScreen() {
  PresentScreen();
  DiscardKeys();
}

std::string PollUntilKey() {
  std::string key;
  long polls = 0;
  do key = PollKey(NothingDue, polls);
  while (key.empty());
  return key;
}

std::string WaitKey() {
  keysRead = true;
  PresentScreen();
  // A key begun before (a sequence whose rest may still come) comes first.
  ReadKeys(0);
  for (;;) {
    std::string key = TakeKey();
    if (!key.empty()) return key;
    ReadKeys(-1);
  }
}

std::string WaitNewKey(int pauseMs) {
  // Off again however the wait ends (the tests' terminal throws at its end).
  struct BreakAsKey {
    BreakAsKey() { breakIsKey = true; }
    ~BreakAsKey() { breakIsKey = false; }
    BreakAsKey(const BreakAsKey&) = delete;
    BreakAsKey& operator=(const BreakAsKey&) = delete;
  } asKey;
  const long long end = TerminalClockMs() + pauseMs;
  bool broke = false;
  for (;;) {
    DiscardKeys();
    broke = std::find(waiting.begin(), waiting.end(), BreakKey) != waiting.end();
    waiting.clear();
    const long long left = end - TerminalClockMs();
    if (broke || left <= 0 || !PauseTerminal(static_cast<int>(left))) break;
  }
  return broke ? std::string(BreakKey) : WaitKey();
}

}  // namespace gl
