// The program's two ends, which every layer may reach: the normal end, and
// the stop on a failure. A leaf: it includes nothing of the program.
#pragma once

#include <source_location>
#include <string_view>

// Writes out the open files and ends the program.
[[noreturn]] void EndProgram();

// Shows the text with " in " and the routine that failed, closes the files,
// waits for a key and ends the program.
// The suffix is the calling C++ routine's name: renaming a routine changes what the user sees.
[[noreturn]] void StopWithError(std::string_view text,
                                std::source_location at = std::source_location::current());

// For the tests' stand-in terminals, whose program end throws instead of
// ending the process: the next stop runs whole again. The program never calls it.
void ResetStop();
