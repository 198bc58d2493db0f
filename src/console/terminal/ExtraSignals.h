// The end signals that only some systems have: the POSIX terminal catches
// them as it catches the standard ones. linux/ lists Linux's; none/ is for
// every other host, which needs no more than the standard ones.
#pragma once

#include <vector>

namespace gl {

// The signals beyond the standard ones whose default action ends the
// process, so that the terminal is restored on them too.
std::vector<int> ExtraEndSignals();

}  // namespace gl
