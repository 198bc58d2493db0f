// The micro-benchmarks start no program; a hand-over that reached this would
// mean a benchmark left the paths it is meant to time.
#include <cstdio>
#include <cstdlib>

#include "host/ProgramStart.h"

namespace gl {

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput) {
  std::fprintf(stderr, "micro: unexpected program start: %s", path.c_str());
  for (std::size_t i = 1; i < arguments.size(); ++i)
    std::fprintf(stderr, " %s", arguments[i].c_str());
  std::fprintf(stderr, "\n");
  std::abort();
}

}  // namespace gl
