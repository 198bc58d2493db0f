// Console key events straight to the key texts of the keyboard: the
// extended keys by their virtual-key codes, the rest by their characters.
#include "console/terminal/win/ConsoleKeyEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gl {

namespace {

// Feeds hand-made key events to KeyTextOfEvent and compares the DOS key text that comes back. A
// plain key gives its character and an extended key a zero byte followed by its scan code, which
// Extended builds from a brace list so that the zero byte stays in the string. Events without a
// DOS text, such as releases, give an empty string. The first test goes through a table of mixed
// events; the second crosses the extended keys with several flags.
std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct EventCase {
  const char* what;
  ConsoleKeyEvent event;
  // Empty where no key may come out: a release, Shift alone, Alt with a letter, or a character
  // outside ASCII.
  std::string key;
};

// Bits of the event's control-key state, so they combine with |. AltGr arrives as RightAlt |
// LeftCtrl, 0x0009, and must still type its character, while LeftAlt with a letter gives nothing.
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
    {"Ctrl+C, processed input off: the break", {true, 1, 0x43, 3, LeftCtrl}, "\x03"},
    {"Ctrl+Z: the suspend", {true, 1, 0x5A, 26, LeftCtrl}, "\x1a"},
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

// Each of the 23 extended keys by its virtual-key code, however the console
// flags it, with the scan code of the PC keyboard's tables.
TEST(ConsoleKeyEventsTest, EveryExtendedKeyGivesItsScanCode) {
  // These are 22 pairs; Shift+Tab, the 23rd key, stands apart below because only the Shift flag
  // tells it from a plain Tab.
  const std::vector<std::pair<std::uint16_t, int>> keys = {
      {0x70, 59}, {0x71, 60}, {0x72, 61}, {0x73, 62}, {0x74, 63},  {0x75, 64},
      {0x76, 65}, {0x77, 66}, {0x78, 67}, {0x79, 68}, {0x7A, 133}, {0x7B, 134},
      {0x24, 71}, {0x26, 72}, {0x21, 73}, {0x25, 75}, {0x27, 77},  {0x23, 79},
      {0x28, 80}, {0x22, 81}, {0x2D, 82}, {0x2E, 83},
  };
  for (const auto& [virtualKey, scan] : keys) {
    SCOPED_TRACE(virtualKey);
    // The character is 0 throughout, so the virtual-key code alone has to decide. 0u has the type
    // of the constants, as a brace list in a range-for needs.
    for (std::uint32_t flags : {0u, Enhanced, NumLock, Shift, LeftCtrl}) {
      EXPECT_EQ(KeyTextOfEvent({true, 1, virtualKey, 0, flags}), Extended(scan)) << flags;
    }
    // Without this a single keystroke would count twice.
    EXPECT_EQ(KeyTextOfEvent({false, 1, virtualKey, 0, 0}), "") << "the release";
  }
  EXPECT_EQ(KeyTextOfEvent({true, 1, 0x09, u'\t', Shift}), Extended(15)) << "Shift+Tab";
}

}  // namespace

}  // namespace gl
