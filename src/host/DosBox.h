// DOS programs found by the interpreter run under DOSBox: the game directory
// as drive C:, the command line handed over as data, the emulator's log hidden.
#pragma once

#include <string>
#include <string_view>

// `path` as the interpreter's lookup gives it, "./NAME" for the current
// directory: a regular file that is a .COM by name, starts with "MZ" (an .EXE
// by any name), or is a .BAT of the current directory.
bool IsDosProgram(const std::string& path);

// Runs `line` under DOSBox and waits; where DOS or DOSBox cannot run it, says
// why and waits for a key instead. False only when DOSBox was found but the
// host would not start it, which the interpreter answers as for any program.
[[nodiscard]] bool RunUnderDosBox(std::string_view line, const std::string& path);
