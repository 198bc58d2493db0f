// A source port started directly, its output kept off the screen. NBlood and
// NotBlood end with status 0 after a fatal error and write it only to their
// log, so the log of the run decides whether the player is shown anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

// What the screen says after a port's run, "" lines for none: the run ended
// within a few seconds, with a status or signal, or its log of this run has
// an error line. `log` is what this run wrote to its log, `output` what it
// wrote to standard output and error.
struct PortEnd {
  std::string title;    // "NBlood"
  std::string logName;  // as the player finds it: "nblood.log", or a path
  std::string log;
  std::string output;
  unsigned long status = 0;
  int signal = 0;
  long long milliseconds = 0;
};
std::vector<std::string> PortEndLines(const PortEnd& end);

// Starts `path` with `arguments` (its name first) in the game folder and
// waits; `log` names the log the port writes (in the game folder, or a
// path), "" for none. Says why when it could not run or did not play.
void RunPort(const std::string& title, const std::string& path,
             const std::vector<std::string>& arguments, const std::string& log);

}  // namespace gl
