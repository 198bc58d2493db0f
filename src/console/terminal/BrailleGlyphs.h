// Whether the screen can draw braille cells (U+2800 to U+28FF), the glyphs
// of the map plan: from what the program can learn of the terminal and its
// font, taken as lacking them wherever it cannot tell.
#pragma once

#include <string_view>

namespace gl {

// By the terminal's name (TERM): the Linux console ("linux" and its
// variants "linux-..."), whose fonts hold 256 or 512 glyphs and no braille,
// cannot; every other terminal is taken to draw them, as the usual emulators
// do through their fonts' fallbacks. A missing TERM says nothing against.
bool TerminalShowsBraille(const char* term);

// By a Windows console's font, as GetCurrentConsoleFontEx names its face:
// only the console fonts known to carry the braille block (Cascadia Code and
// Cascadia Mono with their variants, DejaVu Sans Mono); the console draws
// from its one font, so a raster font, Consolas, Lucida Console or any face
// not known here cannot.
bool ConsoleFontShowsBraille(std::wstring_view faceName);

}  // namespace gl
