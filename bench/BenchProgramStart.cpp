// The micro-benchmarks start no program; a hand-over that reached this would
// mean a benchmark left the paths it is meant to time.
#include <cstdio>
#include <cstdlib>

#include "host/ProgramStart.h"

bool StartProgram(const std::string& line, const std::string&, const std::vector<std::string>&,
                  ProgramOutput) {
  std::fprintf(stderr, "micro: unexpected program start: %s\n", line.c_str());
  std::abort();
}
