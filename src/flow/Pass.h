// One pass of the browser: at most one key, its action, and how the pass
// ends; the main loop alone acts on that end.
#pragma once

#include "flow/PassEnd.h"

namespace gl {

PassEnd RunPass();
void PageUp();  // changes the page; the caller redraws
void PageDown();

}  // namespace gl
