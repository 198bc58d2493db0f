// The one browser record and map table of the process; a restart puts both
// back to their first values (Restart in flow/MainLoop.cpp).
#include "browser/BrowserState.h"

#include <cmath>

namespace gl {

BrowserState State;
MapTable Maps;

const std::string& MapEntry(float index) {
  static const std::string empty;
  if (!(index >= 0 && index <= MapTableLast) || std::floor(index) != index) return empty;
  return Maps.entries[static_cast<std::size_t>(index)];
}

}  // namespace gl
