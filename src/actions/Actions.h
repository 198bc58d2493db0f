// What the browser's keys set off outside the page. Each returns when the
// page is to be redrawn, except where its result says otherwise.
#pragma once

#include <string>

namespace gl {

void PlayLaunch();  // "p", "P", "m", "M" by State.lastKey
std::string BuildOwnIniName(const std::string& entry);
void QuickPlay();               // "\", "|"
void EditMap();                 // "e", "E"
bool DeleteWithConfirmation();  // true once "y" deleted the map: the run starts over
void WriteMapList();            // returns into the pass

}  // namespace gl
