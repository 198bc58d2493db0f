// The type-ahead buffer: terminal bytes wait here until they form a key.
// Ctrl+C is the break and Ctrl+Z the suspend; neither becomes a key.
#include "console/terminal/Keyboard.h"

#include <algorithm>

#include "console/Stop.h"
#include "console/drive/DirectoryNames.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr char BreakByte = 3;
constexpr char SuspendByte = 26;
constexpr int SequenceWaitMs = 25;  // how long the rest of a key sequence may take

std::string pending;

[[noreturn]] void Break() {
  pending.clear();
  Write("*Break*");
  PrintBackOnly("*Break*");
  EndProgram();
}

// Returns whether any bytes came.
bool ReadInput(int timeoutMs, int wakeFd = -1) {
  char bytes[256];
  const std::size_t n = ReadTerminalInput(bytes, sizeof bytes, timeoutMs, wakeFd);
  if (n == 0) return false;
  if (std::find(bytes, bytes + n, BreakByte) != bytes + n) Break();
  char* end = std::remove(bytes, bytes + n, SuspendByte);
  pending.append(bytes, end);
  if (end != bytes + n) SuspendProgram();
  return true;
}

// The first whole key of the buffer, or "" when the buffer holds none.
std::string TakeKey() {
  while (!pending.empty()) {
    DecodedKey decoded = DecodeKey(pending, false);
    if (decoded.used == 0) {
      if (ReadInput(SequenceWaitMs)) continue;
      decoded = DecodeKey(pending, true);
    }
    pending.erase(0, decoded.used);
    if (!decoded.key.empty()) return decoded.key;
  }
  return "";
}

}  // namespace

std::string PollKey(long maxPolls, long& polls) {
  polls = 1;
  ReadInput(0);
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
  const bool came =
      ReadInput(bounded ? static_cast<int>(most * PollMs) : -1, DirectoryChangeNotices());
  // The poll in which the wait ended: a key after 5 ms came in the second.
  const long long waited = std::max(0LL, TerminalClockMs() - start);
  polls = static_cast<long>(std::min<long long>(waited / PollMs + 1, most));
  if (!came) TakeDirectoryChanges();
  return TakeKey();
}

std::string PollKey() {
  long polls = 0;
  return PollKey(1, polls);
}

void DiscardKeys() {
  pending.clear();
  while (ReadInput(0)) pending.clear();
}

std::string WaitKey() {
  PresentScreen();
  for (;;) {
    std::string key = TakeKey();
    if (!key.empty()) return key;
    ReadInput(-1);
  }
}

}  // namespace gl
