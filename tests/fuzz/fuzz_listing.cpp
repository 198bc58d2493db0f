// Any bytes as the captured listing: the cut never stops the program, keeps
// the table inside its 2000 entries and matches the rule worked out here on
// the raw bytes, field for field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzStandIns.h"
#include "console/FileChannels.h"
#include "flow/BrowserState.h"
#include "flow/StartUp.h"

namespace {

// The fields of the listing: after the first line feed, 16 bytes each, as
// long as 16k + 1 <= L - 116, bytes past the end reading as zero; a "~" in
// the first 12 characters drops a field; at most 2000 are kept.
std::vector<std::string> ExpectedEntries(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> entries;
  const long length = static_cast<long>(size);
  long lineFeed = 0;
  for (long p = 1; p <= length; ++p) {
    if (data[p - 1] == 10) {
      lineFeed = p;
      break;
    }
  }
  if (lineFeed == 0) return entries;
  for (long k = 0; 16 * k + 1 <= length - 116 && entries.size() < MapTableLast; ++k) {
    std::string field;
    for (long b = 1; b <= 16; ++b) {
      const long at = lineFeed + 16 * k + b;
      field.push_back(at <= length ? static_cast<char>(data[at - 1]) : '\0');
    }
    if (field.substr(0, 12).find('~') == std::string::npos) entries.push_back(field);
  }
  return entries;
}

[[noreturn]] void Fail(const char* what, std::size_t index) {
  std::fprintf(stderr, "listing cut: %s (entry %zu)\n", what, index);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  fuzz::WriteInput("test.zok", data, size);
  Maps = MapTable{};
  ScanListing();

  const std::vector<std::string> expected = ExpectedEntries(data, size);
  if (!(Maps.mapCount >= 0 && Maps.mapCount <= MapTableLast)) Fail("count out of range", 0);
  if (Maps.mapCount != static_cast<float>(expected.size())) Fail("wrong count", expected.size());
  if (!Maps.entries[0].empty()) Fail("index 0 not empty", 0);
  for (std::size_t i = 1; i <= MapTableLast; ++i) {
    const std::string& entry = Maps.entries[i];
    if (i <= expected.size()) {
      if (entry.size() != EntryLength) Fail("entry not 16 characters", i);
      if (entry != expected[i - 1]) Fail("entry differs from its field", i);
    } else if (!entry.empty()) {
      Fail("entry past the count not empty", i);
    }
  }
  if (FreeChannel() != 1) Fail("a channel was left open", 0);
  return 0;
}
