// The key texts that the decoder produces and the screens compare against:
// an ASCII key is its own character, an extended key NUL and its scan code.
#pragma once

#include <string_view>

namespace gl {

constexpr std::string_view EscapeKey{"\x1b", 1};
constexpr std::string_view EnterKey{"\r", 1};
constexpr std::string_view BackspaceKey{"\b", 1};
constexpr std::string_view TabKey{"\t", 1};
constexpr std::string_view CtrlNKey{"\x0e", 1};
constexpr std::string_view CtrlPKey{"\x10", 1};

// No keys of the screens: the break (Ctrl+C; Ctrl+Break on Windows) ends the
// program and the suspend (Ctrl+Z) stops it, as the keyboard reads them.
constexpr std::string_view BreakKey{"\x03", 1};
constexpr std::string_view SuspendKey{"\x1a", 1};

constexpr std::string_view F1Key{"\0\x3b", 2};
constexpr std::string_view F2Key{"\0\x3c", 2};
constexpr std::string_view F3Key{"\0\x3d", 2};
constexpr std::string_view F4Key{"\0\x3e", 2};
constexpr std::string_view F5Key{"\0\x3f", 2};
constexpr std::string_view F6Key{"\0\x40", 2};
constexpr std::string_view F7Key{"\0\x41", 2};
constexpr std::string_view F8Key{"\0\x42", 2};
constexpr std::string_view F9Key{"\0\x43", 2};
constexpr std::string_view F10Key{"\0\x44", 2};
constexpr std::string_view F11Key{"\0\x85", 2};
constexpr std::string_view F12Key{"\0\x86", 2};

constexpr std::string_view HomeKey{"\0\x47", 2};
constexpr std::string_view UpKey{"\0\x48", 2};
constexpr std::string_view PageUpKey{"\0\x49", 2};
constexpr std::string_view LeftKey{"\0\x4b", 2};
constexpr std::string_view RightKey{"\0\x4d", 2};
constexpr std::string_view EndKey{"\0\x4f", 2};
constexpr std::string_view DownKey{"\0\x50", 2};
constexpr std::string_view PageDownKey{"\0\x51", 2};
constexpr std::string_view InsertKey{"\0\x52", 2};
constexpr std::string_view DeleteKey{"\0\x53", 2};
constexpr std::string_view ShiftTabKey{"\0\x0f", 2};

// Whether the key is the letter in either case ('p': "p" or "P"), as the
// screens' letter keys are taken.
constexpr bool IsLetterKey(std::string_view key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}

}  // namespace gl
