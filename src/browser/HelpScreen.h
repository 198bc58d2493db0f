#pragma once

namespace gl {

// How the help screens end: back to the page, or the end of the program.
enum class HelpEnd { Back, Exit };

// Help, then about: Back once a key other than Escape left the about page,
// Exit as soon as Escape is pressed on either.
HelpEnd ShowHelp();

}  // namespace gl
