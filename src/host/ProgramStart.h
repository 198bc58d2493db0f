// Starts an external program from an argument vector and waits for it.
// ProgramStartReal.cpp hands the terminal over; the unit tests record instead.
#pragma once

#include <string>
#include <vector>

// `line` is the command line as the caller gave it, `path` the program found,
// `arguments` the vector with the program name first.
void StartProgram(const std::string& line, const std::string& path,
                  const std::vector<std::string>& arguments);
