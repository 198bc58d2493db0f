/*
 * Replaces StartProgram with one that executes nothing: it logs the call, refused or not, then
 * returns false while a RefusedStarts lives, or else runs WhileProgramRuns if set and returns
 * true.
 */
#include "RecordingRunner.h"

#include "host/ProgramStart.h"

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

namespace {
bool refusing = false;
}  // namespace

RefusedStarts::RefusedStarts() { refusing = true; }
RefusedStarts::~RefusedStarts() { refusing = false; }

bool StartProgram(const std::string& line, const std::string& path,
                  const std::vector<std::string>& arguments, ProgramOutput output) {
  StartedPrograms.push_back({line, path, arguments, output});
  if (refusing) return false;
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
  return true;
}
