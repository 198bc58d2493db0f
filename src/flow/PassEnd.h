#pragma once

namespace gl {

// How a pass ends. The browser only reports it; the main loop alone acts on
// it, so that nothing below the loop calls back up into it.
enum class PassEnd {
  Next,     // the next pass on the same page
  Redraw,   // the whole page drawn again, then passes
  Restart,  // everything from the start-up again; a confirmed delete saved the position
  Rescan,   // the position saved, then everything from the start-up again
  Exit,     // the position saved, the exit banner, the end of the program
};

}  // namespace gl
