// Console key events to key texts, and the key texts through the shared
// decoder, which must hand each back at once.
#include "console/terminal/win/ConsoleKeyEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/KeyDecoder.h"

namespace gl {

namespace {

std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct EventCase {
  const char* what;
  ConsoleKeyEvent event;
  std::string key;
};

constexpr std::uint32_t LeftAlt = 0x0002, RightAlt = 0x0001, LeftCtrl = 0x0008, Shift = 0x0010,
                        NumLock = 0x0020, Enhanced = 0x0100;

// Virtual-key codes and the DOS scan codes from the PC keyboard's tables.
const std::vector<EventCase> EventCases = {
    {"Down", {true, 1, 0x28, 0, 0}, Extended(80)},
    {"Up on the keypad, NumLock off", {true, 1, 0x26, 0, 0}, Extended(72)},
    {"Right", {true, 1, 0x27, 0, Enhanced}, Extended(77)},
    {"Left", {true, 1, 0x25, 0, Enhanced}, Extended(75)},
    {"Home", {true, 1, 0x24, 0, Enhanced}, Extended(71)},
    {"End", {true, 1, 0x23, 0, Enhanced}, Extended(79)},
    {"Page Up", {true, 1, 0x21, 0, Enhanced}, Extended(73)},
    {"Page Down", {true, 1, 0x22, 0, Enhanced}, Extended(81)},
    {"Insert", {true, 1, 0x2D, 0, Enhanced}, Extended(82)},
    {"Delete", {true, 1, 0x2E, 0, Enhanced}, Extended(83)},
    {"F1", {true, 1, 0x70, 0, 0}, Extended(59)},
    {"F10", {true, 1, 0x79, 0, 0}, Extended(68)},
    {"F11", {true, 1, 0x7A, 0, 0}, Extended(133)},
    {"F12", {true, 1, 0x7B, 0, 0}, Extended(134)},
    {"Shift+Tab", {true, 1, 0x09, u'\t', Shift}, Extended(15)},
    {"Tab", {true, 1, 0x09, u'\t', 0}, "\t"},
    {"a", {true, 1, 0x41, u'a', 0}, "a"},
    {"Shift+P", {true, 1, 0x50, u'P', Shift}, "P"},
    {"backslash", {true, 1, 0xDC, u'\\', NumLock}, "\\"},
    {"Escape", {true, 1, 0x1B, 27, 0}, "\x1b"},
    {"Escape as Wine reports it, without its character", {true, 1, 0x1B, 0, 0}, "\x1b"},
    {"Enter without its character", {true, 1, 0x0D, 0, 0}, "\r"},
    {"Enter", {true, 1, 0x0D, u'\r', 0}, "\r"},
    {"Backspace", {true, 1, 0x08, 8, 0}, "\b"},
    {"Ctrl+C, processed input off", {true, 1, 0x43, 3, LeftCtrl}, "\x03"},
    {"AltGr+Q on a German layout", {true, 1, 0x51, u'@', RightAlt | LeftCtrl}, "@"},
    {"Alt+P", {true, 1, 0x50, u'p', LeftAlt}, ""},
    {"release of a", {false, 1, 0x41, u'a', 0}, ""},
    {"release of Down", {false, 1, 0x28, 0, 0}, ""},
    {"Shift alone", {true, 1, 0x10, 0, Shift}, ""},
    {"e acute", {true, 1, 0x45, u'\u00e9', 0}, ""},
    {"Cyrillic letter", {true, 1, 0x46, u'\u0430', 0}, ""},
};

TEST(ConsoleKeyEventsTest, EventsGiveTheDosKeyTexts) {
  for (const EventCase& c : EventCases) EXPECT_EQ(KeyTextOfEvent(c.event), c.key) << c.what;
}

TEST(ConsoleKeyEventsTest, TheDecoderReadsEveryKeyBackWithoutWaiting) {
  std::vector<std::string> keys = {"\x1b", "a", "P", "\\", "|", "\r", "\b", "\t", " ", "~"};
  for (int scan : {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134,
                   71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 15}) {
    keys.push_back(Extended(scan));
  }
  for (const std::string& key : keys) {
    const std::string bytes = DecoderBytesOfKey(key);
    std::string back;
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Not complete: a key that needed the sequence wait would give used 0.
      const DecodedKey decoded = DecodeKey(std::string_view(bytes).substr(at), false);
      ASSERT_GT(decoded.used, 0u) << "key " << static_cast<int>(key.back());
      back += decoded.key;
      at += decoded.used;
    }
    EXPECT_EQ(back, key) << "key " << static_cast<int>(key.back());
  }
}

}  // namespace

}  // namespace gl
