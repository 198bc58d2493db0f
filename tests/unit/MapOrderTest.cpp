// The grid's orders and the filter over a listing of maps with set dates,
// sizes and plays; ties keep the listing's order.
#include "browser/MapOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl {
namespace {

// The listing, in its own order (positions 0 to 5).
const std::vector<OrderFacts> Listing = {
    // name          modified  size  last played  played
    {"MAP10.MAP", 300, 5000, 0, false}, {"map2.map", 100, 9000, 2000, true},
    {"ARENA.MAP", 500, 5000, 0, true},  // marked finished, never played here
    {"Zeta.map", 500, 100, 3000, true}, {"BETA.MAP", 200, 7000, 0, false},
    {"map02.map", 400, 0, 0, false},
};

TEST(MapOrderTest, EachOrderAndTheFilter) {
  struct Case {
    MapOrder order;
    bool unplayedOnly;
    std::vector<std::uint32_t> shown;
  };
  const std::vector<Case> cases = {
      {MapOrder::Listing, false, {0, 1, 2, 3, 4, 5}},
      // Case folded, numbers by their value: ARENA, BETA, map2 = map02, MAP10, Zeta.
      {MapOrder::Name, false, {2, 4, 1, 5, 0, 3}},
      // Newest first; ARENA and Zeta share a time and keep the listing's order.
      {MapOrder::Date, false, {2, 3, 5, 0, 4, 1}},
      {MapOrder::Size, false, {1, 4, 0, 2, 3, 5}},
      // The last played first, then the rest in the listing's order.
      {MapOrder::LastPlayed, false, {3, 1, 0, 2, 4, 5}},
      {MapOrder::Listing, true, {0, 4, 5}},
      {MapOrder::Name, true, {4, 5, 0}},
      {MapOrder::Date, true, {5, 0, 4}},
      {MapOrder::Size, true, {4, 0, 5}},
      {MapOrder::LastPlayed, true, {0, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArrangeMaps(Listing, c.order, c.unplayedOnly), c.shown)
        << static_cast<int>(c.order) << (c.unplayedOnly ? " unplayed" : "");
  }
  // Keys made beforehand give the same order.
  std::vector<std::string> keys;
  for (const OrderFacts& m : Listing) keys.push_back(NameOrderKey(m.name));
  EXPECT_EQ(ArrangeMaps(Listing, MapOrder::Name, false, keys),
            (std::vector<std::uint32_t>{2, 4, 1, 5, 0, 3}));
  EXPECT_TRUE(ArrangeMaps({}, MapOrder::Name, true).empty());
}

TEST(MapOrderTest, TheKeyCyclesThroughEveryOrderBackToTheListings) {
  MapOrder order = MapOrder::Listing;
  std::vector<std::string_view> words;
  for (int k = 0; k < 5; ++k) {
    order = NextOrder(order);
    words.push_back(OrderWords(order));
  }
  EXPECT_EQ(words,
            (std::vector<std::string_view>{"by name", "by date", "by size", "last played", ""}));
  EXPECT_EQ(order, MapOrder::Listing);
}

TEST(MapOrderTest, NamesCompareByTheirNumbersAndWithoutCase) {
  // Each name comes before the next one.
  const std::vector<std::string> ascending = {
      "",
      "-x.map",
      "1.map",
      "9.map",
      "10.map",
      "0099.map",
      "100.map",
      "a.map",
      "A1.MAP",
      "a2.map",
      "A10.map",
      "a000000012.map",
      "a123456789.map",
      "a1234567890.map",
      "a9999999999.map",
      "a12345678901.map",
      "B.MAP",
      "b.map2",
      "\xc3\xa9.map",
  };
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(NameOrderKey(ascending[i]), NameOrderKey(ascending[i + 1]))
        << ascending[i] << " before " << ascending[i + 1];
  }
  EXPECT_EQ(NameOrderKey("Map007.map"), NameOrderKey("MAP7.MAP"));
  EXPECT_EQ(NameOrderKey("a0.map"), NameOrderKey("a000.map"));
}

TEST(MapOrderTest, TheCursorStaysOnItsMapOrTheNearestShown) {
  const std::vector<std::uint32_t> shown = {7, 2, 9, 4};
  struct Case {
    std::uint32_t listed;
    int place;
  };
  const std::vector<Case> cases = {
      {2, 1},  {9, 2},  // shown: where it stands now
      {3, 3},           // hidden: the next shown in the listing, 4
      {8, 2},           // the next is 9
      {12, 2},          // none after: the last before it, 9
      {0, 1},           // the first shown, 2
  };
  for (const Case& c : cases) EXPECT_EQ(ShownPlaceOf(shown, c.listed), c.place) << c.listed;
  EXPECT_EQ(ShownPlaceOf({}, 3), -1);
}

}  // namespace
}  // namespace gl
