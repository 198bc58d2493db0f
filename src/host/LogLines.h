// The last lines of what a program wrote, fit for the screen: DOSBox's kept
// output and a port's log are shown so when the game did not play.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gl {

// How many lines of a log the screen shows under the reason.
constexpr std::size_t ShownLogLines = 8;

// One line as plain text: terminal sequences and control characters
// dropped, bytes outside ASCII shown as "?", at most a row long.
std::string PlainLine(std::string_view line);

// The last `count` lines that hold any text, as plain lines.
std::vector<std::string> LastLines(std::string_view log, std::size_t count = ShownLogLines);

}  // namespace gl
