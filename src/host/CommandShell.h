// Runs one command line at a time: COMSPEC when set, otherwise the built-in
// interpreter (echo, del, dir /w, external programs started without a shell).
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t CommandLineLimit = 124;

void RunCommand(std::string_view line);

// The wide listing that the built-in "dir <pattern> /w" writes for the
// current directory.
std::string WideListing(std::string_view pattern);
