// The names in the current directory, for the case-insensitive lookups of the
// file channels and the built-in dir.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gl {

// Every entry's name but "." and "..", in byte order, as the directory holds
// them at the moment of the call.
const std::vector<std::string>& CurrentDirectoryNames();
// A number that changes whenever a name ending in ".map" (any case) comes
// into or goes out of CurrentDirectoryNames(), or the names are read anew,
// so that what was learnt of the maps can be kept while it is the same.
std::uint64_t MapNamesGeneration();

// A descriptor that becomes readable when the directory's entries or the
// contents of its files change, or -1 where no such notices are had; an idle
// wait watches it, so that a map that grows shows its new size at once.
int DirectoryChangeNotices();
// What the notices taken were about: none came; only files that are no maps
// (a log being written); or a map, or notices lost, which may show.
enum class DirectoryChange { None, OtherFiles, MapFiles };
// Takes the waiting notices off that descriptor (the names stay up to date).
DirectoryChange TakeDirectoryChanges();

}  // namespace gl
