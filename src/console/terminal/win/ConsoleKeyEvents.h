// Windows console key events to the key texts of the keyboard: one ASCII
// character, or NUL and the PC scan code for an extended key.
#pragma once

#include <cstdint>
#include <string>

namespace gl {

// The fields of a console key event (KEY_EVENT_RECORD) that make its key.
struct ConsoleKeyEvent {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;
  std::uint32_t controlKeys = 0;
};

// The key text the event types, "" when it types none (a release, a
// modifier alone, Alt with a key, text beyond ASCII). Ctrl+C and Ctrl+Z
// type BreakKey and SuspendKey, their control characters.
std::string KeyTextOfEvent(const ConsoleKeyEvent& event);

}  // namespace gl
