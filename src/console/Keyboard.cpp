// The type-ahead buffer: terminal bytes wait here until they form a key.
// Ctrl+C is the break and never becomes a key.
#include "console/Keyboard.h"

#include <algorithm>

#include "console/KeyDecoder.h"
#include "console/Stop.h"
#include "console/Terminal.h"
#include "console/TextScreen.h"

namespace {

constexpr char BreakByte = 3;
constexpr int IdleWaitMs = 4;       // keeps an idle busy loop off the processor
constexpr int SequenceWaitMs = 25;  // how long the rest of a key sequence may take

std::string pending;

[[noreturn]] void Break() {
  pending.clear();
  Write("*Break*");
  EndProgram();
}

// Returns whether any bytes came.
bool ReadInput(int timeoutMs) {
  char bytes[256];
  const std::size_t n = ReadTerminalInput(bytes, sizeof bytes, timeoutMs);
  if (n == 0) return false;
  if (std::find(bytes, bytes + n, BreakByte) != bytes + n) Break();
  pending.append(bytes, n);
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

std::string PollKey() {
  ReadInput(0);
  std::string key = TakeKey();
  if (!key.empty()) return key;
  // A present that sent bytes shows a screen still being built (the first
  // pass after a redraw adds the cursor bar and the status line): the next
  // poll waits instead, so that the rest is not held back.
  if (PresentScreen()) return "";
  ReadInput(IdleWaitMs);
  return TakeKey();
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
