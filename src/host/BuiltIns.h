// The interpreter's own commands: echo, del (one file of the current
// directory) and dir /w, the listing that the browser's scan reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

// True for a program word that names a built-in, in any case; an empty line
// counts as one that writes nothing.
bool IsBuiltIn(std::string_view word);

// Runs the built-in of the parsed `words` (the program word first); `text` is
// the line after the program word and one separator, as echo repeats it.
// Returns what the command writes.
std::string RunBuiltIn(const std::vector<std::string>& words, std::string_view text);

// The wide listing that the built-in "dir <pattern> /w" writes for the
// current directory.
std::string WideListing(std::string_view pattern);

}  // namespace gl
