// Runs one program in an 80x25 pseudo-terminal and times what it writes there:
// start-up to the complete first screen, one key's bytes and latency, idle
// processor time and peak memory. `ptydrive table FILE` turns the lines that
// many runs printed into the comparison table.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The result keeps its fraction and its sign: 1500 microseconds give 1.5, and a `to` that lies
// before `from` gives a negative number.
double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Options {
  std::string label = "program";
  // Stands in the second column of each printed line. ReadResults splits lines at white space into
  // four fields, so neither this nor the label may be empty or hold a space.
  std::string set = "-";
  std::string directory = ".";
  std::string home;
  std::string marker;  // text of the complete first screen, escapes removed
  int quietMs = 250;   // silence after the marker that ends the first screen
  int timeoutMs = 20000;
  std::string record;  // where to keep the first screen's bytes
  bool interactive = false;
  std::string down;  // empty: the Down arrow as the terminal would send it now
  std::string up;
  std::string quit;
  int keys = 50;
  int settleMs = 120;  // silence that ends the answer to one key
  int downQuietMs = 200;
  int idleSeconds = 5;
  int startIdleMs = 3000;  // inside the browser's first message time (800 polls, 3.2 s)
  std::string prompt;      // opens a state that waits for an answer (the delete question)
  std::string cancel;      // and leaves it again
  std::string before;      // sent once the first screen is complete, before the keys
  int columns = 80;        // the terminal's width (a wide one shows the side panel)
  int rows = 25;           // and its height (the map page takes a larger one whole)
  std::vector<std::string> command;
};

// Text of the output with escape sequences taken out, so that a marker is found
// even when colour codes sit between its characters.
struct PlainText {
  // The state outlives each call of Feed, so a sequence cut in two by the end of a read is still
  // taken out whole.
  enum class State { Text, Escape, Csi, Osc, OscEscape } state = State::Text;
  std::string text;

  // Takes one byte. Line ends and other control bytes below 0x20 are dropped and cursor moves
  // leave no gap, so texts from separate rows run together: "ab", ESC [5;1H, "cd" becomes "abcd".
  // Bytes of 0x80 and above pass, which keeps UTF-8 text intact.
  void Feed(char c) {
    const auto u = static_cast<unsigned char>(c);
    switch (state) {
      case State::Text:
        if (u == 0x1b)
          state = State::Escape;
        else if (u >= 0x20)
          text.push_back(c);
        break;
      case State::Escape:
        // ESC ], ESC P and ESC _ each open a string that runs to a terminator, so one state serves
        // all three. Any other byte that is not an intermediate one ends the sequence and is
        // dropped with it.
        if (c == '[')
          state = State::Csi;
        else if (c == ']' || c == 'P' || c == '_')
          state = State::Osc;
        else if (u >= 0x20 && u <= 0x2f) {
        }  // intermediate bytes, e.g. ESC ( B
        else
          state = State::Text;
        break;
      case State::Csi:
        // Parameters and intermediates lie below 0x40, so the first byte from 0x40 to 0x7e is the
        // final one: in ESC [1;31m the digits and the semicolon stay in this state and the m
        // leaves it.
        if (u >= 0x40 && u <= 0x7e) state = State::Text;
        break;
      case State::Osc:
        if (u == 0x07)
          state = State::Text;
        else if (u == 0x1b)
          state = State::OscEscape;
        break;
      // Only a backslash after the ESC closes the string; with any other byte the ESC counts as
      // part of it.
      case State::OscEscape: state = c == '\\' ? State::Text : State::Osc; break;
    }
  }
};

// One running program and all it has written. Launch fills it, ReadOutput alone adds to it, and
// Finish reaps the process and closes the master. The output is never trimmed, so an offset into
// it stays good and CursorKey can look back to the start.
struct Session {
  int master = -1;
  pid_t pid = -1;
  bool ended = false;  // the slave side closed
  Clock::time_point started;
  Clock::time_point lastByte;
  std::string output;
  PlainText plain;
};

// The message goes to stderr because stdout carries the result lines. Status 2 is also what Usage
// gives, while a finished measurement or table returns 0.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "ptydrive: %s\n", what.c_str());
  std::exit(2);
}

// Starts the command on the slave side of a new pseudo-terminal and returns in the parent only.
// The size goes in with forkpty, so the program finds the right one at its first query.
Session Launch(const Options& o) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(o.rows);
  size.ws_col = static_cast<unsigned short>(o.columns);
  Session s;
  // Read before the fork, so the start-up time includes the fork, the exec and the loading of the
  // program.
  s.started = Clock::now();
  s.pid = forkpty(&s.master, nullptr, nullptr, &size);
  if (s.pid < 0) Fail(std::string("forkpty: ") + std::strerror(errno));
  if (s.pid == 0) {
    // Done before the exec, so a command given as a relative path with a slash is looked up from
    // this directory. The child leaves by _exit, which does not flush the stdio buffers it
    // inherited from the parent.
    if (chdir(o.directory.c_str()) != 0) _exit(126);
    // Shells and some programs believe PWD over the working directory.
    char here[4096];
    if (getcwd(here, sizeof here)) setenv("PWD", here, 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Curses programs may take these two over the size the terminal reports, so both must agree
    // with the window size set above.
    setenv("COLUMNS", std::to_string(o.columns).c_str(), 1);
    setenv("LINES", std::to_string(o.rows).c_str(), 1);
    if (!o.home.empty()) setenv("HOME", o.home.c_str(), 1);
    // The pointers borrow the strings of o.command, which stay alive up to the exec. The closing
    // null is what execvp takes as the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : o.command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. 127 is the shell's status for a command not found, as 126
    // is for one that could not be run.
    _exit(127);
  }
  // ReadOutput reads until EAGAIN. On a blocking descriptor its last read would wait for more
  // output instead, and no silence could be timed.
  fcntl(s.master, F_SETFL, fcntl(s.master, F_GETFL) | O_NONBLOCK);
  s.lastByte = s.started;
  return s;
}

// Waits up to timeoutMs for output and takes all that is there. Returns the
// number of bytes read; the time of the first one goes to *first.
std::size_t ReadOutput(Session& s, int timeoutMs, Clock::time_point* first = nullptr) {
  if (s.ended) return 0;
  pollfd p{s.master, POLLIN, 0};
  const int ready = poll(&p, 1, timeoutMs);
  if (ready < 0) {
    // A signal cut the wait short. It counts as no output, and the callers' loops decide by their
    // own deadlines whether to wait again.
    if (errno == EINTR) return 0;
    Fail(std::string("poll: ") + std::strerror(errno));
  }
  if (ready == 0) return 0;
  std::size_t total = 0;
  char buffer[65536];
  // One burst can arrive in several pieces, so the loop reads until nothing is left.
  for (;;) {
    const ssize_t n = read(s.master, buffer, sizeof buffer);
    if (n > 0) {
      // Taken right after the read and before the bytes are parsed, so the parsing does not add to
      // the measured times.
      const Clock::time_point now = Clock::now();
      // Set for the first piece only, and left untouched when the call returns 0.
      if (total == 0 && first) *first = now;
      s.lastByte = now;
      s.output.append(buffer, static_cast<std::size_t>(n));
      for (ssize_t i = 0; i < n; ++i) s.plain.Feed(buffer[i]);
      total += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EAGAIN) break;
    if (n < 0 && errno == EINTR) continue;
    s.ended = true;  // EIO: every slave descriptor is closed
    break;
  }
  return total;
}

// Reads until quietMs pass without output. Returns the bytes read meanwhile.
std::size_t WaitQuiet(Session& s, int quietMs, int timeoutMs) {
  // The deadline covers the whole wait. Output starts the silence anew but does not move the
  // deadline, so a program that never stops writing ends in Fail and not in an endless loop.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t total = 0;
  Clock::time_point quietSince = Clock::now();
  while (!s.ended) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline) Fail("no quiet spell within the time limit");
    // The cast cuts the elapsed time down, so the remainder rounds up: 249.6 ms of 250 gone leaves
    // 250 - 249 = 1. The poll thus gets at least 1 ms until the silence is complete.
    const int left = quietMs - static_cast<int>(MillisecondsBetween(quietSince, now));
    if (left <= 0) break;
    const std::size_t n = ReadOutput(s, left);
    if (n > 0) {
      total += n;
      quietSince = Clock::now();
    }
  }
  return total;
}

// Returns as soon as the marker stands anywhere in the text so far. The text is searched before
// `ended` is looked at, so a program that writes the marker and leaves at once still passes.
void WaitMarker(Session& s, const std::string& marker, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (s.plain.text.find(marker) == std::string::npos) {
    if (s.ended) Fail("the program ended before \"" + marker + "\" appeared");
    if (Clock::now() >= deadline) {
      const std::string& t = s.plain.text;
      Fail("\"" + marker + "\" did not appear in time; the screen's text ends with: " +
           t.substr(t.size() > 400 ? t.size() - 400 : 0));
    }
    // The 50 ms only bound how late an end or the deadline is noticed. The start-up time does not
    // depend on them, since ReadOutput stamps each arrival itself.
    ReadOutput(s, 50);
  }
}

// An xterm sends the cursor keys as ESC O x instead of ESC [ x while the
// program has switched on application cursor keys (DECCKM, ESC [ ? 1 h).
std::string CursorKey(const Session& s, char final) {
  // The later of the two switches counts: on at offset 10 and off at 900 means normal keys. npos
  // is the largest size_t, so a switch that was never sent has to be tested for before the offsets
  // are compared.
  const std::size_t on = s.output.rfind("\x1b[?1h");
  const std::size_t off = s.output.rfind("\x1b[?1l");
  const bool application = on != std::string::npos && (off == std::string::npos || off < on);
  return std::string("\x1b") + (application ? 'O' : '[') + final;
}

// Sends the bytes in a single write, so that an escape sequence is handed over in one piece. The
// master does not block, and a write that takes only part of the keys is treated as a failure.
void SendKeys(const Session& s, const std::string& keys) {
  if (write(s.master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
    Fail(std::string("write: ") + std::strerror(errno));
}

// Processor time of every thread, in nanoseconds. schedstat counts in
// nanoseconds where stat counts in clock ticks of 10 ms, too coarse for 5 s.
double ProcessorNanoseconds(pid_t pid) {
  double total = 0;
  bool found = false;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  // With the error code, a process that is already gone gives an empty loop and no exception. The
  // sum covers the threads that exist at this moment.
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    double running = 0;
    // The first field is the time the thread spent running; the rest of the line is not needed.
    if (in >> running) {
      total += running;
      found = true;
    }
  }
  // Tells a process that has used no time from one whose schedstat could not be read; only the
  // second goes on to the coarser file.
  if (found) return total;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The program's name stands in parentheses and may itself hold spaces or parentheses, so the
  // fields are counted from the last closing one.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) Fail("cannot read the processor time");
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  // The first field after the name is number 3, the state; user time is field 14 and system time
  // field 15, both in clock ticks. At 100 ticks a second, 7 ticks come out as 70,000,000 ns.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Times the program's threads went to sleep on their own, in all.
double WakeUps(pid_t pid) {
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "status");
    std::string line;
    while (std::getline(in, line)) {
      // The test is for the start of the line, so the count of nonvoluntary switches does not
      // match. The prefix is 24 characters long, and stod skips the white space after it.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::stod(line.substr(24));
    }
  }
  return total;
}

// Reads the kernel's high-water mark of resident memory. The line is gone once the process has
// exited, which gives -1, so Measure asks before it calls Finish.
long PeakResidentKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Asks the program to leave with its own key, then insists.
void Finish(Session& s, const std::string& quit) {
  int status = 0;
  // Goes on reading while it waits: a program that writes its closing screen into a full terminal
  // buffer would otherwise block and never exit. True means that the process has been reaped.
  auto waitEnd = [&](int ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
      ReadOutput(s, 5);
      if (waitpid(s.pid, &status, WNOHANG) == s.pid) return true;
    }
    return false;
  };
  if (!quit.empty() && !s.ended) SendKeys(s, quit);
  // Without a quit key the time is 0, the loop inside does not run, and SIGTERM follows at once.
  // With one, the program has a second to leave, another after SIGTERM, and then gets SIGKILL.
  if (!waitEnd(quit.empty() ? 0 : 1000)) {
    kill(s.pid, SIGTERM);
    if (!waitEnd(1000)) {
      kill(s.pid, SIGKILL);
      waitpid(s.pid, &status, 0);
    }
  }
  // Closed last, because closing the master hangs up the terminal and would end the program before
  // its own key could.
  close(s.master);
}

// Sorts its own copy, so the caller's order stays. An even count gives the mean of the middle two:
// 1, 2, 4, 10 gives 3. No values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints one result as label, set, key and value, the four fields that ReadResults takes back in.
void Report(const Options& o, const char* key, double value) {
  std::printf("%s %s %s %.4f\n", o.label.c_str(), o.set.c_str(), key, value);
}

// Reads what the program writes for `length` and reports the processor
// time it used and how often it woke, per second; returns the bytes read.
std::size_t Idle(Session& s, const Options& o, Clock::duration length, const std::string& key) {
  const double before = ProcessorNanoseconds(s.pid);
  const double wokeBefore = WakeUps(s.pid);
  const Clock::time_point from = Clock::now();
  const Clock::time_point until = from + length;
  std::size_t bytes = 0;
  while (!s.ended && Clock::now() < until) {
    // The cast drops the fraction, and the added 1 keeps the wait above zero: with 0.4 ms left it
    // asks for 1 ms. Without it the loop would spin through the last fraction.
    bytes += ReadOutput(s, static_cast<int>(MillisecondsBetween(Clock::now(), until)) + 1);
  }
  const double after = ProcessorNanoseconds(s.pid);
  const double woke = WakeUps(s.pid) - wokeBefore;
  // The time that really passed, since the last wait can run a little past `until`.
  const double wallMs = MillisecondsBetween(from, Clock::now());
  // Nanoseconds over nanoseconds: 2,500,000 ns used in 5000 ms of wall time are 100 * 2.5e6 / 5e9
  // = 0.05 %.
  Report(o, (key + "_pct").c_str(), 100.0 * (after - before) / (wallMs * 1e6));
  Report(o, (key + "_wakeups").c_str(), woke * 1000.0 / wallMs);
  return bytes;
}

// Makes one run and prints its results. The steps share one terminal, so each waits for silence
// before the next begins; otherwise late output of one would be counted for another.
int Measure(const Options& o) {
  Session s = Launch(o);
  WaitMarker(s, o.marker, o.timeoutMs);
  WaitQuiet(s, o.quietMs, o.timeoutMs);
  // The first screen is complete with the last byte of the burst that holds
  // the marker; the silence after it only shows that nothing more was coming.
  Report(o, "startup_ms", MillisecondsBetween(s.started, s.lastByte));
  Report(o, "screen_bytes", static_cast<double>(s.output.size()));
  if (!o.record.empty()) {
    std::ofstream out(o.record, std::ios::binary);
    out << s.output;
  }

  if (o.interactive && !s.ended) {
    // Right after the start, while the first message time runs.
    const auto startLeft = s.lastByte + std::chrono::milliseconds(o.startIdleMs) - Clock::now();
    // The time runs from the last byte of the first screen, so the quiet wait is already spent: of
    // 3000 ms with 250 ms of silence about 2750 remain. With 500 ms or less left no idle_start
    // lines are printed, and the table shows "-" for them.
    if (startLeft > std::chrono::milliseconds(500)) {
      Idle(s, o, startLeft, "idle_start");
      // The end of that time may rewrite a line (GRAVELANTERN's timer puts
      // its hint back): it must not count as the answer to the first key.
      WaitQuiet(s, 1000, o.timeoutMs);
    }
    if (!o.before.empty()) {
      SendKeys(s, o.before);
      WaitQuiet(s, o.downQuietMs, o.timeoutMs);
    }
    // Worked out anew for each key, since the program may switch the cursor key mode while it
    // runs. Keys given as options go out unchanged.
    auto down = [&] { return o.down.empty() ? CursorKey(s, 'B') : o.down; };
    auto up = [&] { return o.up.empty() ? CursorKey(s, 'A') : o.up; };
    SendKeys(s, down());
    // Output grows only in ReadOutput, so although the key is already sent, this offset still
    // marks the end of what came before its answer.
    const std::size_t screenEnd = s.output.size();
    Report(o, "down_bytes", static_cast<double>(WaitQuiet(s, o.downQuietMs, o.timeoutMs)));
    if (!o.record.empty()) {
      std::ofstream out(o.record + ".down", std::ios::binary);
      out << s.output.substr(screenEnd);
    }

    std::vector<double> latencies;
    // Key to the last byte of its answer, for the up and the down keys apart.
    std::vector<double> upLast, downLast;
    // Starts with Up because the single Down above has just moved the cursor. The keys then
    // alternate, and the cursor goes back and forth between the same two places.
    for (int i = 0; i < o.keys; ++i) {
      const std::string key = i % 2 == 0 ? up() : down();
      const Clock::time_point sent = Clock::now();
      SendKeys(s, key);
      Clock::time_point first{};
      const Clock::time_point deadline = sent + std::chrono::milliseconds(o.timeoutMs);
      // Waits in slices of 100 ms, so that an ended program or the deadline is noticed between
      // them. `first` is set by the call that ends the loop.
      while (ReadOutput(s, 100, &first) == 0) {
        if (s.ended || Clock::now() >= deadline) Fail("no answer to a key");
      }
      latencies.push_back(MillisecondsBetween(sent, first));
      // The silence only shows that the answer is over. The time pushed below runs to the last
      // byte, so the settle time is not part of it.
      WaitQuiet(s, o.settleMs, o.timeoutMs);
      (i % 2 == 0 ? upLast : downLast).push_back(MillisecondsBetween(sent, s.lastByte));
    }
    Report(o, "latency_ms", Median(latencies));
    Report(o, "up_last_ms", Median(upLast));
    Report(o, "down_last_ms", Median(downLast));

    // Lets the rest of the last answer pass, so that its bytes and work do not count as idle.
    WaitQuiet(s, o.downQuietMs, o.timeoutMs);
    const std::size_t idleBytes = Idle(s, o, std::chrono::seconds(o.idleSeconds), "idle");
    Report(o, "idle_bytes", static_cast<double>(idleBytes));
    // Measures the same idle time while a question is open. The cancel keys then close it, so that
    // the quit key reaches the program outside the question.
    if (!o.prompt.empty() && !s.ended) {
      SendKeys(s, o.prompt);
      WaitQuiet(s, o.downQuietMs, o.timeoutMs);
      Idle(s, o, std::chrono::seconds(o.idleSeconds), "idle_prompt");
      SendKeys(s, o.cancel);
      WaitQuiet(s, o.downQuietMs, o.timeoutMs);
    }
  }
  // Has to come before Finish, while the process still has its status file.
  if (!s.ended) Report(o, "peak_kib", static_cast<double>(PeakResidentKiB(s.pid)));
  Finish(s, o.quit);
  return 0;
}

// ---- the table ----

struct Results {
  // program -> set -> key -> values of every run
  std::map<std::string, std::map<std::string, std::map<std::string, std::vector<double>>>> runs;

  // Gives the median over the runs, or nothing when the program, set or key was not measured. It
  // looks up with find because indexing a map would add empty entries and is not possible in a
  // const method.
  std::optional<double> Get(const std::string& program, const std::string& set,
                            const std::string& key) const {
    const auto p = runs.find(program);
    if (p == runs.end()) return std::nullopt;
    const auto s = p->second.find(set);
    if (s == p->second.end()) return std::nullopt;
    const auto k = s->second.find(key);
    if (k == s->second.end() || k->second.empty()) return std::nullopt;
    return Median(k->second);
  }
};

// Lines with the same program, set and key add up to one list, one value for each run. Reading
// stops at the end of the file or at the first line that does not parse.
Results ReadResults(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  Results r;
  std::string program, set, key;
  double value = 0;
  while (in >> program >> set >> key >> value) r.runs[program][set][key].push_back(value);
  return r;
}

std::string Cell(std::optional<double> v, int decimals, const char* unit = "") {
  // An absent value shows as "-", so it cannot be taken for a measured 0.
  if (!v) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, *v, unit);
  return text;
}

// Ours divided by the peer's, so below 1 means that ours needs less: 12 against 48 gives 0.25. A
// peer at 0 has no quotient; two zeros count as equal and print 1.00.
std::string Ratio(std::optional<double> ours, std::optional<double> peer) {
  if (!ours || !peer) return "-";
  if (*peer == 0) return *ours == 0 ? "1.00" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *ours / *peer);
  return text;
}

int Table(const std::string& path, const std::string& ours) {
  const Results r = ReadResults(path);
  std::vector<std::string> peers;
  // Fixes the order of the columns and leaves out a peer that has no results.
  for (const char* p : {"nnn", "mc"}) {
    if (r.runs.count(p)) peers.emplace_back(p);
  }
  // The floor is taken from the set "2000" alone and serves for the 20,000 files too. Without it,
  // all values above the floor and the growth are absent.
  const auto floor = r.Get("floor", "2000", "startup_ms");
  auto above = [&](const std::string& program, const std::string& set) -> std::optional<double> {
    const auto t = r.Get(program, set, "startup_ms");
    if (!t || !floor) return std::nullopt;
    return *t - *floor;
  };
  auto mib = [&](const std::string& program, const std::string& set) -> std::optional<double> {
    const auto k = r.Get(program, set, "peak_kib");
    if (!k) return std::nullopt;
    return *k / 1024.0;
  };
  // Compares the times above the floor: 10 ms and 90 ms give 9.0x. A small time at or below the
  // floor gives no ratio, as dividing by it would mean nothing.
  auto growth = [&](const std::string& program) -> std::optional<double> {
    const auto small = above(program, "2000"), large = above(program, "20000");
    if (!small || !large || *small <= 0) return std::nullopt;
    return *large / *small;
  };

  // One row of the table. The same function is called with our label and with each peer's, so all
  // columns of a row come from the same measure.
  struct Row {
    std::string name;
    std::function<std::optional<double>(const std::string&)> value;
    int decimals;
    const char* unit;
  };
  // These lambdas refer to r and to the helpers above by reference, so the rows must not outlive
  // this call.
  const std::vector<Row> rows = {
      {"start-up, 2000 files (ms)", [&](auto& p) { return r.Get(p, "2000", "startup_ms"); }, 1, ""},
      {"  above the floor (ms)", [&](auto& p) { return above(p, "2000"); }, 1, ""},
      {"start-up, 20,000 files (ms)", [&](auto& p) { return r.Get(p, "20000", "startup_ms"); }, 1,
       ""},
      {"  above the floor (ms)", [&](auto& p) { return above(p, "20000"); }, 1, ""},
      {"  growth, 10x the files", [&](auto& p) { return growth(p); }, 1, "x"},
      {"bytes for one Down", [&](auto& p) { return r.Get(p, "2000", "down_bytes"); }, 0, ""},
      {"key to first byte (ms)", [&](auto& p) { return r.Get(p, "2000", "latency_ms"); }, 2, ""},
      {"idle after start (% of a core)",
       [&](auto& p) { return r.Get(p, "2000", "idle_start_pct"); }, 3, ""},
      {"  wake-ups a second", [&](auto& p) { return r.Get(p, "2000", "idle_start_wakeups"); }, 1,
       ""},
      {"idle later (% of a core)", [&](auto& p) { return r.Get(p, "2000", "idle_pct"); }, 3, ""},
      {"  wake-ups a second", [&](auto& p) { return r.Get(p, "2000", "idle_wakeups"); }, 1, ""},
      {"idle, delete prompt (% of a core)",
       [&](auto& p) { return r.Get(p, "2000", "idle_prompt_pct"); }, 3, ""},
      {"  wake-ups a second", [&](auto& p) { return r.Get(p, "2000", "idle_prompt_wakeups"); }, 1,
       ""},
      {"bytes written while idle", [&](auto& p) { return r.Get(p, "2000", "idle_bytes"); }, 0, ""},
      {"peak resident, 2000 (MiB)", [&](auto& p) { return mib(p, "2000"); }, 1, ""},
      {"peak resident, 20,000 (MiB)", [&](auto& p) { return mib(p, "20000"); }, 1, ""},
  };

  std::printf("floor (sh + stty + cat of a recorded first screen): %s ms\n\n",
              Cell(floor, 1).c_str());
  // The widths here must match those of the rows below: 30 and 10, then 10 and 9 for each peer.
  std::printf("%-30s %10s", "", ours.c_str());
  for (const std::string& p : peers) std::printf(" %10s %9s", p.c_str(), ("/" + p).c_str());
  std::printf("\n");
  for (const Row& row : rows) {
    const auto v = row.value(ours);
    std::printf("%-30s %10s", row.name.c_str(), Cell(v, row.decimals, row.unit).c_str());
    for (const std::string& p : peers) {
      const auto w = row.value(p);
      std::printf(" %10s %9s", Cell(w, row.decimals, row.unit).c_str(), Ratio(v, w).c_str());
    }
    std::printf("\n");
  }

  std::printf("\nTargets (against nnn):\n");
  // Three outcomes: an empty optional means that a value was lacking, which must not read as a
  // missed target.
  auto verdict = [](std::optional<bool> met) {
    return !met ? "not measured" : *met ? "met" : "MISSED";
  };
  auto check = [&](const char* what, std::optional<bool> met) {
    std::printf("  %-62s %s\n", what, verdict(met));
  };
  // Runs the test only when both values exist, and otherwise passes the gap on to the verdict.
  auto both = [](std::optional<double> a, std::optional<double> b,
                 auto test) -> std::optional<bool> {
    if (!a || !b) return std::nullopt;
    return test(*a, *b);
  };
  const std::string peer = "nnn";
  check("start-up above the floor, 2000 files: at most half of nnn's",
        both(above(ours, "2000"), above(peer, "2000"),
             [](double a, double b) { return a <= b / 2; }));
  check("bytes for one Down: at most 0.8 x nnn's",
        both(r.Get(ours, "2000", "down_bytes"), r.Get(peer, "2000", "down_bytes"),
             [](double a, double b) { return a <= 0.8 * b; }));
  check("key to first byte: at most nnn's",
        both(r.Get(ours, "2000", "latency_ms"), r.Get(peer, "2000", "latency_ms"),
             [](double a, double b) { return a <= b; }));
  // Each state needs both of its values, and both limits must hold: 0.04 % with 6 wake-ups a
  // second is a miss.
  for (const char* state : {"idle_start", "idle", "idle_prompt"}) {
    const auto pct = r.Get(ours, "2000", std::string(state) + "_pct");
    const auto woke = r.Get(ours, "2000", std::string(state) + "_wakeups");
    const std::string what = std::string("idle ") +
                             (state == std::string("idle_start") ? "after start"
                              : state == std::string("idle")     ? "later"
                                                                 : "in the delete prompt") +
                             ": at most 0.05 % of a core, 5 wake-ups a second";
    check(what.c_str(),
          pct && woke ? std::optional<bool>(*pct <= 0.05 && *woke <= 5) : std::nullopt);
  }
  check("peak resident memory, 2000 files: at most nnn's",
        both(mib(ours, "2000"), mib(peer, "2000"), [](double a, double b) { return a <= b; }));
  check("peak resident memory, 20,000 files: at most nnn's",
        both(mib(ours, "20000"), mib(peer, "20000"), [](double a, double b) { return a <= b; }));
  // Strictly proportional cost would give 10. From 10 ms above the floor, 115 ms for the large set
  // is 11.5 and met, 125 ms is 12.5 and missed.
  const auto g = growth(ours);
  check("linear growth: 10x the files cost at most 12x above the floor",
        g ? std::optional<bool>(*g <= 12) : std::nullopt);
  check("start-up with 20,000 files: under nnn's",
        both(r.Get(ours, "20000", "startup_ms"), r.Get(peer, "20000", "startup_ms"),
             [](double a, double b) { return a < b; }));
  // A missed target shows in the text only; the status stays 0.
  return 0;
}

// Turns \e, \n and \r into their control bytes; before any other character the backslash is just
// dropped, so a doubled one gives one. The four characters \e[B become the three bytes of a Down
// key. A single backslash at the end is kept.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char c = text[++i];
      if (c == 'e')
        out.push_back('\x1b');
      else if (c == 'n')
        out.push_back('\n');
      else if (c == 'r')
        out.push_back('\r');
      else
        out.push_back(c);
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: ptydrive [options] -- command [arguments]\n"
               "       ptydrive table RESULTS [our-label]\n"
               "options: --label NAME --set NAME --dir DIR --home DIR --marker TEXT\n"
               "         --quiet MS --timeout MS --record FILE --interactive\n"
               "         --down KEYS --up KEYS --quit KEYS (\\e is Escape)\n"
               "         --keys N --settle MS --idle S --start-idle MS\n"
               "         --prompt KEYS --cancel KEYS --before KEYS --columns N --rows N\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first argument selects the table, so a measured command may have an argument of that
  // name.
  if (!args.empty() && args[0] == "table") {
    if (args.size() < 2) Usage();
    return Table(args[1], args.size() > 2 ? args[2] : "gravelantern");
  }
  Options o;
  std::size_t i = 0;
  // Moves the shared index onto the value, and the loop's own step then goes past it. An option at
  // the very end without a value leads to Usage.
  auto value = [&]() -> std::string {
    if (i + 1 >= args.size()) Usage();
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      // All that follows belongs to the measured program, even where it looks like one of the
      // options here.
      o.command.assign(args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (a == "--label")
      o.label = value();
    else if (a == "--set")
      o.set = value();
    else if (a == "--dir")
      o.directory = value();
    else if (a == "--home")
      o.home = value();
    else if (a == "--marker")
      o.marker = value();
    else if (a == "--quiet")
      o.quietMs = std::stoi(value());
    else if (a == "--timeout")
      o.timeoutMs = std::stoi(value());
    else if (a == "--record")
      o.record = value();
    else if (a == "--interactive")
      o.interactive = true;
    else if (a == "--down")
      o.down = Unescape(value());
    else if (a == "--up")
      o.up = Unescape(value());
    else if (a == "--quit")
      o.quit = Unescape(value());
    else if (a == "--keys")
      o.keys = std::stoi(value());
    else if (a == "--settle")
      o.settleMs = std::stoi(value());
    else if (a == "--idle")
      o.idleSeconds = std::stoi(value());
    else if (a == "--start-idle")
      o.startIdleMs = std::stoi(value());
    else if (a == "--before")
      o.before = Unescape(value());
    else if (a == "--columns")
      o.columns = std::stoi(value());
    else if (a == "--rows")
      o.rows = std::stoi(value());
    else if (a == "--prompt")
      o.prompt = Unescape(value());
    else if (a == "--cancel")
      o.cancel = Unescape(value());
    else
      Usage();
  }
  // An empty marker would be found before the program had written anything, and an empty command
  // would leave execvp without a name, so both are required.
  if (o.command.empty() || o.marker.empty()) Usage();
  return Measure(o);
}
