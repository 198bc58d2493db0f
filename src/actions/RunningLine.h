#pragma once

#include <string_view>

namespace gl {

// "  Running Blood" and the way the game starts, as the play launch and quick
// play show it before the game takes the terminal; a blank row follows.
void WriteRunningLine(std::string_view how, std::string_view what);

}  // namespace gl
