// What a Windows console draws with: the plan's braille needs Windows
// Terminal, which falls back to other fonts for glyphs its own lacks, or a
// console window whose one font carries them.
#pragma once

#include <windows.h>

namespace gl {

// Under Windows Terminal (WT_SESSION set in its sessions) yes; else by the
// face name of the console's current font (ConsoleFontShowsBraille), and no
// when the console does not say.
bool ConsoleShowsBraille(HANDLE output);

}  // namespace gl
