// The console reports keys by virtual-key code, so the extended keys need no
// decoding of escape sequences; they get the scan codes a PC BIOS gives them.
#include "console/terminal/win/ConsoleKeyEvents.h"

#include <array>
#include <utility>

#include "console/terminal/Keys.h"

namespace gl {

namespace {

struct ExtendedKey {
  std::uint16_t virtualKey;
  std::string_view key;
  std::string_view sequence;  // how DecodeKey reads it
};

// clang-format off
constexpr std::array<ExtendedKey, 23> ExtendedKeys{{
    {0x26, UpKey, "\x1b[A"}, {0x28, DownKey, "\x1b[B"}, {0x27, RightKey, "\x1b[C"},
    {0x25, LeftKey, "\x1b[D"}, {0x24, HomeKey, "\x1b[H"}, {0x23, EndKey, "\x1b[F"},
    {0x21, PageUpKey, "\x1b[5~"}, {0x22, PageDownKey, "\x1b[6~"},
    {0x2D, InsertKey, "\x1b[2~"}, {0x2E, DeleteKey, "\x1b[3~"},
    {0x70, F1Key, "\x1bOP"}, {0x71, F2Key, "\x1bOQ"}, {0x72, F3Key, "\x1bOR"}, {0x73, F4Key, "\x1bOS"},
    {0x74, F5Key, "\x1b[15~"}, {0x75, F6Key, "\x1b[17~"}, {0x76, F7Key, "\x1b[18~"},
    {0x77, F8Key, "\x1b[19~"}, {0x78, F9Key, "\x1b[20~"}, {0x79, F10Key, "\x1b[21~"},
    {0x7A, F11Key, "\x1b[23~"}, {0x7B, F12Key, "\x1b[24~"},
    {0x09, ShiftTabKey, "\x1b[Z"},  // with Shift only
}};
// clang-format on

constexpr std::pair<std::uint16_t, std::string_view> CharacterKeys[] = {
    {0x1B, EscapeKey}, {0x0D, "\r"}, {0x08, "\b"}, {0x09, "\t"}};

constexpr std::uint16_t VirtualTab = 0x09;
constexpr std::uint32_t AltKeys = 0x0001 | 0x0002;   // right and left Alt
constexpr std::uint32_t CtrlKeys = 0x0004 | 0x0008;  // right and left Ctrl
constexpr std::uint32_t ShiftKey = 0x0010;

}  // namespace

std::string KeyTextOfEvent(const ConsoleKeyEvent& event) {
  if (!event.down) return {};
  const bool shiftTab = event.virtualKey == VirtualTab && (event.controlKeys & ShiftKey) != 0;
  for (const ExtendedKey& k : ExtendedKeys) {
    if (k.virtualKey == event.virtualKey && (k.virtualKey != VirtualTab || shiftTab)) {
      return std::string(k.key);
    }
  }
  // Alt with a key sends no text on a terminal either; AltGr (Ctrl and Alt
  // together) is how many layouts type characters.
  const bool alt = (event.controlKeys & AltKeys) != 0;
  const bool ctrl = (event.controlKeys & CtrlKeys) != 0;
  if (alt && !ctrl) return {};
  // Some consoles (Wine's) report these keys without their character.
  if (event.character == 0) {
    for (const auto& [virtualKey, text] : CharacterKeys) {
      if (virtualKey == event.virtualKey) return std::string(text);
    }
    return {};
  }
  if (event.character >= 128) return {};
  return std::string(1, static_cast<char>(event.character));
}

std::string DecoderBytesOfKey(std::string_view key) {
  for (const ExtendedKey& k : ExtendedKeys) {
    if (k.key == key) return std::string(k.sequence);
  }
  // A NUL after it tells the decoder that the Escape stood alone (the NUL
  // itself is no key), so it does not wait for the rest of a sequence.
  if (key == EscapeKey) return std::string(EscapeKey) + '\0';
  return std::string(key);
}

}  // namespace gl
