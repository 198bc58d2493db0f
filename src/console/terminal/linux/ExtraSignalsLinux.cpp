// Linux's own end signals and the real-time ones, whose range the C library
// gives only at run time.
#include <signal.h>

#include "console/terminal/ExtraSignals.h"

namespace gl {

std::vector<int> ExtraEndSignals() {
  std::vector<int> signals = {SIGSTKFLT, SIGIO, SIGPWR};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

}  // namespace gl
