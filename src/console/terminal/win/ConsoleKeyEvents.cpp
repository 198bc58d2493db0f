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
};

// clang-format off
constexpr std::array<ExtendedKey, 23> ExtendedKeys{{
    {0x26, UpKey}, {0x28, DownKey}, {0x27, RightKey}, {0x25, LeftKey},
    {0x24, HomeKey}, {0x23, EndKey}, {0x21, PageUpKey}, {0x22, PageDownKey},
    {0x2D, InsertKey}, {0x2E, DeleteKey},
    {0x70, F1Key}, {0x71, F2Key}, {0x72, F3Key}, {0x73, F4Key}, {0x74, F5Key}, {0x75, F6Key},
    {0x76, F7Key}, {0x77, F8Key}, {0x78, F9Key}, {0x79, F10Key}, {0x7A, F11Key}, {0x7B, F12Key},
    {0x09, ShiftTabKey},  // with Shift only
}};
// clang-format on

constexpr std::pair<std::uint16_t, std::string_view> CharacterKeys[] = {
    {0x1B, EscapeKey}, {0x0D, EnterKey}, {0x08, BackspaceKey}, {0x09, TabKey}};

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

}  // namespace gl
