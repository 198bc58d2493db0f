// Where the interpreter finds the programs it starts, as DOS looks: here,
// then PATH; and what the user is told of one that the host will not run.
#pragma once

#include <string>

namespace gl {

// The program a DOS interpreter would run for `word`: the current directory
// first, then PATH, each trying the name as it stands, then with .COM, .EXE
// and .BAT, in any case; the first such file that `accept` takes. "" when
// there is none, and for a word with a path.
std::string FindProgram(const std::string& word, bool (*accept)(const std::string& path));

// The line under "Bad command or file name": what was looked for, and where.
std::string NotFoundText(const std::string& word);

// "blood ended with status 3", "blood ended by signal 11": the file name of
// `path` and how it ended.
std::string EndText(const std::string& path, unsigned long status, int signal);

// The answer to a program that was found but that the host would not run
// (no execute bit, no "#!" line, a missing interpreter): its path and the
// reason, then the key wait, so the user sees why nothing started.
void SayCannotRun(const std::string& path, int error);

}  // namespace gl
