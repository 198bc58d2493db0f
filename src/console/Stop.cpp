// The ends of the program: the end hooks of the units that hold state, and
// the stop's reason, which the screen the terminal installed shows.
#include "console/Stop.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string>

#include "console/StopTestSeam.h"

namespace gl {

namespace {

bool stopping = false;

// Few units keep state beyond the process; the lists are plain arrays, so
// that a signal handler may read the one it runs.
constexpr std::size_t HookCount = 4;
std::array<EndHook, HookCount> endHooks{};
std::size_t endHookCount = 0;
std::array<SignalEndHook, HookCount> signalEndHooks{};
volatile std::sig_atomic_t signalEndHookCount = 0;

void RunEndHooks(EndWay way) {
  for (std::size_t i = endHookCount; i > 0; --i) endHooks[i - 1](way);
}

StopScreen stopScreen = nullptr;
ProgramExit programExit = nullptr;

// Without a screen installed (a failure before the terminal is there) the
// process ends at once with the status.
[[noreturn]] void EndProcess(int status) {
  if (programExit != nullptr) programExit(status);
  std::_Exit(status);
}

void CloseFilesAtStop() { RunEndHooks(EndWay::Stop); }

// "void {anonymous}::DrawStatusLine(int)" names the routine DrawStatusLine.
// Clang spells the anonymous namespace "(anonymous namespace)", whose
// parenthesis would read as the start of the parameters.
std::string RoutineName(std::string_view function) {
  constexpr std::string_view Anonymous = "(anonymous namespace)::";
  std::string name(function);
  for (std::size_t p = name.find(Anonymous); p != std::string::npos; p = name.find(Anonymous)) {
    name.erase(p, Anonymous.size());
  }
  function = name;
  function = function.substr(0, function.find('('));
  const std::size_t blank = function.rfind(' ');
  if (blank != std::string_view::npos) function.remove_prefix(blank + 1);
  const std::size_t scope = function.rfind("::");
  if (scope != std::string_view::npos) function.remove_prefix(scope + 2);
  return std::string(function);
}

}  // namespace

void OnEnd(EndHook hook) {
  if (endHookCount == HookCount) std::terminate();  // a unit more than the list was made for
  endHooks[endHookCount++] = hook;
}

void OnSignalEnd(SignalEndHook hook) {
  const std::size_t count = static_cast<std::size_t>(signalEndHookCount);
  if (count == HookCount) std::terminate();
  signalEndHooks[count] = hook;  // set before it counts
  signalEndHookCount = static_cast<std::sig_atomic_t>(count + 1);
}

void RunSignalEndHooks() {
  for (auto i = static_cast<std::size_t>(signalEndHookCount); i > 0; --i) signalEndHooks[i - 1]();
}

void SetEndScreen(StopScreen show, ProgramExit exit) {
  stopScreen = show;
  programExit = exit;
}

void EndProgram(int status) {
  RunEndHooks(EndWay::Normal);
  EndProcess(status);
}

void StopWithError(std::string_view text, std::source_location at) { StopWithError(text, {}, at); }

void StopWithError(std::string_view text, std::string_view file, std::source_location at) {
  // A failure while stopping (a file that cannot be written out, a broken
  // terminal) must not loop back here.
  if (stopping) EndProcess(FailureStatus);
  stopping = true;
  std::string message(text);
  const std::string routine = RoutineName(at.function_name());
  if (!routine.empty()) message += " in " + routine;
  if (!file.empty()) message += (routine.empty() ? " in file " : ", file ") + std::string(file);
  if (stopScreen != nullptr) {
    stopScreen(message, CloseFilesAtStop);
  } else {
    CloseFilesAtStop();
  }
  EndProcess(FailureStatus);
}

void ResetStop() { stopping = false; }

}  // namespace gl
