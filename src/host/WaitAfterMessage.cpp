// The pause after a message: the lines, DOS's prompt, one key, a line end, so
// that the next output starts on a fresh line below the prompt.
#include "host/WaitAfterMessage.h"

#include "console/terminal/Keyboard.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

long pauses = 0;

}  // namespace

long PausesShown() { return pauses; }

void WaitAfterMessage(std::initializer_list<std::string_view> lines) {
  ++pauses;
  for (std::string_view line : lines) WriteLine(line);
  Write("Press any key to continue . . .");
  WaitKey();
  WriteLine();
}

void WaitAfterProgram(const std::vector<std::string>& lines) {
  ++pauses;
  for (const std::string& line : lines) WriteLine(line);
  Write("Press any key to continue . . .");
  // The keys go before the prompt shows, not after: a key pressed as soon
  // as the prompt is seen answers it.
  DiscardKeys();
  PresentScreen();
  WaitKey();
  WriteLine();
  InvalidateTerminal();
}

}  // namespace gl
