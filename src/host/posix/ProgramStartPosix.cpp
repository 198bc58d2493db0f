// Runs a program found by the interpreter, or the COMSPEC interpreter, with
// the terminal handed over; waits for it like system() but without a shell.
#include "host/ProgramStart.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/Stop.h"
#include "console/terminal/Terminal.h"

namespace gl {

namespace {

[[noreturn]] void ExecChild(const std::string& path, const std::vector<std::string>& arguments,
                            int kept, int report) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  for (int s = 1; s < NSIG; ++s) {
    if (s != SIGKILL && s != SIGSTOP) sigaction(s, &standard, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (kept >= 0) {
    dup2(kept, STDOUT_FILENO);
    dup2(kept, STDERR_FILENO);
  }

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  const int error = errno;
  ssize_t ignored = write(report, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

// Waits for the child as waitpid with WUNTRACED does, reading the kept
// output meanwhile, and returns what waitpid returned. At an end or a stop
// what is waiting is read first, for KeptDrainMs at most; a program the child
// left running with the pipe open does not hold the wait up.
pid_t WaitReadingKeptOutput(int from, pid_t child, int& status, std::string& kept) {
  pid_t reported = 0;
  bool open = true;
  long long drainEnd = 0;
  for (;;) {
    if (reported != 0 && TerminalClockMs() >= drainEnd) break;
    pollfd watched{from, POLLIN, 0};
    const int ready = open ? poll(&watched, 1, reported != 0 ? 0 : 100) : 0;
    if (ready > 0) {
      char buffer[4096];
      const ssize_t n = read(from, buffer, sizeof buffer);
      if (n > 0) {
        kept.append(buffer, static_cast<std::size_t>(n));
        if (kept.size() > 2 * KeptOutputBytes) kept.erase(0, kept.size() - KeptOutputBytes);
        // A child that writes all the time is still asked after.
        if (reported != 0) continue;
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        open = false;
      }
    }
    if (reported != 0) break;
    reported = waitpid(child, &status, open ? WNOHANG | WUNTRACED : WUNTRACED);
    if (reported < 0) break;
    if (reported != 0) drainEnd = TerminalClockMs() + KeptDrainMs;
  }
  if (kept.size() > KeptOutputBytes) kept.erase(0, kept.size() - KeptOutputBytes);
  return reported;
}

}  // namespace

ProgramStartResult StartProgram(const std::string& path, const std::vector<std::string>& arguments,
                                ProgramOutput output) {
  int report[2];
  if (pipe(report) != 0) StopWithError("Out of memory");
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[1], F_SETFD, FD_CLOEXEC);
  int kept[2] = {-1, -1};
  if (output == ProgramOutput::Kept) {
    if (pipe(kept) != 0) StopWithError("Out of memory");
    fcntl(kept[0], F_SETFD, FD_CLOEXEC);
    fcntl(kept[1], F_SETFD, FD_CLOEXEC);
  }
  ProgramStartResult result;

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {};
  struct sigaction oldQuit {};
  struct sigaction oldStop {};

  SuspendTerminal();
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  // Ctrl+Z while the program runs belongs to it, as Ctrl+C does.
  sigaction(SIGTSTP, &ignore, &oldStop);
  // An end signal that comes before the child is noted would miss it.
  sigset_t ends;
  sigset_t before;
  sigemptyset(&ends);
  sigaddset(&ends, SIGTERM);
  sigaddset(&ends, SIGHUP);
  sigprocmask(SIG_BLOCK, &ends, &before);
  const long long startedAt = TerminalClockMs();
  const pid_t child = fork();
  if (child == 0) ExecChild(path, arguments, kept[1], report[1]);
  const int forkError = errno;
  if (child > 0) NoteChildProgram(child);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  close(report[1]);
  if (kept[1] >= 0) close(kept[1]);

  int execError = 0;
  if (child > 0) {
    ssize_t n;
    do {
      n = read(report[0], &execError, sizeof execError);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof execError)) execError = 0;
    // As a shell waits for its job: a program that stops (Ctrl+Z, SIGSTOP,
    // SIGTTIN) stops the browser with it, and goes on when the browser does.
    int status = 0;
    for (;;) {
      const pid_t reported = kept[0] >= 0
                                 ? WaitReadingKeptOutput(kept[0], child, status, result.output)
                                 : waitpid(child, &status, WUNTRACED);
      if (reported < 0 && errno == EINTR) continue;
      if (reported != child || !WIFSTOPPED(status)) break;
      const pid_t group = getpgid(child);
      StopWithProgram();
      // One that made a process group of its own is continued whole.
      kill(group > 0 && group != getpgrp() ? -group : child, SIGCONT);
    }
    NoteChildProgram(0);
    result.milliseconds = TerminalClockMs() - startedAt;
    if (WIFEXITED(status)) result.status = static_cast<unsigned long>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  }
  close(report[0]);
  if (kept[0] >= 0) close(kept[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  sigaction(SIGTSTP, &oldStop, nullptr);
  const bool failed = execError == 0 && (result.status != 0 || result.signal != 0);
  if (failed && output == ProgramOutput::Terminal) {
    ResumeTerminalUnderOutput();
  } else {
    ResumeTerminal();
  }

  if (child < 0) {
    StopWithError(forkError == ENOMEM || forkError == EAGAIN ? "Out of memory"
                                                             : "Illegal function call");
  }
  if (execError == ENOMEM || execError == E2BIG) StopWithError("Out of memory");
  result.started = execError == 0;
  result.error = execError;
  return result;
}

}  // namespace gl
