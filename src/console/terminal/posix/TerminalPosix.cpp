// The real terminal: the 80x25 cells mirrored to the top-left of its alternate
// screen with the frame diff, and one restore that every way out runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/Stop.h"
#include "console/terminal/BrailleGlyphs.h"
#include "console/terminal/ExtraSignals.h"
#include "console/terminal/KeyDecoder.h"
#include "console/terminal/PrintBack.h"
#include "console/terminal/SideArea.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TerminalType.h"
#include "console/terminal/TextScreen.h"
#include "console/terminal/VtScreen.h"
#include "console/terminal/WideArea.h"
#include "console/terminal/posix/LocaleGlyphs.h"
#include "console/terminal/posix/TerminfoFiles.h"

namespace gl {

namespace {

// Signals are caught only where the process would otherwise end; one that
// the parent set to be ignored (nohup) stays ignored. ExtraEndSignals adds
// those of this system beyond the standard ones.
constexpr int EndSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
    SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
};

constexpr std::string_view Device = "terminal";  // as the size texts call it

constexpr int ChildWaitSteps = 100;  // of 10 ms: how long an ended child may take

enum class PrintBack { Screen, Nothing };

termios original{};
termios raw{};
std::atomic<int> terminalTaken{0};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t givenBack = 0;   // suspended: the shell has the terminal
volatile sig_atomic_t handedOver = 0;  // a started program has it
volatile sig_atomic_t childPid = 0;
bool foregroundOwned = false;  // the foreground was the browser's before a hand-over
bool stopsCaught = false;      // SIGTSTP was not set to be ignored by the parent
char finalLine[ScreenColumns + 2];
volatile sig_atomic_t finalLineLength = -1;  // -1: print back the screen
char printBack[PrintBackCapacity];

PresentState present;

// A terminal left non-blocking (by a program, or by whoever started the
// browser) takes the rest of a frame once it can: a frame cut short would
// leave the screen half one page, half another. Async-signal-safe.
void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd writable{STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
      }
      return;  // the terminal is gone; nothing is left to show things on
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Returns whether there was anything to write.
bool WriteAll(std::string_view text) {
  WriteAll(text.data(), text.size());
  return !text.empty();
}

// TCSANOW: keys typed while the modes change stay in the input queue.
void SetModes(const termios& modes) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

// Whether the browser's process group holds the terminal's foreground; a
// terminal that names none (it hung up, or it is not the controlling one)
// stops nobody either. Async-signal-safe.
bool HoldsForeground() {
  const pid_t holder = tcgetpgrp(STDIN_FILENO);
  return holder < 0 || holder == getpgrp();
}

// Makes the group the foreground, also from the background, where the
// change would otherwise stop the browser. Async-signal-safe.
void GiveForeground(pid_t group) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &before);
  tcsetpgrp(STDIN_FILENO, group);
  sigaction(SIGTTOU, &before, nullptr);
}

void TakeForeground() { GiveForeground(getpgrp()); }

// The terminal is the browser's to change: it holds the foreground, or a
// program it started took the foreground from it and is taken it back from.
bool MayChangeTerminal() {
  if (HoldsForeground()) return true;
  if (!handedOver || givenBack || !foregroundOwned) return false;
  TakeForeground();
  return true;
}

// Idempotent and async-signal-safe: fixed bytes, write() and tcsetattr only.
// From the background it leaves the terminal alone: a change of modes there
// would stop the process again, and the shell in front has set the terminal
// up for itself.
void RestoreTerminal(PrintBack what) {
  if (terminalTaken.exchange(0) == 0) return;
  if (!MayChangeTerminal()) return;
  WriteAll(GiveBackModes);
  if (!givenBack) WriteAll(LeaveAlternateScreen);
  if (what == PrintBack::Screen) {
    if (finalLineLength >= 0) {
      WriteAll(finalLine, static_cast<std::size_t>(finalLineLength));
    } else {
      WriteAll(printBack, FormatPrintBack(Screen.cells, printBack));
    }
  }
  SetModes(original);
}

void RestoreAtExit() { RestoreTerminal(PrintBack::Screen); }

void SetHandler(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// The signal again with its default action, which the handler had held off.
void RaiseWithDefault(int signal) {
  SetHandler(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

[[noreturn]] void EndAsSignal(int signal) {
  RaiseWithDefault(signal);
  _exit(128 + signal);
}

// Whether the child has ended within the steps, reaped here if so.
bool ChildEnded(pid_t child) {
  for (int step = 0; step < ChildWaitSteps; ++step) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) return true;
    timespec pause{0, 10'000'000L};
    nanosleep(&pause, nullptr);
  }
  return false;
}

// A fault of this process is none of the program's: it is asked to end.
int SignalForChild(int signal) {
  switch (signal) {
    case SIGILL:
    case SIGTRAP:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
    case SIGSYS: return SIGTERM;
    default: return signal;
  }
}

// An end signal while a program runs ends that program too, rather than
// leaving it on a terminal whose owner is gone: a stopped one is continued
// to act on it, and one still there after the wait is killed.
void PassOnToChild(int signal) {
  const pid_t child = childPid;
  if (child <= 0 || kill(child, SignalForChild(signal)) != 0) return;
  kill(child, SIGCONT);
  if (ChildEnded(child)) return;
  kill(child, SIGKILL);
  ChildEnded(child);
}

void OnEndSignal(int signal) {
  // After SIGTERM or SIGHUP nothing is printed back, so that the shell's
  // word on the end stands alone.
  const bool quiet = signal == SIGTERM || signal == SIGHUP;
  PassOnToChild(signal);
  RunSignalEndHooks();  // a file being written when the signal came
  RestoreTerminal(quiet ? PrintBack::Nothing : PrintBack::Screen);
  EndAsSignal(signal);
}

void GiveBackForStop() {
  if (!terminalTaken || handedOver || givenBack) return;
  WriteAll(GiveBackModes);
  WriteAll(LeaveAlternateScreen);
  SetModes(original);
  givenBack = 1;
}

// Also after a stop that could not be caught (SIGSTOP): the shell may have
// set its own modes meanwhile.
// Continued in the background, the browser leaves the terminal to the shell.
void TakeBackAfterStop() {
  if (!terminalTaken || handedOver || !HoldsForeground()) return;
  SetModes(raw);
  if (givenBack) WriteAll(EnterAlternateScreen);
  WriteAll(TakeModes);
  givenBack = 0;
  resized = 1;  // the size may have changed too; the next present repaints all
}

void OnStop(int) {
  const int saved = errno;
  GiveBackForStop();
  RaiseWithDefault(SIGTSTP);
  // Continued.
  SetHandler(SIGTSTP, OnStop);
  TakeBackAfterStop();
  errno = saved;
}

void OnContinue(int) {
  const int saved = errno;
  TakeBackAfterStop();
  errno = saved;
}

void OnResize(int) { resized = 1; }

// A browser continued in the background stops again, as any program does
// that wants the terminal from there, until the shell brings it to the
// front. Not from the handler of SIGCONT: an end signal sent with the
// SIGCONT is handled first, and must not find the process stopped again.
void WaitForForeground() {
  if (terminalTaken && givenBack && !handedOver && !HoldsForeground()) raise(SIGTTOU);
}

std::terminate_handler previousTerminate = nullptr;

// The runtime's own report of the uncaught exception follows on the main screen.
[[noreturn]] void OnTerminate() {
  RestoreTerminal(PrintBack::Screen);
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

bool IsDefault(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

void InstallHandlers() {
  for (int signal : EndSignals) {
    if (IsDefault(signal)) SetHandler(signal, OnEndSignal);
  }
  for (int signal : ExtraEndSignals()) {
    if (IsDefault(signal)) SetHandler(signal, OnEndSignal);
  }
  // A write past the file-size limit (ulimit -f) then fails as on a full
  // disk, and the stop names the file, in place of an end by the signal.
  if (IsDefault(SIGXFSZ)) SetHandler(SIGXFSZ, SIG_IGN);
  stopsCaught = IsDefault(SIGTSTP);
  if (stopsCaught) SetHandler(SIGTSTP, OnStop);
  SetHandler(SIGCONT, OnContinue, SA_RESTART);
  SetHandler(SIGWINCH, OnResize, SA_RESTART);
  previousTerminate = std::set_terminate(OnTerminate);
  std::atexit(RestoreAtExit);
}

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "gravelantern: %s\n", why.c_str());
  std::exit(1);
}

// A terminal that reports 0x0 (a serial line, a pseudo-terminal nobody sized)
// does not know its size: the page is drawn as on any other.
std::optional<TerminalSize> SizeNow() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
  if (size.ws_col == 0 && size.ws_row == 0) return std::nullopt;
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace

void OpenTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Refuse("needs a terminal (standard input and output must both be one)");
  }
  const char* term = std::getenv("TERM");
  const std::string refusal =
      TerminalTypeRefusal(term, term != nullptr ? FindTerminfoEntry(term) : std::nullopt);
  if (!refusal.empty()) Refuse(refusal);
  const std::optional<TerminalSize> size = SizeNow();
  if (size) {
    const std::string small = SizeRefusal(Device, *size);
    if (!small.empty()) Refuse(small);
  }
  if (tcgetattr(STDIN_FILENO, &original) != 0) Refuse("cannot set up the terminal");
  raw = original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  UseLocaleCharacterSet();
  // The plan's braille shows in UTF-8 only, and not where the fonts lack it.
  if (!TerminalShowsBraille(term)) ShowBeyondCodePage(false);
  InstallHandlers();
  SetModes(raw);
  terminalTaken = 1;
  WriteAll(TakeScreenBytes());
  StartPresents(present, Device);
  if (size) present.size = *size;
}

bool PresentScreen() {
  WaitForForeground();
  if (givenBack && !handedOver) return false;
  if (resized) {
    resized = 0;
    ResizePresents(present, SizeNow());
  }
  return WriteAll(LinesUnderOutput(present)
                      ? PresentLines(present, Screen)
                      : PresentVtScreen(present, Screen.cells, Screen.glyphs, &Side, &Wide));
}

bool SideAreaShows() { return SideAreaFits(present); }

void ShownTerminalSize(int& columns, int& rows) {
  const TerminalSize size = ShownSize(present);
  columns = size.columns;
  rows = size.rows;
}

void InvalidateTerminal() { InvalidatePresents(present); }

namespace {

KeyBytes keyBytes;            // the start of a key that a read cut off
int (*idleWake)() = nullptr;  // what else ends an idle wait

// Reads up to `size` bytes, waiting at most timeoutMs (-1: until input) or
// until `wakeFd` (-1: none) can be read; 0 when nothing came in time or the
// wait woke for wakeFd.
std::size_t ReadInput(char* buffer, std::size_t size, int timeoutMs, int wakeFd) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  pollfd& input = watched[0];
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  // A signal (a resize) must not stretch the wait past its end.
  const long long end = timeoutMs > 0 ? TerminalClockMs() + timeoutMs : 0;
  int wait = timeoutMs;
  for (;;) {
    const int ready = ::poll(watched, count, wait);
    if (ready < 0 && errno == EINTR) {
      // A resize, or the return from a suspend, repaints even during a key wait.
      WaitForForeground();
      if (resized) PresentScreen();
      if (timeoutMs > 0) wait = static_cast<int>(std::max(0LL, end - TerminalClockMs()));
      continue;
    }
    if (ready <= 0) return 0;
    if (input.revents == 0) return 0;  // only wakeFd: the caller looks at it
    const ssize_t n = ::read(STDIN_FILENO, buffer, size);
    if (n > 0) return static_cast<std::size_t>(n);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0 || (input.revents & (POLLHUP | POLLERR))) {
      // The terminal has gone away: nobody can press a key any more.
      RestoreTerminal(PrintBack::Nothing);
      _exit(0);
    }
    return 0;
  }
}

}  // namespace

// The wake descriptor ends the first read alone, not the reads of the rest
// of a key sequence.
bool ReadTerminalKeys(std::vector<std::string>& keys, int timeoutMs, bool idle) {
  int wake = idle && idleWake != nullptr ? idleWake() : -1;
  return ReadKeysFromBytes(keyBytes, keys, timeoutMs,
                           [&wake](char* buffer, std::size_t size, int ms) {
                             return ReadInput(buffer, size, ms, std::exchange(wake, -1));
                           });
}

bool DiscardTerminalKeys(std::vector<std::string>& keys) {
  return DiscardBytes(keyBytes, keys, [](char* buffer, std::size_t size, int ms) {
    return ReadInput(buffer, size, ms, -1);
  });
}

void SetTerminalWake(int (*descriptor)()) { idleWake = descriptor; }

long long TerminalClockMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool PauseTerminal(int milliseconds) {
  const long long end = TerminalClockMs() + milliseconds;
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int wait = static_cast<int>(std::max(0LL, end - TerminalClockMs()));
    const int ready = ::poll(&input, 1, wait);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

namespace {

// The last screen with the cursor at the writing position, as the program
// is to find the terminal.
void ShowForProgram() {
  PresentScreen();
  WriteAll(HandOverBytes(Screen.row, Screen.column));
}

}  // namespace

void SuspendTerminal() {
  ShowForProgram();
  foregroundOwned = tcgetpgrp(STDIN_FILENO) == getpgrp();
  handedOver = 1;
  SetModes(original);
}

void StopWithProgram() {
  // A parent that set stops to be ignored cannot bring the browser back from
  // one: the program goes on at once. So does one the browser could not
  // give the terminal to the shell for.
  if (!stopsCaught || !terminalTaken || !foregroundOwned) return;
  const pid_t holder = tcgetpgrp(STDIN_FILENO);
  const bool programHeldIt = holder > 0 && holder != getpgrp();
  if (programHeldIt) TakeForeground();
  termios programModes{};
  const bool modesKnown = tcgetattr(STDIN_FILENO, &programModes) == 0;
  WriteAll(GiveBackModes);
  WriteAll(LeaveAlternateScreen);
  SetModes(original);
  givenBack = 1;

  // The whole process group, as SuspendProgram stops it; continued in the
  // background (bg), it stops again until it is in front.
  struct sigaction standard {};
  struct sigaction before {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &before);
  constexpr int MostStops = 100;  // an orphaned group is never stopped
  for (int stop = 0; stop < MostStops && (stop == 0 || !HoldsForeground()); ++stop) {
    kill(0, SIGTSTP);
  }
  sigaction(SIGTSTP, &before, nullptr);

  // In front again: the program gets the terminal as it had it.
  WriteAll(EnterAlternateScreen);
  givenBack = 0;
  InvalidateTerminal();
  ShowForProgram();
  SetModes(modesKnown ? programModes : original);
  if (programHeldIt) GiveForeground(holder);
}

namespace {

// A program may leave the terminal non-blocking, which the shell after the
// browser does not expect either.
void MakeBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Input and modes back from the program. A program that made its own
// process group the foreground and ended leaves the browser in the
// background, where changing the modes would stop it: the foreground comes
// back first.
void TakeInputBack() {
  MakeBlocking(STDIN_FILENO);
  MakeBlocking(STDOUT_FILENO);
  if (foregroundOwned && tcgetpgrp(STDIN_FILENO) != getpgrp()) TakeForeground();
  handedOver = 0;
  SetModes(raw);
}

}  // namespace

void ResumeTerminal() {
  TakeInputBack();
  WriteAll(TakeBackBytes());
  InvalidateTerminal();
}

void ResumeTerminalUnderOutput() {
  TakeInputBack();
  WriteAll(StartLinesUnderOutput(present, Screen.row, Screen.column));
}

void NoteChildProgram(int pid) { childPid = pid; }

void SuspendProgram() {
  // The whole process group stops, as with Ctrl+Z in line mode, so that a
  // shell without job control that started the browser stops with it. A
  // parent that set stops to be ignored gets none from here either.
  if (stopsCaught) kill(0, SIGTSTP);
}

void PrintBackOnly(std::string_view line) {
  const std::size_t n = std::min(line.size(), sizeof finalLine - 2);
  std::memcpy(finalLine, line.data(), n);
  finalLine[n] = '\r';
  finalLine[n + 1] = '\n';
  finalLineLength = static_cast<sig_atomic_t>(n + 2);
}

void CloseTerminalAndExit(int status) {
  RestoreTerminal(PrintBack::Screen);
  std::exit(status);
}

}  // namespace gl
