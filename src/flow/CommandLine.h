// The program's arguments: none starts the browser; --help and --version
// answer and end; anything else is a usage error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

struct CommandLineAnswer {
  bool run = true;  // start the browser
  int status = 0;   // the exit status when not
  std::string out;  // for standard output
  std::string err;  // for standard error
};

CommandLineAnswer AnswerCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace gl
