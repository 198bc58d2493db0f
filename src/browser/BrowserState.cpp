// The one browser record and map table of the process; a restart puts both
// back to their first values (Restart in flow/MainLoop.cpp).
#include "browser/BrowserState.h"

#include <algorithm>
#include <cmath>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"

namespace gl {

// Guarded lookups turn a grid index into a map's names, and EnterMaps refills the parallel arrays
// they read. The lookups hand out references into those arrays, so a reference kept across a
// refill dangles.
BrowserState State;
MapTable Maps;

const std::string& MapEntry(float index) {
  static const std::string empty;
  // Written as a negated range so that NaN, which fails every comparison, is turned away before
  // the cast; 2.5 falls to the floor test.
  if (!(index >= 0 && index <= Maps.mapCount) || std::floor(index) != index) return empty;
  const auto at = static_cast<std::size_t>(index);
  return at < Maps.entries.size() ? Maps.entries[at] : empty;
}

const std::string& DosNameOf(float index) {
  static const std::string none;
  // An empty entry covers every bad index too, so the cast below only sees a whole number in
  // range.
  if (MapEntry(index).empty()) return none;
  const auto at = static_cast<std::size_t>(index);
  return at < Maps.dosNames.size() ? Maps.dosNames[at] : none;
}

const std::string& ShownName(float index) {
  const std::string& dosName = DosNameOf(index);
  return dosName.empty() ? MapEntry(index) : dosName;
}

std::string ShownNameOf(const std::string& entry) {
  const std::string dosName = DosNameReaching(entry);
  return dosName.empty() ? entry : dosName;
}

void EnterMaps(std::vector<ListedMap> maps) {
  const std::size_t kept = std::min<std::size_t>(maps.size(), MapTableLast);
  // One blank element in each array puts the first map at index 1 in all four.
  Maps.entries.assign(1, std::string());
  Maps.dosNames.assign(1, std::string());
  Maps.sizes.assign(1, 0);
  Maps.written.assign(1, 0);
  Maps.entries.reserve(kept + 1);
  Maps.dosNames.reserve(kept + 1);
  Maps.sizes.reserve(kept + 1);
  Maps.written.reserve(kept + 1);
  for (std::size_t i = 0; i < kept; ++i) {
    Maps.entries.push_back(std::move(maps[i].name));
    Maps.dosNames.push_back(std::move(maps[i].dosName));
    Maps.sizes.push_back(maps[i].size);
    Maps.written.push_back(maps[i].written);
  }
  Maps.mapCount = static_cast<float>(kept);
  // With 100005 maps, 100000 are kept and 5 counted here.
  Maps.notShown = static_cast<float>(maps.size() - kept);
}

void EnterMaps(const std::vector<std::string>& names) {
  std::vector<ListedMap> maps;
  maps.reserve(names.size());
  for (const std::string& name : names) {
    ListedMap map{name, IsPlainDosName(name) ? UpperCase(name) : std::string()};
    DescribeHostFile(name.c_str(), map.size, map.written);
    maps.push_back(std::move(map));
  }
  EnterMaps(std::move(maps));
}

std::string ListingField(const std::string& name) {
  constexpr std::size_t FieldWidth = 16;
  std::string field = name;
  // Resizing a longer name would cut it; "CASTLE.MAP" gains six blanks.
  if (field.size() < FieldWidth) field.resize(FieldWidth, ' ');
  return field;
}

}  // namespace gl
