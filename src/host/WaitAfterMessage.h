// The interpreter's pause after a message it wants the user to read before
// the screen moves on, as DOS's own "Press any key to continue . . .".
#pragma once

#include <initializer_list>
#include <string_view>

namespace gl {

// Writes each line, then the prompt, waits for a key and ends the line.
void WaitAfterMessage(std::initializer_list<std::string_view> lines);

}  // namespace gl
