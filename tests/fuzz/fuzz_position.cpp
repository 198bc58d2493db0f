// Any bytes as the position file. LoadPosition must never stop the program:
// whatever the file holds, the browser starts. ReadNumber on the same bytes
// may stop only with "Input past end of file", and every call before that
// stop moves on through the file. A save of whatever was loaded reads back
// to values whose next save writes the very same file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzStandIns.h"
#include "console/FileChannels.h"
#include "console/TextScreen.h"
#include "flow/BrowserState.h"
#include "flow/Position.h"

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

// The number of ReadNumber calls before the stop; each call takes at least
// one byte, so a file of n bytes allows at most n + 1 of them.
void ReadAllNumbers(std::size_t size) {
  fuzz::stopsExpected = true;
  const int channel = FreeChannel();
  OpenFile(channel, "numbers.txt", FileMode::Input);
  std::size_t calls = 0;
  try {
    for (;;) {
      ReadNumber(channel);
      if (++calls > size + 1) Fail("ReadNumber goes on without reaching the end");
    }
  } catch (const FuzzStop&) {
    fuzz::stopsExpected = false;
    if (!fuzz::ScreenShows("Input past end of file")) Fail("ReadNumber stopped with another text");
  }
  if (FreeChannel() != 1) Fail("a channel stayed open after the stop");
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
