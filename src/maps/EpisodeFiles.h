// Episode files on the host, as a game is about to get one: the check of
// what would stop it, with the maps it names looked for beside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// The file `relative` names below `folder` ("PACK/MAP01.MAP"), each part
// found in any case as the games find it; false when there is no such
// regular file.
bool FindInAnyCase(const std::filesystem::path& folder, std::string_view relative,
                   std::filesystem::path& found);

// What would stop a game in the episode file at `path`, one line a fault,
// the file named `shownName` in them: a file that cannot be read, no
// [Episode1], a map without its section, a map that is not there (looked
// for from the file's folder). Empty when the file is sound. The path is
// UTF-8 on every host.
std::vector<std::string> CheckEpisodeFile(const std::string& path, std::string_view shownName);

}  // namespace gl
