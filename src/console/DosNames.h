// The current directory as a DOS drive shows it: the 8.3 rule, and the DOS
// names of the host files. The channels and the built-in dir both use it.
#pragma once

#include <string>
#include <string_view>

std::string UpperCase(std::string_view text);

// A slash or a backslash: the name reaches into another directory, so it
// never names a file of the current one.
bool HasPath(std::string_view name);

// The 8.3 rule with or without the upper-casing: a new file keeps the
// program's own spelling. False for a name with a forbidden character.
bool ShortenName(std::string_view name, bool upper, std::string& out);
