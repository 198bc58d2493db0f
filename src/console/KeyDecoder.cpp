// The usual encodings of xterm, the Linux console, rxvt and the SS3 forms,
// folded to the scan codes of the PC keyboard; modifiers are ignored.
#include "console/KeyDecoder.h"

namespace {

constexpr char Escape = 27;
constexpr std::size_t LongestSequence = 32;

enum Scan : int {
  F1 = 59,
  F2 = 60,
  F3 = 61,
  F4 = 62,
  F5 = 63,
  F6 = 64,
  F7 = 65,
  F8 = 66,
  F9 = 67,
  F10 = 68,
  F11 = 133,
  F12 = 134,
  Home = 71,
  Up = 72,
  PageUp = 73,
  Left = 75,
  Right = 77,
  End = 79,
  Down = 80,
  PageDown = 81,
  Insert = 82,
  Delete = 83,
  ShiftTab = 15,
};

std::string Extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

DecodedKey Dropped(std::size_t used) { return {"", used}; }

// The final letter of CSI and SS3 sequences; 0 for none known.
int ScanForFinal(char final) {
  switch (final) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P': return F1;
    case 'Q': return F2;
    case 'R': return F3;
    case 'S': return F4;
    case 'Z': return ShiftTab;
    default: return 0;
  }
}

// The number of ESC [ n ~; 0 for none known.
int ScanForTilde(int n) {
  switch (n) {
    case 1:
    case 7: return Home;
    case 2: return Insert;
    case 3: return Delete;
    case 4:
    case 8: return End;
    case 5: return PageUp;
    case 6: return PageDown;
    case 11: return F1;
    case 12: return F2;
    case 13: return F3;
    case 14: return F4;
    case 15: return F5;
    case 17: return F6;
    case 18: return F7;
    case 19: return F8;
    case 20: return F9;
    case 21: return F10;
    case 23: return F11;
    case 24: return F12;
    default: return 0;
  }
}

DecodedKey KeyOrDropped(int scan, std::size_t used) {
  return scan != 0 ? DecodedKey{Extended(scan), used} : Dropped(used);
}

// ESC [ parameters intermediates final. Parameters and intermediates are
// 0x20-0x3F; a byte outside them that is no final ends a broken sequence.
DecodedKey DecodeCsi(std::string_view p, bool complete) {
  if (p.size() >= 3 && p[2] == '[') {  // the Linux console's F1 to F5
    if (p.size() < 4) return complete ? Dropped(p.size()) : Dropped(0);
    const char f = p[3];
    if (f >= 'A' && f <= 'E') return {Extended(F1 + (f - 'A')), 4};
    return Dropped(f >= 0x40 && f <= 0x7E ? 4 : 3);
  }
  int first = -1;  // the first parameter, -1 while none was given
  bool inFirst = true;
  for (std::size_t i = 2; i < p.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    if (b >= '0' && b <= '9') {
      if (inFirst && first < 10000) first = (first < 0 ? 0 : first * 10) + (b - '0');
      continue;
    }
    if (b >= 0x20 && b <= 0x3F) {
      inFirst = false;
      if (i + 1 >= LongestSequence) return Dropped(i + 1);
      continue;
    }
    if (b >= 0x40 && b <= 0x7E) {
      const std::size_t used = i + 1;
      if (b == 'M' && i == 2) {  // an X10 mouse report carries three raw bytes
        if (p.size() < used + 3) return complete ? Dropped(p.size()) : Dropped(0);
        return Dropped(used + 3);
      }
      if (b == '~') return KeyOrDropped(ScanForTilde(first < 0 ? 0 : first), used);
      return KeyOrDropped(ScanForFinal(static_cast<char>(b)), used);
    }
    return Dropped(i);  // broken off: the byte starts the next key
  }
  if (p.size() >= LongestSequence) return Dropped(p.size());
  return complete ? Dropped(p.size()) : Dropped(0);
}

// Keypad keys in application mode send ESC O and a letter from 'j' on.
constexpr std::string_view KeypadCharacters = "*+,-./0123456789";

DecodedKey DecodeSs3(std::string_view p, bool complete) {
  for (std::size_t i = 2; i < p.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    if ((b >= '0' && b <= '9') || b == ';') {  // modifiers as in ESC O 5 P
      if (i + 1 >= LongestSequence) return Dropped(i + 1);
      continue;
    }
    if (b >= 0x40 && b <= 0x7E) {
      const std::size_t used = i + 1;
      if (b == 'M') return {"\r", used};
      if (b >= 'j' && b <= 'y') return {std::string(1, KeypadCharacters[b - 'j']), used};
      return KeyOrDropped(ScanForFinal(static_cast<char>(b)), used);
    }
    return Dropped(i);
  }
  return complete ? Dropped(p.size()) : Dropped(0);
}

DecodedKey DecodeEscape(std::string_view p, bool complete) {
  if (p.size() == 1) return complete ? DecodedKey{std::string(1, Escape), 1} : Dropped(0);
  const unsigned char next = static_cast<unsigned char>(p[1]);
  if (next == '[') return DecodeCsi(p, complete);
  if (next == 'O') return DecodeSs3(p, complete);
  // Alt with a printable key sends ESC and the key; it has no text here.
  if (next >= 0x20 && next <= 0x7E) return Dropped(2);
  // Before another escape or a control byte the Escape stood alone.
  return {std::string(1, Escape), 1};
}

// Text beyond ASCII has no key of its own; its bytes are used up whole.
DecodedKey DecodeUtf8(std::string_view p, bool complete) {
  const unsigned char lead = static_cast<unsigned char>(p[0]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  if (length == 0) return Dropped(1);  // a stray continuation or invalid byte
  std::size_t i = 1;
  while (i < length && i < p.size()) {
    const unsigned char b = static_cast<unsigned char>(p[i]);
    if (b < 0x80 || b > 0xBF) return Dropped(i);
    ++i;
  }
  if (i < length && !complete) return Dropped(0);
  return Dropped(i);
}

}  // namespace

DecodedKey DecodeKey(std::string_view pending, bool complete) {
  if (pending.empty()) return Dropped(0);
  const unsigned char b = static_cast<unsigned char>(pending[0]);
  if (b == Escape) return DecodeEscape(pending, complete);
  if (b >= 0x80) return DecodeUtf8(pending, complete);
  if (b == 0) return Dropped(1);   // NUL would read as the start of an extended key
  if (b == 127) return {"\b", 1};  // Backspace sends DEL on most terminals
  return {std::string(1, static_cast<char>(b)), 1};
}
