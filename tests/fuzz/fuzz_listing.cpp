// Any bytes as the captured listing: the cut never stops the program, keeps
// the table inside its 2000 entries, and fills it only with 16-byte pieces of
// the listing. Which pieces, exactly, the unit tests pin on literal listings.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzStandIns.h"
#include "browser/BrowserState.h"
#include "console/drive/FileChannels.h"
#include "flow/StartUp.h"

using namespace gl;

namespace {

[[noreturn]] void Fail(const char* what, std::size_t index) {
  std::fprintf(stderr, "listing cut: %s (entry %zu)\n", what, index);
  std::abort();
}

// Whether `entry` stands in `listing` at `at`, bytes past its end reading as
// zero.
bool StandsAt(const std::string& listing, std::size_t at, const std::string& entry) {
  for (std::size_t b = 0; b < entry.size(); ++b) {
    const char byte = at + b < listing.size() ? listing[at + b] : '\0';
    if (byte != entry[b]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  fuzz::WriteInput("test.zok", data, size);
  Maps = MapTable{};
  ScanListing();

  if (!(Maps.mapCount >= 0 && Maps.mapCount <= MapTableLast)) Fail("count out of range", 0);
  if (Maps.mapCount != static_cast<float>(static_cast<int>(Maps.mapCount))) {
    Fail("count not a whole number", 0);
  }
  const auto count = static_cast<std::size_t>(Maps.mapCount);
  const std::string listing(reinterpret_cast<const char*>(data), size);
  const std::size_t lineFeed = listing.find('\n');
  if (lineFeed == std::string::npos && count > 0) Fail("entries without a line feed", count);
  if (!Maps.entries[0].empty()) Fail("index 0 not empty", 0);

  // Entries are pieces after the first line feed, in order and apart; the
  // earliest place each one fits leaves room for the rest.
  std::size_t from = lineFeed + 1;
  for (std::size_t i = 1; i <= MapTableLast; ++i) {
    const std::string& entry = Maps.entries[i];
    if (i > count) {
      if (!entry.empty()) Fail("entry past the count not empty", i);
      continue;
    }
    if (entry.size() != EntryLength) Fail("entry not 16 characters", i);
    if (entry.find('~') < 12) Fail("an alias with ~ kept", i);
    while (!StandsAt(listing, from, entry)) {
      if (from >= size) Fail("entry not a piece of the listing, in order", i);
      ++from;
    }
    from += EntryLength;
  }
  if (FreeChannel() != 1) Fail("a channel was left open", 0);
  return 0;
}
