#pragma once

#include "flow/PassEnd.h"

namespace gl {

// Help, then about: Redraw once a key other than Escape left the about page,
// Exit as soon as Escape is pressed on either.
PassEnd ShowHelp();

}  // namespace gl
