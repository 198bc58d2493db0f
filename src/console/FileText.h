// The one rule for text read from files and names (an episode file's titles
// and authors, the names of maps and episode files) wherever it is shown: on
// standard output, in the page's cells and in the side panel's. A leaf: it
// includes nothing of the program.
#pragma once

#include <string>
#include <string_view>

namespace gl {

// The characters the bytes stand for. Valid UTF-8 is read as UTF-8; any
// other byte stands for its code page 437 character, as the game's own DOS
// programs show it. A control character (C0, DEL, and C1: U+0080 to U+009F)
// becomes "?", so none can act as a terminal's command, and no byte from
// 0x80 to 0x9F is ever left outside a whole UTF-8 character.
std::u32string FileTextCharacters(std::string_view bytes);

// The same characters in UTF-8, for standard output.
std::string FileTextUtf8(std::string_view bytes);

// How many of the bytes make up their first `characters` characters, so that
// a cut there never splits one.
std::size_t FileTextBytes(std::string_view bytes, std::size_t characters);

// What a cell shows of a character: its code page 437 byte, or where the code
// page lacks it, "?" and the character as the cell's glyph beyond the code
// page (0 for none: a character that may take other than one column, which
// the cells cannot hold, stays "?").
struct CellCharacter {
  char byte = '?';
  char32_t glyph = 0;
};
CellCharacter CellFor(char32_t character);

}  // namespace gl
