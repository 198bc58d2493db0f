// The usual encodings of xterm, the Linux console, rxvt and the SS3 forms,
// folded to the scan codes of the PC keyboard; modifiers are ignored.
#include "console/terminal/KeyDecoder.h"

#include <algorithm>

#include "console/terminal/Keys.h"

namespace gl {

namespace {

constexpr std::size_t LongestSequence = 32;
constexpr std::size_t ReadSize = 256;

DecodedKey Dropped(std::size_t used) { return {"", used}; }

// The final letter of CSI and SS3 sequences; "" for none known.
std::string_view KeyForFinal(char final) {
  switch (final) {
    case 'A': return UpKey;
    case 'B': return DownKey;
    case 'C': return RightKey;
    case 'D': return LeftKey;
    case 'H': return HomeKey;
    case 'F': return EndKey;
    case 'P': return F1Key;
    case 'Q': return F2Key;
    case 'R': return F3Key;
    case 'S': return F4Key;
    case 'Z': return ShiftTabKey;
    default: return {};
  }
}

// The number of ESC [ n ~; "" for none known.
std::string_view KeyForTilde(int n) {
  switch (n) {
    case 1:
    case 7: return HomeKey;
    case 2: return InsertKey;
    case 3: return DeleteKey;
    case 4:
    case 8: return EndKey;
    case 5: return PageUpKey;
    case 6: return PageDownKey;
    case 11: return F1Key;
    case 12: return F2Key;
    case 13: return F3Key;
    case 14: return F4Key;
    case 15: return F5Key;
    case 17: return F6Key;
    case 18: return F7Key;
    case 19: return F8Key;
    case 20: return F9Key;
    case 21: return F10Key;
    case 23: return F11Key;
    case 24: return F12Key;
    default: return {};
  }
}

// ESC [ [ and a letter: the Linux console's F1 to F5.
constexpr std::string_view LinuxConsoleKeys[] = {F1Key, F2Key, F3Key, F4Key, F5Key};

DecodedKey KeyOrDropped(std::string_view key, std::size_t used) {
  return !key.empty() ? DecodedKey{std::string(key), used} : Dropped(used);
}

// ESC [ parameters intermediates final. Parameters and intermediates are
// 0x20-0x3F; a byte outside them that is no final ends a broken sequence.
DecodedKey DecodeCsi(std::string_view p, bool complete) {
  if (p.size() >= 3 && p[2] == '[') {
    if (p.size() < 4) return complete ? Dropped(p.size()) : Dropped(0);
    const char f = p[3];
    if (f >= 'A' && f <= 'E') return {std::string(LinuxConsoleKeys[f - 'A']), 4};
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
      if (b == '~') return KeyOrDropped(KeyForTilde(first < 0 ? 0 : first), used);
      return KeyOrDropped(KeyForFinal(static_cast<char>(b)), used);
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
    if (b >= 0x40 && b <= 0x7E) {
      const std::size_t used = i + 1;
      if (b == 'M') return {std::string(EnterKey), used};
      if (b >= 'j' && b <= 'y') return {std::string(1, KeypadCharacters[b - 'j']), used};
      return KeyOrDropped(KeyForFinal(static_cast<char>(b)), used);
    }
    const bool modifier = (b >= '0' && b <= '9') || b == ';';  // as in ESC O 5 P
    if (!modifier) return Dropped(i);
    if (i + 1 >= LongestSequence) return Dropped(i + 1);
  }
  return complete ? Dropped(p.size()) : Dropped(0);
}

DecodedKey DecodeEscape(std::string_view p, bool complete) {
  if (p.size() == 1) return complete ? DecodedKey{std::string(EscapeKey), 1} : Dropped(0);
  const unsigned char next = static_cast<unsigned char>(p[1]);
  if (next == '[') return DecodeCsi(p, complete);
  if (next == 'O') return DecodeSs3(p, complete);
  // Two Escapes and nothing after them: two presses of the key.
  if (next == EscapeKey[0] && p.size() == 2) {
    return complete ? DecodedKey{std::string(EscapeKey), 1} : Dropped(0);
  }
  // Alt with a key sends ESC and what the key sends (Alt+Backspace ESC DEL,
  // rxvt's Alt+Up ESC ESC [ A, Alt with a key beyond ASCII ESC and its
  // UTF-8): a chord, which has no key here. It goes whole, and is never
  // read as Escape, which quits.
  const DecodedKey chord = DecodeKey(p.substr(1), complete);
  return Dropped(chord.used == 0 ? 0 : chord.used + 1);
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
  if (b == EscapeKey[0]) return DecodeEscape(pending, complete);
  if (b >= 0x80) return DecodeUtf8(pending, complete);
  if (b == 0) return Dropped(1);  // NUL would read as the start of an extended key
  if (b == 127) return {std::string(BackspaceKey), 1};  // Backspace sends DEL on most terminals
  return {std::string(1, static_cast<char>(b)), 1};
}

namespace {

// What a read brought besides keys.
struct ReadMarks {
  bool broke = false;
  bool suspended = false;
};

// One read onto the pending bytes, without its Ctrl+Z bytes; a read with a
// Ctrl+C adds nothing and drops what was pending. Returns whether bytes came.
bool ReadOnto(KeyBytes& bytes, int timeoutMs, const ReadBytes& read, ReadMarks& marks) {
  char chunk[ReadSize];
  const std::size_t n = read(chunk, sizeof chunk, timeoutMs);
  if (n == 0) return false;
  if (std::find(chunk, chunk + n, BreakKey[0]) != chunk + n) {
    bytes.pending.clear();
    marks.broke = true;
    return true;
  }
  char* end = std::remove(chunk, chunk + n, SuspendKey[0]);
  bytes.pending.append(chunk, end);
  if (end != chunk + n) marks.suspended = true;
  return true;
}

void AddMarks(const ReadMarks& marks, std::vector<std::string>& keys) {
  if (marks.broke) keys.emplace_back(BreakKey);
  if (marks.suspended) keys.emplace_back(SuspendKey);
}

}  // namespace

bool ReadKeysFromBytes(KeyBytes& bytes, std::vector<std::string>& keys, int timeoutMs,
                       const ReadBytes& read) {
  ReadMarks marks;
  const bool came = ReadOnto(bytes, timeoutMs, read, marks);
  while (!marks.broke && !bytes.pending.empty()) {
    DecodedKey decoded = DecodeKey(bytes.pending, false);
    if (decoded.used == 0) {
      if (!keys.empty()) break;
      if (ReadOnto(bytes, SequenceWaitMs, read, marks)) continue;
      decoded = DecodeKey(bytes.pending, true);
    }
    bytes.pending.erase(0, decoded.used);
    if (!decoded.key.empty()) keys.push_back(std::move(decoded.key));
  }
  AddMarks(marks, keys);
  return came;
}

bool DiscardBytes(KeyBytes& bytes, std::vector<std::string>& keys, const ReadBytes& read) {
  bytes.pending.clear();
  ReadMarks marks;
  const bool came = ReadOnto(bytes, 0, read, marks);
  bytes.pending.clear();
  AddMarks(marks, keys);
  return came;
}

}  // namespace gl
