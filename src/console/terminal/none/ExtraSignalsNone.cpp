// A host whose end signals are the standard ones alone, or one whose others
// nobody has listed yet.
#include "console/terminal/ExtraSignals.h"

namespace gl {

std::vector<int> ExtraEndSignals() { return {}; }

}  // namespace gl
