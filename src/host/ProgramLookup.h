// Where the programs that the interpreter and DOSBox start are found: PATH's
// directories in order, and the host's test for a file it may execute.
#pragma once

#include <string>
#include <vector>

namespace gl {

// A regular file that the host may execute.
bool IsRunnable(const std::string& path);

// PATH's directories in its order, an empty entry standing for the current
// directory.
std::vector<std::string> PathDirectories();

// The program a DOS interpreter would run for `word`: the current directory
// first, then PATH, each trying the name as it stands, then with .COM, .EXE
// and .BAT, in any case; the first such file that `accept` takes. "" when
// there is none, and for a word with a path.
std::string FindProgram(const std::string& word, bool (*accept)(const std::string& path));

// The answer to a program that was found but that the host would not run
// (no execute bit, no "#!" line, a missing interpreter): its path and the
// reason, then the key wait, so the user sees why nothing started.
void SayCannotRun(const std::string& path, int error);

}  // namespace gl
