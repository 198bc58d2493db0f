// The line shown while the game starts: light blue words around the way it
// starts in yellow, ended in light grey for whatever the game writes after.
#include "actions/RunningLine.h"

#include "browser/PageColours.h"
#include "console/terminal/TextScreen.h"

namespace gl {

void WriteRunningLine(std::string_view how, std::string_view what) {
  SetColor(RunningColours);
  Write("  Running Blood");
  SetColor(RunningHowColours);
  Write(how);
  SetColor(RunningColours);
  WriteLine(what);
  WriteLine();
  SetColor(PlainColours);
}

}  // namespace gl
