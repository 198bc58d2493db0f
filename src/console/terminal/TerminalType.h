// Whether the terminal named by TERM can show the cells: it must address the
// cursor and have 8 colours, as its compiled terminfo entry describes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gl {

struct TerminalAbilities {
  bool cursorAddressing = false;  // the cup capability
  int colours = -1;               // the colors capability, -1 when absent
};

// Reads a compiled terminfo entry (the legacy and the 32-bit number format);
// nullopt when the bytes are no such entry.
std::optional<TerminalAbilities> ReadTerminfo(std::string_view entry);

// The reason to refuse the terminal, or "" to take it. `entry` is the
// terminfo entry's bytes, nullopt when none was found: a terminal this host
// does not describe is taken as ANSI, as every usual one is.
std::string TerminalTypeRefusal(const char* term, const std::optional<std::string>& entry);

// Whether text for the terminal named by TERM may hold colour codes (the
// plan on the command line): not where TERM is unset or dumb, nor where its
// entry has fewer than 8 colours; the browser's ANSI rule otherwise.
bool TerminalShowsColours(const char* term, const std::optional<std::string>& entry);

// Whether the user asked for no colour: NO_COLOR set, to anything but "".
bool NoColourAsked(const char* noColor);

}  // namespace gl
