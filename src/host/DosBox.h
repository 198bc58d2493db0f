// DOS programs found by the interpreter run under DOSBox: the game directory
// as drive C:, the command line handed over as data, the emulator's log hidden.
#pragma once

#include <string>
#include <string_view>

namespace gl {

// `path` as the interpreter's lookup gives it, "./NAME" for the current
// directory: a regular file that is a .COM by name, starts with "MZ" (an .EXE
// by any name), or is a .BAT of the current directory.
bool IsDosProgram(const std::string& path);

// Runs `line` under DOSBox and waits; where DOS or DOSBox cannot run it, or
// the host would not start the DOSBox found, says why and waits for a key
// instead.
void RunUnderDosBox(std::string_view line, const std::string& path);

}  // namespace gl
