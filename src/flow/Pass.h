// One pass of the browser: at most one key, its action, and how the pass
// ends; the main loop alone acts on that end.
#pragma once

#include "flow/PassEnd.h"

namespace gl {

PassEnd RunPass();
// The page drawn whole, and over its message line the find line while it is
// open (a page turned by the line shows the line, not the hint).
void RedrawBrowserPage();
void PageUp();  // changes the page; the caller redraws
void PageDown();

}  // namespace gl
