// The one string a Windows program is started with: each argument quoted so
// that the program's CommandLineToArgvW (and the C runtime's parse) reads
// the argument vector back exactly, with nothing a shell would interpret.
#pragma once

#include <string>
#include <vector>

namespace gl {

// `arguments` starts with the program name, which is read back by a rule of
// its own (up to the closing quote, backslashes taken as they stand).
std::string QuoteCommandLine(const std::vector<std::string>& arguments);

}  // namespace gl
