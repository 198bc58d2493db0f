// The terminfo reader: only the header, the numbers and the string offsets,
// which is all that two capabilities need; no library is linked for it.
#include "console/terminal/TerminalType.h"

#include <cstdint>

namespace gl {

namespace {

// Decodes just enough of a compiled terminfo entry to decide whether a terminal can be used and
// whether it may get colour codes. Short and Long pick values out of the bytes, ReadTerminfo uses
// them to find the two capabilities, and TerminalTypeRefusal and TerminalShowsColours judge its
// result together with the TERM value. An entry that is missing or unreadable counts in the
// terminal's favour in both. Nothing is kept between calls.
constexpr int LegacyMagic = 0432;
constexpr int WideMagic = 01036;  // numbers of 32 bits
constexpr int ColorsIndex = 13;   // among the numbers
constexpr int CupIndex = 10;      // among the strings

// Little-endian and signed, so the bytes FF FF give -1. There is no bounds check: the caller makes
// sure that at + 1 lies inside the bytes.
int Short(std::string_view bytes, std::size_t at) {
  const auto low = static_cast<std::uint8_t>(bytes[at]);
  const auto high = static_cast<std::uint8_t>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

int Long(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + k]);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<TerminalAbilities> ReadTerminfo(std::string_view entry) {
  constexpr std::size_t HeaderSize = 12;
  if (entry.size() < HeaderSize) return std::nullopt;
  const int magic = Short(entry, 0);
  if (magic != LegacyMagic && magic != WideMagic) return std::nullopt;
  const int namesSize = Short(entry, 2);
  const int boolCount = Short(entry, 4);
  const int numberCount = Short(entry, 6);
  const int stringCount = Short(entry, 8);
  if (namesSize < 0 || boolCount < 0 || numberCount < 0 || stringCount < 0) return std::nullopt;
  const std::size_t numberSize = magic == WideMagic ? 4 : 2;
  // With 11 bytes of names and 2 booleans the numbers would start at 12 + 11 + 2 = 25, which the
  // next line moves to 26.
  std::size_t at = HeaderSize + static_cast<std::size_t>(namesSize) + boolCount;
  at += at % 2;  // the numbers start on an even byte
  const std::size_t strings = at + numberSize * numberCount;
  // The string offsets come after the numbers, so this one check covers every read below.
  if (strings + 2 * static_cast<std::size_t>(stringCount) > entry.size()) return std::nullopt;

  TerminalAbilities abilities;
  if (numberCount > ColorsIndex) {
    const std::size_t p = at + numberSize * ColorsIndex;
    const int colours = numberSize == 4 ? Long(entry, p) : Short(entry, p);
    // A cancelled number (-2) is folded into -1, the value for absent.
    abilities.colours = colours < 0 ? -1 : colours;
  }
  // -1 absent, -2 cancelled: either way the terminal has no such string.
  abilities.cursorAddressing = stringCount > CupIndex && Short(entry, strings + 2 * CupIndex) >= 0;
  return abilities;
}

std::string TerminalTypeRefusal(const char* term, const std::optional<std::string>& entry) {
  if (term == nullptr || *term == '\0') return "needs a terminal type (TERM is not set)";
  const std::string name(term);
  if (name == "dumb") return "needs a terminal that can move the cursor (TERM is dumb)";
  if (!entry) return "";
  const std::optional<TerminalAbilities> abilities = ReadTerminfo(*entry);
  if (!abilities) return "";
  if (!abilities->cursorAddressing) {
    return "needs a terminal that can move the cursor (TERM " + name + " cannot)";
  }
  // An absent count is -1, so it is refused here too and worded as "none".
  if (abilities->colours < 8) {
    return "needs a terminal with 8 colours at least (TERM " + name + " has " +
           (abilities->colours < 0 ? std::string("none") : std::to_string(abilities->colours)) +
           ")";
  }
  return "";
}

bool TerminalShowsColours(const char* term, const std::optional<std::string>& entry) {
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return false;
  if (!entry) return true;
  const std::optional<TerminalAbilities> abilities = ReadTerminfo(*entry);
  return !abilities || abilities->colours >= 8;
}

bool NoColourAsked(const char* noColor) { return noColor != nullptr && *noColor != '\0'; }

}  // namespace gl
