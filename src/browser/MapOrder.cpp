// The grid's orders: sorts of listing positions, each tie broken by the
// listing's own order, so that an order is the same on every run.
#include "browser/MapOrder.h"

#include <algorithm>
#include <array>

#include "console/AsciiText.h"

namespace gl {

namespace {

struct OrderName {
  MapOrder order;
  std::string_view words;
};
// The rows stand in the enum's own order, because NextOrder uses an order's numeric value as an
// index here. A new order needs its row at the matching place.
constexpr std::array<OrderName, 5> Orders = {{
    {MapOrder::Listing, ""},
    {MapOrder::Name, "by name"},
    {MapOrder::Date, "by date"},
    {MapOrder::Size, "by size"},
    {MapOrder::LastPlayed, "last played"},
}};

// Marks a run of ten digits or more in a key: after every shorter run's
// length (the digits '1' to '9'), before every letter.
constexpr char LongRun = ':';

template <typename Before>
void SortPositions(std::vector<std::uint32_t>& positions, Before before) {
  // std::sort does not keep equal elements in place, so positions that compare equal both ways are
  // settled by the smaller listing position.
  std::sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (before(a, b)) return true;
    if (before(b, a)) return false;
    return a < b;
  });
}

}  // namespace

MapOrder NextOrder(MapOrder order) {
  // From LastPlayed, value 4, this gives 5, which is past the table's end, so the cycle starts
  // again at Listing.
  const auto at = static_cast<std::size_t>(order) + 1;
  return at < Orders.size() ? Orders[at].order : MapOrder::Listing;
}

std::string_view OrderWords(MapOrder order) {
  for (const OrderName& o : Orders) {
    if (o.order == order) return o.words;
  }
  return {};
}

// Keys are compared as plain text: "map2" becomes "MAP12" and "MAP10" becomes "MAP210", and the
// length digit 1 sorts before 2. "MAP07" and "MAP7" get the same key, so their order is left to
// the tie rule.
std::string NameOrderKey(std::string_view name) {
  std::string key;
  key.reserve(name.size() + 4);
  for (std::size_t i = 0; i < name.size();) {
    if (name[i] < '0' || name[i] > '9') {
      key += UpperCase(name[i++]);
      continue;
    }
    // A run of digits goes in as its length and then its digits, without
    // leading zeros: a shorter number is a smaller one.
    while (i + 1 < name.size() && name[i] == '0' && name[i + 1] >= '0' && name[i + 1] <= '9') ++i;
    std::size_t end = i;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    const std::size_t length = end - i;
    if (length <= 9) {
      key += static_cast<char>('0' + length);
    } else {
      key += LongRun;
      // The length takes two digits here, so a run of 12 digits starts with ":12".
      key += static_cast<char>('0' + std::min<std::size_t>(length / 10, 9));
      key += static_cast<char>('0' + length % 10);
    }
    key.append(name.substr(i, length));
    i = end;
  }
  return key;
}

std::vector<std::uint32_t> ArrangeMaps(std::span<const OrderFacts> maps, MapOrder order,
                                       bool unplayedOnly, std::span<const std::string> nameKeys) {
  std::vector<std::uint32_t> positions;
  positions.reserve(maps.size());
  // Positions are gathered in ascending order, so the listing's order needs no sort afterwards.
  for (std::size_t i = 0; i < maps.size(); ++i) {
    if (!unplayedOnly || !maps[i].played) positions.push_back(static_cast<std::uint32_t>(i));
  }
  switch (order) {
    case MapOrder::Listing: break;
    case MapOrder::Name: {
      // Declared outside the block below because nameKeys may come to view it, and the sort still
      // reads through that view.
      std::vector<std::string> made;
      // The keys are indexed by listing position, so a span of another length, such as the empty
      // default, is replaced by keys made here.
      if (nameKeys.size() != maps.size()) {
        made.reserve(maps.size());
        for (const OrderFacts& m : maps) made.push_back(NameOrderKey(m.name));
        nameKeys = made;
      }
      SortPositions(positions,
                    [&](std::uint32_t a, std::uint32_t b) { return nameKeys[a] < nameKeys[b]; });
      break;
    }
    case MapOrder::Date:
      SortPositions(positions, [&](std::uint32_t a, std::uint32_t b) {
        return maps[a].modified > maps[b].modified;
      });
      break;
    case MapOrder::Size:
      SortPositions(positions,
                    [&](std::uint32_t a, std::uint32_t b) { return maps[a].size > maps[b].size; });
      break;
    case MapOrder::LastPlayed:
      SortPositions(positions, [&](std::uint32_t a, std::uint32_t b) {
        return maps[a].lastPlayed > maps[b].lastPlayed;
      });
      break;
  }
  return positions;
}

int ShownPlaceOf(std::span<const std::uint32_t> shown, std::uint32_t listed) {
  int after = -1;
  int before = -1;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const std::uint32_t p = shown[k];
    if (p == listed) return static_cast<int>(k);
    // Keeps the place of the nearest listing position above the one sought, whatever the shown
    // order. With shown {5, 1, 8}, listed 4 gives place 0 (the 5), and listed 9 has none after it
    // and gives place 2 (the 8).
    if (p > listed && (after < 0 || p < shown[static_cast<std::size_t>(after)])) {
      after = static_cast<int>(k);
    }
    if (p < listed && (before < 0 || p > shown[static_cast<std::size_t>(before)])) {
      before = static_cast<int>(k);
    }
  }
  return after >= 0 ? after : before;
}

}  // namespace gl
