// What the screen says after a port ended: nothing for a game that played;
// the reason and the log's lines for one that ended at once, failed, or
// wrote an error to its log while ending with status 0.
#include "host/PortRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gl {
namespace {

using Lines = std::vector<std::string>;

// Builds the end of a run from what a case varies. Title and log name are fixed, so the expected
// lines can spell out "NBlood" and "nblood.log". The defaults stand for a silent program that
// ended with status 0 and no signal.
PortEnd End(std::string log, long long milliseconds, std::string output = {},
            unsigned long status = 0, int signal = 0) {
  PortEnd e;
  e.title = "NBlood";
  e.logName = "nblood.log";
  e.log = std::move(log);
  e.output = std::move(output);
  e.status = status;
  e.signal = signal;
  e.milliseconds = milliseconds;
  return e;
}

// Counts from 1 and ends each line with a line feed, so the number left on a line shows which ones
// were cut: of 10 lines the last eight start at 3, of 12 at 5.
std::string Numbered(const std::string& word, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += word + " " + std::to_string(i) + "\n";
  return text;
}

TEST(PortRunTest, OnlyARunThatDidNotPlayIsReported) {
  struct Case {
    std::string what;
    PortEnd end;
    // The whole expected text, heading first; empty when nothing is to be reported.
    Lines lines;
  };
  // Cases about errors, a status or a signal last 600000 ms, ten minutes, so a short run cannot be
  // what gets them reported; those of 300 or 400 ms have status 0 and no error line, leaving the
  // time as the only reason. Where the log holds error lines, only those are expected, without
  // "Shutting down" or "ok" around them.
  const std::vector<Case> cases = {
      {"played and ended well", End("NBlood 1.01\nShutting down\n", 600000), {}},
      {"a fatal error after minutes, status 0",
       End("NBlood 1.01\nMap file is wrong version\nShutting down\n", 600000),
       {"NBlood stopped on an error.", "Its log, nblood.log:", "Map file is wrong version"}},
      {"every kind of error line the ports write",
       End("Initialization: BLOOD.RFF does not exist\nSection [E1M1] expected in X.INI\n"
           "Map file corrupted\nok\n",
           600000),
       {"NBlood stopped on an error.",
        "Its log, nblood.log:", "Initialization: BLOOD.RFF does not exist",
        "Section [E1M1] expected in X.INI", "Map file corrupted"}},
      {"ended at once: the log's last lines, at most eight",
       End(Numbered("line", 10), 400),
       {"NBlood ended at once.", "Its log, nblood.log:", "line 3", "line 4", "line 5", "line 6",
        "line 7", "line 8", "line 9", "line 10"}},
      {"many errors: the last eight",
       End(Numbered("error", 12), 600000),
       {"NBlood stopped on an error.", "Its log, nblood.log:", "error 5", "error 6", "error 7",
        "error 8", "error 9", "error 10", "error 11", "error 12"}},
      {"control bytes and sequences removed",
       End("\x1b[1;31mMap file corrupted\x1b[0m\x07\r\n", 600000),
       {"NBlood stopped on an error.", "Its log, nblood.log:", "Map file corrupted"}},
      {"ended at once without a log: its own words",
       End("", 300, "SDL: could not open a window\n"),
       {"NBlood ended at once.", "Its last words:", "SDL: could not open a window"}},
      {"ended at once, silent",
       End("", 300),
       {"NBlood ended at once. It wrote nothing to nblood.log."}},
      {"a status",
       End("", 600000, "", 3),
       {"NBlood ended with status 3. It wrote nothing to nblood.log."}},
      {"a signal, with its log",
       End("Shutting down\n", 600000, "", 0, 11),
       {"NBlood ended by signal 11.", "Its log, nblood.log:", "Shutting down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares whole lists, so an extra, missing or reordered line fails too, and the remaining
    // cases still run.
    EXPECT_EQ(PortEndLines(c.end), c.lines);
  }
}

}  // namespace
}  // namespace gl
