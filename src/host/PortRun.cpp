// The log is told apart from an older one by its time of writing, and only
// what this run added to it is read for errors.
#include "host/PortRun.h"

#include <algorithm>
#include <cstdint>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Keyboard.h"
#include "host/LogLines.h"
#include "host/ProgramLookup.h"
#include "host/ProgramStart.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

// A game played for real runs for minutes; one that could not start ends
// within this.
constexpr long long QuickEndMs = 3000;
constexpr std::uintmax_t LogBytesRead = 65536;

// The words with which the ports' logs report a fault, in any case.
constexpr std::string_view ErrorWords[] = {
    "error", "fatal",     "expected in", "corrupted", "wrong version",  "not exist", "cannot",
    "can't", "could not", "couldn't",    "failed",    "unable to open", "not found",
};

bool IsErrorLine(std::string_view line) {
  const std::string lower = LowerCase(line);
  return std::any_of(std::begin(ErrorWords), std::end(ErrorWords),
                     [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

// The error lines of the log, the last ones when there are many.
std::vector<std::string> ErrorLines(std::string_view log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    std::string line = PlainLine(log.substr(start, end - start));
    if (IsErrorLine(line)) lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.size() > ShownLogLines) lines.erase(lines.begin(), lines.end() - ShownLogLines);
  return lines;
}

struct LogState {
  bool exists = false;
  std::int64_t stamp = 0;
  std::string text;  // its end
};

LogState LookAtLog(const std::string& name) {
  LogState s;
  if (name.empty() || !ModificationOfHostFile(name, s.stamp)) return s;
  s.exists = true;
  const HostFile file = OpenHostFile(name, HostAccess::Read);
  std::uintmax_t length = 0;
  if (file == NoHostFile) return s;
  if (IsRegularHostFile(file, length)) {
    const std::uintmax_t from = length > LogBytesRead ? length - LogBytesRead : 0;
    s.text.resize(static_cast<std::size_t>(length - from));
    const std::ptrdiff_t n = ReadHostFileAt(file, s.text.data(), s.text.size(), from);
    s.text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  CloseHostFile(file);
  return s;
}

// What this run wrote: what it added to the old log, or the whole new one
// (a port that writes its log anew may well write the same lines again).
std::string ThisRunsPart(const LogState& before, const LogState& after) {
  if (before.exists && after.text.size() > before.text.size() &&
      after.text.starts_with(before.text)) {
    return after.text.substr(before.text.size());
  }
  return after.text;
}

}  // namespace

std::vector<std::string> PortEndLines(const PortEnd& e) {
  const std::vector<std::string> errors = ErrorLines(e.log);
  const bool failed = e.status != 0 || e.signal != 0;
  if (errors.empty() && !failed && e.milliseconds >= QuickEndMs) return {};
  std::string why = e.title + " ended at once.";
  if (!errors.empty()) why = e.title + " stopped on an error.";
  if (failed) why = EndText(e.title, e.status, e.signal) + ".";
  std::vector<std::string> shown = errors.empty() ? LastLines(e.log) : errors;
  std::string whose = "Its log, " + e.logName + ":";
  if (shown.empty()) {
    shown = LastLines(e.output);
    whose = "Its last words:";
  }
  if (shown.empty()) {
    return {why +
            (e.logName.empty() ? " It wrote nothing." : " It wrote nothing to " + e.logName + ".")};
  }
  std::vector<std::string> lines{why, whose};
  lines.insert(lines.end(), shown.begin(), shown.end());
  return lines;
}

void RunPort(const std::string& title, const std::string& path,
             const std::vector<std::string>& arguments, const std::string& log) {
  const LogState before = LookAtLog(log);
  const ProgramStartResult result = StartProgram(path, arguments, ProgramOutput::Kept);
  if (!result.started) {
    SayCannotRun(path, result.error);
    return;
  }
  DiscardKeysAfterProgram();
  const LogState after = LookAtLog(log);
  PortEnd end;
  end.title = title;
  end.logName = log;
  // A log left by an earlier run is not this run's word.
  if (after.exists && (!before.exists || after.stamp != before.stamp)) {
    end.log = ThisRunsPart(before, after);
  }
  end.output = result.output;
  end.status = result.status;
  end.signal = result.signal;
  end.milliseconds = result.milliseconds;
  const std::vector<std::string> lines = PortEndLines(end);
  if (!lines.empty()) WaitAfterProgram(lines);
}

}  // namespace gl
