// The unit tests' program start: records what would have run.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct StartedProgram {
  std::string line;
  std::string path;
  std::vector<std::string> arguments;
};

extern std::vector<StartedProgram> StartedPrograms;
// Runs while the "program" would run, for tests that change files meanwhile.
extern std::function<void(const StartedProgram&)> WhileProgramRuns;
