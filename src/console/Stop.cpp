// The ends of the program: the stop writes its reason over the screen as it
// stands, so the user sees where the failure came, and waits for a key.
#include "console/Stop.h"

#include <array>
#include <csignal>
#include <exception>
#include <string>

#include "console/StopTestSeam.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"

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

// The stop's text goes to the console as plain characters: every cell keeps
// the attribute it had.
void WritePlain(std::string_view text) {
  for (char c : text) {
    if (Screen.column > ScreenColumns) WriteLine();
    const int row = Screen.row;
    const int column = Screen.column;
    const int attribute = AttributeAt(row, column);
    Write(std::string_view(&c, 1));
    SetAttribute(row, column, attribute);
  }
}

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

void EndProgram(int status) {
  RunEndHooks(EndWay::Normal);
  CloseTerminalAndExit(status);
}

void StopWithError(std::string_view text, std::source_location at) { StopWithError(text, {}, at); }

void StopWithError(std::string_view text, std::string_view file, std::source_location at) {
  // A failure while stopping (a file that cannot be written out, a broken
  // terminal) must not loop back here.
  if (stopping) CloseTerminalAndExit(FailureStatus);
  stopping = true;
  std::string message(text);
  const std::string routine = RoutineName(at.function_name());
  if (!routine.empty()) message += " in " + routine;
  if (!file.empty()) message += (routine.empty() ? " in file " : ", file ") + std::string(file);
  WriteLine();
  WritePlain(message);
  WriteLine();
  RunEndHooks(EndWay::Stop);  // the files are closed between the reason and the key
  WriteLine();
  WritePlain("Hit any key to return to system");
  PresentScreen();  // the reason is on the screen during the pause, not after it
  PauseTerminal(500);
  DiscardKeys();
  WaitKey();
  WriteLine();
  CloseTerminalAndExit(FailureStatus);
}

void ResetStop() { stopping = false; }

}  // namespace gl
