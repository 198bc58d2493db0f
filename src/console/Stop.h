// The program's two ends, which every layer may reach: the normal end, and
// the stop on a failure. A leaf: it includes nothing of the program.
#pragma once

#include <source_location>
#include <string_view>

namespace gl {

// The exit status of an end that reports a failure: the stop, and the end
// of a directory without maps.
constexpr int FailureStatus = 1;

// Runs the end hooks (the open files are written out) and ends the program
// with the status.
[[noreturn]] void EndProgram(int status = 0);

// Shows the text with " in " and the routine that failed, runs the end hooks
// (the files are closed), waits for a key and ends the program with FailureStatus.
// The suffix is the calling C++ routine's name: renaming a routine changes what the user sees.
[[noreturn]] void StopWithError(std::string_view text,
                                std::source_location at = std::source_location::current());
// The same, for a failure on a file: the suffix goes on with ", file " and its name.
[[noreturn]] void StopWithError(std::string_view text, std::string_view file,
                                std::source_location at = std::source_location::current());

// How an end came: the normal end, whose hooks may stop the program on a
// failure, or the stop, which is under way already, so its hooks report none.
enum class EndWay { Normal, Stop };

// What a unit that holds state beyond the process (files being written) does
// at an end, before the terminal closes. The last registered runs first.
using EndHook = void (*)(EndWay way);
void OnEnd(EndHook hook);
// The same for an end by a signal, run from the handler: the hook must be
// async-signal-safe, and so is RunSignalEndHooks.
using SignalEndHook = void (*)();
void OnSignalEnd(SignalEndHook hook);
void RunSignalEndHooks();

// What the terminal does at the ends, installed once it is there: the stop's
// screen shows the reason, calls closeFiles (the end hooks) and waits for a
// key; the exit restores the terminal and ends the process with the status.
using StopScreen = void (*)(std::string_view reason, void (*closeFiles)());
using ProgramExit = void (*)(int status);
void SetEndScreen(StopScreen show, ProgramExit exit);

}  // namespace gl
