// Any bytes as the position file. LoadPosition must never stop the program:
// whatever the file holds, the browser starts. TryReadNumber on the same
// bytes never stops it either, shows nothing, gives only finite values, and
// every call before the end moves on through the file. A save of whatever
// was loaded reads back to values whose next save writes the very same file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzStandIns.h"
#include "browser/BrowserState.h"
#include "browser/Position.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"

using namespace gl;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "position file: %s\n", what);
  std::abort();
}

std::string ReadBack(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Each call before the end takes at least one byte, so in a file of n bytes
// the end has come after n calls, and every later call finds nothing.
void ReadAllNumbers(std::size_t size) {
  const CellBuffer before = Screen.cells;
  const int channel = FreeChannel();
  OpenFile(channel, "numbers.txt", FileMode::Input);
  for (std::size_t calls = 0; calls < size; ++calls) {
    float value = 0;
    if (TryReadNumber(channel, value) && !std::isfinite(value)) Fail("a number is not finite");
  }
  for (int past = 0; past < 2; ++past) {
    float value = 0;
    if (TryReadNumber(channel, value)) Fail("TryReadNumber goes on without reaching the end");
  }
  CloseFile(channel);
  if (Screen.cells != before) Fail("TryReadNumber showed something");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  ResetTextScreen();

  fuzz::WriteInput("numbers.txt", data, size);
  ReadAllNumbers(size);

  ResetTextScreen();
  fuzz::WriteInput("position.zok", data, size);
  State = BrowserState{};
  LoadPosition();
  if (FreeChannel() != 1) Fail("LoadPosition left its channel open");

  SavePosition();
  const std::string first = ReadBack("position.zok");
  State = BrowserState{};
  LoadPosition();
  SavePosition();
  if (ReadBack("position.zok") != first) Fail("a saved position does not read back");
  return 0;
}
