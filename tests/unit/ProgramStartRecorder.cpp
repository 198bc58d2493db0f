#include "ProgramStartRecorder.h"

#include <string_view>

#include "host/CommandShell.h"
#include "host/ProgramStart.h"

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

namespace {

bool refusing = false;
std::string lineRunning;

// The program start is not given the line, so the recorder takes it where it
// enters the interpreter; installed before any test runs.
void NoteLine(std::string_view line) { lineRunning = line; }
[[maybe_unused]] const bool noting = (CommandLineWatcher = NoteLine, true);

}  // namespace

RefusedStarts::RefusedStarts() { refusing = true; }
RefusedStarts::~RefusedStarts() { refusing = false; }

bool StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                  ProgramOutput output) {
  StartedPrograms.push_back({lineRunning, path, arguments, output});
  if (refusing) return false;
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
  return true;
}
