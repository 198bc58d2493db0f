// The program's entry: --help and --version are answered without the
// terminal; otherwise the terminal opens and the browser runs until its end.
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/terminal/EndScreen.h"
#include "console/terminal/Terminal.h"
#include "flow/CommandLine.h"
#include "flow/MainLoop.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const gl::CommandLineAnswer answer = gl::AnswerCommandLine(arguments);
  if (!answer.run) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
    return std::fflush(stdout) == 0 ? answer.status : 1;
  }
  gl::InstallEndScreen();
  gl::OpenTerminal();
  gl::RunProgram();
}
