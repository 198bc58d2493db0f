#include "RecordingRunner.h"

#include "host/ProgramStart.h"

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

void StartProgram(const std::string& line, const std::string& path,
                  const std::vector<std::string>& arguments, ProgramOutput output) {
  StartedPrograms.push_back({line, path, arguments, output});
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
}
