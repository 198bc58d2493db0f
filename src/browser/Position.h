// The cursor kept in "position.zok" between runs: loaded after every
// start-up, saved before the game starts, a delete, a rescan and the exit.
#pragma once

namespace gl {

void LoadPosition();
void SavePosition();

}  // namespace gl
