// The line shown while the game starts: light blue words around the way it
// starts in yellow, ended in light grey for whatever the game writes after.
#include "actions/RunningLine.h"

#include "console/terminal/TextScreen.h"

namespace gl {

void WriteRunningLine(std::string_view how, std::string_view what) {
  SetColor(9, 0);
  Write("  Running Blood");
  SetColor(14, 0);
  Write(how);
  SetColor(9, 0);
  WriteLine(what);
  WriteLine();
  SetColor(7, 0);
}

}  // namespace gl
