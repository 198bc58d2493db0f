// The real terminal: raw input, the 80x25 cells mirrored to its top-left with
// the frame diff, and one restore that every way out runs, signals included.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "console/Renderer.h"
#include "console/Terminal.h"
#include "console/TextScreen.h"

namespace {

constexpr std::string_view TakeModes = "\x1b[?25l\x1b[?7l";
// What a program that was killed can leave behind and that would scramble
// the cells: the main screen again, the whole screen as scroll region, no
// origin or insert mode, the ASCII character set; and no mouse reports.
constexpr std::string_view ClearChildModes =
    "\x1b[?1049l\x1b[r\x1b[?6l\x1b[4l\x1b(B\x0f"
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l";
// Colours off, autowrap on, the user's own cursor shape, cursor shown.
constexpr std::string_view GiveBackModes = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";
// For a program started from the browser: the steady underline cursor of a
// DOS screen, autowrap on, cursor shown.
constexpr std::string_view HandOverModes = "\x1b[4 q\x1b[?7h\x1b[?25h";

termios original{};
volatile sig_atomic_t terminalTaken = 0;
volatile sig_atomic_t resized = 0;
CellBuffer shown{};
Pen pen;                  // where the renderer's bytes left the cursor and the colours
bool repaint = true;      // the next present draws every cell
bool clearFirst = false;  // and wipes what others left around the 80x25 first

void WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the terminal is gone; nothing is left to show things on
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void WriteAll(std::string_view text) { WriteAll(text.data(), text.size()); }

// TCSANOW: keys typed while the modes change stay in the input queue.
void SetModes(const termios& modes) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

// Without printf, so that the signal handlers may use it.
std::size_t FormatMove(char* out, int row, int column) {
  std::size_t n = 0;
  auto number = [&](int v) {
    char digits[12];
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0 && k < 11);
    while (k > 0) out[n++] = digits[--k];
  };
  out[n++] = '\x1b';
  out[n++] = '[';
  number(row);
  out[n++] = ';';
  number(column);
  out[n++] = 'H';
  return n;
}

// The terminal cursor where the next text would go. From the pending column
// that is the start of the next row, so a shell prompt lands under the text.
std::size_t FormatCursorAtWritingPosition(char* out) {
  const int row = Screen.row >= 1 && Screen.row <= ScreenRows ? Screen.row : ScreenRows;
  if (Screen.column >= PendingColumn) {
    std::size_t n = FormatMove(out, row, ScreenColumns);
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
  }
  const int column = Screen.column >= 1 ? Screen.column : 1;
  return FormatMove(out, row, column);
}

void MakeRaw() {
  termios raw = original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  SetModes(raw);
}

// Idempotent and async-signal-safe: fixed bytes, write() and tcsetattr only.
void RestoreTerminal() {
  if (!terminalTaken) return;
  terminalTaken = 0;
  char move[32];
  const std::size_t n = FormatCursorAtWritingPosition(move);
  WriteAll("\x1b[0m", 4);
  WriteAll(move, n);
  WriteAll(GiveBackModes.data(), GiveBackModes.size());
  SetModes(original);
}

void RestoreAtExit() { RestoreTerminal(); }

void OnEndSignal(int signal) {
  RestoreTerminal();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void OnResize(int) { resized = 1; }

void InstallHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndSignal;
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(signal, &action, nullptr);
  action.sa_handler = OnResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, nullptr);
  std::atexit(RestoreAtExit);
}

[[noreturn]] void Refuse(const char* why) {
  std::fprintf(stderr, "gravelantern: %s\n", why);
  std::exit(1);
}

void ClearTerminal() { WriteAll("\x1b[0m\x1b[H\x1b[2J"); }

bool tooSmall = false;
winsize shrunkTo{};

bool IsTooSmall(winsize& size) {
  return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
         (size.ws_col < ScreenColumns || size.ws_row < ScreenRows);
}

// One line at the top-left, cut to the terminal's width.
std::string SmallTerminalNotice() {
  char text[96];
  const int n = std::snprintf(text, sizeof text, "Terminal too small: 80x25 needed, %dx%d here",
                              shrunkTo.ws_col, shrunkTo.ws_row);
  std::string notice = "\x1b[0m\x1b[H\x1b[2J";
  notice.append(text, std::min<std::size_t>(static_cast<std::size_t>(n), shrunkTo.ws_col));
  return notice;
}

}  // namespace

void OpenTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    Refuse("needs a terminal (standard input and output must both be one)");
  }
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      (size.ws_col < ScreenColumns || size.ws_row < ScreenRows)) {
    char why[96];
    std::snprintf(why, sizeof why, "needs a terminal of at least 80x25 (this one is %dx%d)",
                  size.ws_col, size.ws_row);
    Refuse(why);
  }
  if (tcgetattr(STDIN_FILENO, &original) != 0) Refuse("cannot set up the terminal");
  InstallHandlers();
  MakeRaw();
  terminalTaken = 1;
  WriteAll(TakeModes);
  ClearTerminal();
  repaint = true;
  clearFirst = false;
}

bool PresentScreen() {
  std::string out;
  if (resized) {
    resized = 0;
    InvalidateTerminal();
    tooSmall = IsTooSmall(shrunkTo);
  }
  // Cells past the edge of a smaller terminal would pile up on its last row
  // and column; a notice stands in until it is large enough again.
  if (tooSmall) {
    const bool notice = clearFirst;
    if (notice) WriteAll(SmallTerminalNotice());
    clearFirst = false;
    repaint = true;
    return notice;
  }
  if (clearFirst) out = "\x1b[0m\x1b[H\x1b[2J";
  out += RenderChanges(shown, Screen.cells, repaint, pen);
  repaint = false;
  clearFirst = false;
  shown = Screen.cells;
  WriteAll(out);
  return !out.empty();
}

void InvalidateTerminal() {
  repaint = true;
  clearFirst = true;
}

std::size_t ReadTerminalInput(char* buffer, std::size_t size, int timeoutMs, int wakeFd) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
  pollfd& input = watched[0];
  const nfds_t count = wakeFd >= 0 ? 2 : 1;
  // A signal (a resize) must not stretch the wait past its end.
  const long long end = timeoutMs > 0 ? TerminalClockMs() + timeoutMs : 0;
  int wait = timeoutMs;
  for (;;) {
    const int ready = ::poll(watched, count, wait);
    if (ready < 0 && errno == EINTR) {
      if (resized) PresentScreen();  // a resize repaints even during a key wait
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
      RestoreTerminal();
      _exit(0);
    }
    return 0;
  }
}

long long TerminalClockMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void PauseTerminal(int milliseconds) {
  timespec rest{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

void SuspendTerminal() {
  PresentScreen();
  std::string out = "\x1b[0m";
  char move[32];
  const int column = Screen.column > ScreenColumns ? ScreenColumns : Screen.column;
  out.append(move, FormatMove(move, Screen.row, column));
  out += HandOverModes;
  WriteAll(out);
  SetModes(original);
}

void ResumeTerminal() {
  MakeRaw();
  WriteAll(ClearChildModes);
  WriteAll(TakeModes);
  InvalidateTerminal();
}

void CloseTerminalAndExit(int status) {
  PresentScreen();
  RestoreTerminal();
  std::exit(status);
}
