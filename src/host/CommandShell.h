// Runs one command line at a time: COMSPEC when set, otherwise the built-in
// interpreter (echo, del, dir /w, external programs started without a shell).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

void RunCommand(std::string_view line);

// Whether the interpreter takes the file for a program word: a host
// program, a DOS program (run under DOSBox), or a script even without its
// execute bit (which is then named as the reason it does not run).
bool IsStartable(const std::string& path);

// A program word and its argument vector (the word first), found and started
// as the built-in interpreter starts a line's program: one that cannot be
// found or run is answered with why, a DOS program runs `dosLine` under
// DOSBox. For names that a DOS line cannot carry (blanks, any length).
void RunProgram(const std::string& word, const std::vector<std::string>& arguments,
                std::string_view dosLine);
// The same for a program found already, or named by its path.
void RunFoundProgram(const std::string& path, const std::vector<std::string>& arguments,
                     std::string_view dosLine);

}  // namespace gl
