// The unit tests' program start: records what would have run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/ProgramStart.h"

struct StartedProgram {
  std::string line;
  std::string path;
  std::vector<std::string> arguments;
  ProgramOutput output = ProgramOutput::Terminal;
};

extern std::vector<StartedProgram> StartedPrograms;
// Runs while the "program" would run, for tests that change files meanwhile.
extern std::function<void(const StartedProgram&)> WhileProgramRuns;
