// What the browser's keys set off outside the page. Each returns when the
// page is to be redrawn, except where a PassEnd says otherwise.
#pragma once

#include "flow/BrowserState.h"

void PlayLaunch();  // "p", "P", "m", "M" by State.lastKey
std::string BuildOwnIniName(const std::string& entry);
void QuickPlay();                  // "\", "|"
void EditMap();                    // "e", "E"
PassEnd DeleteWithConfirmation();  // Redraw on cancel, Restart on "y"
void WriteMapList();               // returns into the pass
