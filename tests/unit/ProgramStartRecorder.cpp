#include "ProgramStartRecorder.h"

#include <string_view>

#include "host/CommandShell.h"
#include "host/ProgramStart.h"

namespace gl {

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

namespace {

int refusedWith = 0;
std::string lineRunning;

// The program start is not given the line, so the recorder takes it where it
// enters the interpreter; installed before any test runs.
void NoteLine(std::string_view line) { lineRunning = line; }
[[maybe_unused]] const bool noting = (CommandLineWatcher = NoteLine, true);

}  // namespace

RefusedStarts::RefusedStarts(int error) { refusedWith = error; }
RefusedStarts::~RefusedStarts() { refusedWith = 0; }

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output) {
  StartedPrograms.push_back({lineRunning, path, arguments, output});
  if (refusedWith != 0) return {false, refusedWith};
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
  return {true, 0};
}

}  // namespace gl
