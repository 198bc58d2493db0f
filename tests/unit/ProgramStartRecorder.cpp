#include "ProgramStartRecorder.h"

#include "host/ProgramStart.h"

namespace gl {

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

namespace {

int refusedWith = 0;

}  // namespace

RefusedStarts::RefusedStarts(int error) { refusedWith = error; }
RefusedStarts::~RefusedStarts() { refusedWith = 0; }

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output) {
  StartedPrograms.push_back({path, arguments, output});
  if (refusedWith != 0) return {false, refusedWith};
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
  return {true, 0};
}

}  // namespace gl
