// Terminal input bytes to key texts: one character for an ASCII key, NUL and
// the scan code for an extended key, "" for input that is no key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gl {

struct DecodedKey {
  std::string key;       // "" when the bytes used were not a key
  std::size_t used = 0;  // 0: the bytes so far begin a sequence, more are needed
};

// `complete`: no more bytes are coming soon, so a lone Escape is the key.
DecodedKey DecodeKey(std::string_view pending, bool complete);

}  // namespace gl
