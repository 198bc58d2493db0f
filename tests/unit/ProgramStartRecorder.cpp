/*
 * Stands in for StartProgram without executing anything: each call is appended to StartedPrograms
 * and answered from refusedWith and endedWith. RefusedStarts and EndedPrograms set these two for
 * their lifetime, and a refusal wins over a prepared ending. WhileProgramRuns is called only for a
 * start that is not refused.
 */
#include "ProgramStartRecorder.h"

#include <utility>

#include "host/ProgramStart.h"

namespace gl {

std::vector<StartedProgram> StartedPrograms;
std::function<void(const StartedProgram&)> WhileProgramRuns;

namespace {

int refusedWith = 0;

// A program that ran a while and ended well, unless a test says otherwise.
ProgramStartResult Ran(unsigned long status = 0, int signal = 0, std::string output = {},
                       long long milliseconds = 5000) {
  ProgramStartResult r;
  r.started = true;
  r.status = status;
  r.signal = signal;
  r.output = std::move(output);
  r.milliseconds = milliseconds;
  return r;
}
ProgramStartResult endedWith = Ran();

}  // namespace

RefusedStarts::RefusedStarts(int error) { refusedWith = error; }
RefusedStarts::~RefusedStarts() { refusedWith = 0; }

EndedPrograms::EndedPrograms(unsigned long status, int signal, std::string output,
                             long long milliseconds) {
  endedWith = Ran(status, signal, std::move(output), milliseconds);
}
// Puts back the default ending, not the previous one, so two of these must not be nested.
EndedPrograms::~EndedPrograms() { endedWith = Ran(); }

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output) {
  StartedPrograms.push_back({path, arguments, output});
  if (refusedWith != 0) {
    ProgramStartResult refused;
    refused.error = refusedWith;
    return refused;
  }
  if (WhileProgramRuns) WhileProgramRuns(StartedPrograms.back());
  // A copy, so clearing the output below leaves endedWith intact for the next start.
  ProgramStartResult result = endedWith;
  if (output != ProgramOutput::Kept) result.output.clear();
  return result;
}

}  // namespace gl
