// The program's entry: --help and --version are answered without the
// terminal; otherwise the terminal opens and the browser runs until its end.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/EndScreen.h"
#include "console/terminal/Terminal.h"
#include "flow/CommandLine.h"
#include "flow/MainLoop.h"
#include "host/Settings.h"

namespace {

// Writes the whole text to standard output and flushes it; 0 when all went
// out, else the error of the write that failed. A full disk, a closed output
// or a pipe whose reader has gone would otherwise pass for success once the
// text is larger than the C library's buffer.
int WriteStandardOutput(const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  if (written) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const gl::CommandLineAnswer answer = gl::AnswerCommandLine(arguments);
  if (!answer.run) {
    const int error = WriteStandardOutput(answer.out);
    std::fputs(answer.err.c_str(), stderr);
    if (error == 0) return answer.status;
    std::fprintf(stderr, "gravelantern: standard output: %s\n", std::strerror(error));
    return 1;
  }
  gl::CurrentSettings = answer.settings;
  gl::InstallEndScreen();
  gl::OpenTerminal();
  gl::RunProgram();
}
