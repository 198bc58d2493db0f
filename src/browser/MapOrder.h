// The grid's orders and its filter, as pure functions over the listing: what
// the grid shows is a list of positions in the listing, in the order shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

enum class MapOrder : std::uint8_t { Listing, Name, Date, Size, LastPlayed };

// The order after this one, back to the listing's after the last.
MapOrder NextOrder(MapOrder order);
// What the status line says of an order: "by name", "by date", "by size",
// "last played"; "" for the listing's own order, the default.
std::string_view OrderWords(MapOrder order);

// What the orders and the filter look at, one a map, in the listing's order.
struct OrderFacts {
  std::string_view name;      // the file's name
  std::int64_t modified = 0;  // the file's time, seconds since 1970
  std::uintmax_t size = 0;    // its length in bytes
  std::int64_t lastPlayed = 0;
  bool played = false;  // played or marked finished
};

// The key that the order by name sorts by: case folded, and every run of
// digits compared by its value, so that MAP2 comes before MAP10.
std::string NameOrderKey(std::string_view name);

// The positions of `maps` in the order asked for, only those not yet played
// when `unplayedOnly`. By name A to Z; by date newest first; by size largest
// first; by last played the most recent first, then the maps never played.
// Ties keep the listing's order. `nameKeys`, when given, holds NameOrderKey
// of every name, so that a listing sorts by name without making them anew.
std::vector<std::uint32_t> ArrangeMaps(std::span<const OrderFacts> maps, MapOrder order,
                                       bool unplayedOnly,
                                       std::span<const std::string> nameKeys = {});

// Where the map at listing position `listed` stands in `shown`; when it is
// not shown, the first shown map after it in the listing, else the last one
// before it; -1 when nothing is shown.
int ShownPlaceOf(std::span<const std::uint32_t> shown, std::uint32_t listed);

}  // namespace gl
