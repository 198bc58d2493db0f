// The unit tests' program start: records what would have run, and can
// refuse a start as a host that cannot execute the file does.
#pragma once

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "host/ProgramStart.h"

namespace gl {

struct StartedProgram {
  std::string path;
  std::vector<std::string> arguments;
  ProgramOutput output = ProgramOutput::Terminal;
};

// Every start, in order; a refused one too.
extern std::vector<StartedProgram> StartedPrograms;
// Runs while the "program" would run, for tests that change files meanwhile.
extern std::function<void(const StartedProgram&)> WhileProgramRuns;

// While one lives, every start fails as one whose exec the host refuses
// with `error`.
struct RefusedStarts {
  explicit RefusedStarts(int error = ENOEXEC);
  ~RefusedStarts();
  RefusedStarts(const RefusedStarts&) = delete;
  RefusedStarts& operator=(const RefusedStarts&) = delete;
};

// While one lives, every start runs and ends with `status` or by `signal`,
// having written `output` (kept for a Kept program) in `milliseconds`.
struct EndedPrograms {
  explicit EndedPrograms(unsigned long status, int signal = 0, std::string output = {},
                         long long milliseconds = 5000);
  ~EndedPrograms();
  EndedPrograms(const EndedPrograms&) = delete;
  EndedPrograms& operator=(const EndedPrograms&) = delete;
};

}  // namespace gl
