// The cut of the captured listing into map entries, on listings of exactly L
// bytes made here: the fields after the first line feed, as many as the
// length alone allows, bytes past the end as zero, "~" aliases left out.
#include <string>
#include <vector>

#include "BrowserTest.h"
#include "browser/BrowserState.h"
#include "console/drive/FileChannels.h"
#include "flow/StartUp.h"

namespace gl {

namespace {

// These are 19 bytes that end in the line feed, so the fields of most listings below begin at byte
// offset 19.
const std::string FirstLine = "Directory of C:\\.\r\n";

class StartUpTest : public BrowserTest {
 protected:
  // `first`, the names in 16-byte fields, then dashes up to `length` bytes.
  static std::string Listing(const std::string& first, const std::vector<std::string>& names,
                             std::size_t length) {
    std::string bytes = first;
    for (const std::string& name : names) bytes += Entry(name);
    // A `length` shorter than the names would make the resize below cut them off, so a badly
    // chosen case fails here instead of giving a misleading listing.
    EXPECT_LE(bytes.size(), length);
    bytes.resize(length, '-');
    return bytes;
  }
};

TEST_F(StartUpTest, ScanCutsTheFieldsThatTheLengthAllows) {
  // The alias takes up a field but no place in the table, so the last of the 2001 names is lost to
  // the table's limit of 2000, not to the length.
  std::vector<std::string> many = {"AVERYL~1.MAP"};
  for (int i = 1; i <= 2001; ++i) many.push_back(MapName(i));
  std::vector<std::string> first2000;
  for (int i = 1; i <= 2000; ++i) first2000.push_back(Entry(MapName(i)));

  struct Case {
    std::string label;
    std::string bytes;
    std::vector<std::string> entries;
  };
  // The field count follows from the whole length as (length - 101) / 16, rounded down, wherever
  // the first line feed stands: 116 gives 0, 117 gives 1, 132 still 1 and 133 gives 2. The 153
  // bytes with the long first line give 52 / 16 = 3 fields, though just two bytes follow the line
  // feed. A "~" as the 13th character is kept.
  const std::vector<Case> cases = {
      {"no bytes", "", {}},
      {"no line feed", std::string(300, 'A'), {}},
      {"116 bytes: no field", Listing(FirstLine, {"ARENA.MAP"}, 116), {}},
      {"117 bytes: one field", Listing(FirstLine, {"ARENA.MAP"}, 117), {"ARENA.MAP       "}},
      {"132 bytes: still one",
       Listing(FirstLine, {"ARENA.MAP", "CASTLE.MAP"}, 132),
       {"ARENA.MAP       "}},
      {"133 bytes: two",
       Listing(FirstLine, {"ARENA.MAP", "CASTLE.MAP"}, 133),
       {"ARENA.MAP       ", "CASTLE.MAP      "}},
      {"3 names and 101 bytes more: three",
       Listing(FirstLine, {"A.MAP", "B.MAP", "C.MAP"}, 16 * 3 + 101),
       {Entry("A.MAP"), Entry("B.MAP"), Entry("C.MAP")}},
      {"3 names and 116 bytes more: still three",
       Listing(FirstLine, {"A.MAP", "B.MAP", "C.MAP"}, 16 * 3 + 116),
       {Entry("A.MAP"), Entry("B.MAP"), Entry("C.MAP")}},
      {"3 names and 117 bytes more: the closing text as a fourth",
       Listing(FirstLine, {"A.MAP", "B.MAP", "C.MAP"}, 16 * 3 + 117),
       {Entry("A.MAP"), Entry("B.MAP"), Entry("C.MAP"), std::string(16, '-')}},
      {"a long first line: fields past the end read as zero bytes",
       std::string(150, 'D') + "\nAB",
       {"AB" + std::string(14, '\0'), std::string(16, '\0'), std::string(16, '\0')}},
      {"a line feed first", Listing("\n", {"X.MAP"}, 117), {Entry("X.MAP")}},
      {"a ~ in the first 12 characters drops the field",
       Listing(FirstLine, {"AVERYL~1.MAP", "ARENA.MAP", "ABCDEFGHIJK~", "ABCDEFGHIJKL~"},
               16 * 4 + 101),
       {"ARENA.MAP       ", "ABCDEFGHIJKL~   "}},
      {"2001 maps after an alias: the table keeps 2000", Listing(FirstLine, many, 16 * 2002 + 101),
       first2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile("test.zok", c.bytes);
    // `Maps` is shared, so a fresh table keeps entries of the case before from counting here.
    Maps = MapTable{};
    ScanListing();
    std::vector<std::string> entries;
    // The entries count from 1, and `mapCount` is itself the last index in use.
    for (int i = 1; i <= static_cast<int>(Maps.mapCount); ++i) entries.push_back(Maps.entries[i]);
    EXPECT_EQ(entries, c.entries);
    // The scan may only read the listing; its bytes must be the same afterwards.
    EXPECT_EQ(ReadFile("test.zok"), c.bytes);
    // Channel 1 must be free again after each scan, also when the listing is empty or has no line
    // feed.
    EXPECT_EQ(FreeChannel(), 1);
  }
}

}  // namespace

}  // namespace gl
