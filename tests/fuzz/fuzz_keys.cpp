// Any terminal bytes: each decode uses no more than it was given, gives no
// key, one character or NUL and a scan code, and a buffer fed through the
// decoder the way the keyboard poll does always empties.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/terminal/KeyDecoder.h"

using namespace gl;

namespace {

[[noreturn]] void Fail(const char* what, std::size_t at) {
  std::fprintf(stderr, "key decoder: %s (at byte %zu)\n", what, at);
  std::abort();
}

void CheckKey(const DecodedKey& d, std::string_view pending, std::size_t at) {
  if (d.used > pending.size()) Fail("used more bytes than given", at);
  if (d.used == 0 && !d.key.empty()) Fail("a key from no bytes", at);
  const std::string& k = d.key;
  if (k.size() > 2) Fail("key longer than two characters", at);
  if (k.size() == 1 && k[0] == '\0') Fail("a lone NUL would begin an extended key", at);
  if (k.size() == 2 && (k[0] != '\0' || k[1] == '\0')) Fail("two characters but no scan code", at);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view pending(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  // Every round uses at least one byte, so the rounds are bounded by the size.
  for (std::size_t rounds = 0; !pending.empty(); ++rounds) {
    if (rounds > size) Fail("the buffer never empties", at);
    DecodedKey d = DecodeKey(pending, false);
    CheckKey(d, pending, at);
    if (d.used == 0) {
      // No more bytes come: what is there must now be taken, key or not.
      d = DecodeKey(pending, true);
      CheckKey(d, pending, at);
      if (d.used == 0) Fail("a complete buffer used no byte", at);
    }
    pending.remove_prefix(d.used);
    at += d.used;
  }
  return 0;
}
