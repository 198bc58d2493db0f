// The names in the current directory, for the case-insensitive lookups of the
// file channels and the built-in dir.
#pragma once

#include <string>
#include <vector>

// Every entry's name but "." and "..", in byte order, as the directory holds
// them at the moment of the call.
const std::vector<std::string>& CurrentDirectoryNames();
