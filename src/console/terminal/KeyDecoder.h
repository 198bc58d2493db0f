// Terminal input bytes to key texts: one character for an ASCII key, NUL and
// the scan code for an extended key, "" for input that is no key.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

struct DecodedKey {
  std::string key;       // "" when the bytes used were not a key
  std::size_t used = 0;  // 0: the bytes so far begin a sequence, more are needed
};

// `complete`: no more bytes are coming soon, so a lone Escape is the key.
DecodedKey DecodeKey(std::string_view pending, bool complete);

// How long the rest of a key sequence may take to come: a lone Escape is
// told from one by this wait, so a sequence split over a slow link is still
// one key.
constexpr int SequenceWaitMs = 100;

// Terminal bytes as reads bring them in: the start of a key that a read cut
// off waits here for the next.
struct KeyBytes {
  std::string pending;
};

// One read of at most `size` bytes into `buffer`, waiting at most timeoutMs
// (-1: until some come); returns how many came, 0 when none did in time.
using ReadBytes = std::function<std::size_t(char* buffer, std::size_t size, int timeoutMs)>;

// One read, then the keys that the bytes complete, appended to `keys`, which
// holds the keys not taken yet. Ctrl+C anywhere in a read is the break: it
// drops the pending bytes and comes as BreakKey; each Ctrl+Z is taken out
// and comes as one SuspendKey, after the other keys. A sequence left open
// waits for its rest, a read of SequenceWaitMs at a time, once no key stands
// before it in `keys`; until then it stays pending. Returns whether the
// first read brought bytes.
bool ReadKeysFromBytes(KeyBytes& bytes, std::vector<std::string>& keys, int timeoutMs,
                       const ReadBytes& read);

// One read without waiting whose bytes go, with the pending ones; only a
// break or a suspend among them comes into `keys`. Returns whether bytes came.
bool DiscardBytes(KeyBytes& bytes, std::vector<std::string>& keys, const ReadBytes& read);

}  // namespace gl
