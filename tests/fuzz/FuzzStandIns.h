// The fuzz targets' terminal and program start: no I/O, and a stop of the
// program is a crash unless the target has said that it expects one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gl {

// Thrown by the program's end while stops are expected, so the target can
// look at what the stop showed and go on with the next input.
struct FuzzStop {
  int status;
};

namespace fuzz {
// false: any end of the program aborts, which libFuzzer reports as a crash.
extern bool stopsExpected;
// Makes a fresh temporary directory the current one, once per process.
void EnterScratchDirectory();
void WriteInput(const char* name, const std::uint8_t* data, std::size_t size);
}  // namespace fuzz

}  // namespace gl
