// What the grid shows of the listing: in which order, whether only the maps
// not yet played, and the marks of the player's history of the folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "browser/BrowserState.h"
#include "browser/MapOrder.h"
#include "maps/PlayHistory.h"

namespace gl {

struct GridView {
  MapOrder order = MapOrder::Listing;
  bool unplayedOnly = false;
  bool operator==(const GridView&) const = default;
};

// Both kept for the whole run, across a rescan and a delete; a new run
// starts in the listing's order, with every map shown.
extern GridView View;
extern PlayHistory History;

// A new run's view and history, not read yet: every test case starts so.
void ResetGridView();

// Reads the history of the current folder from the state folder, once a
// run (the calls after the first do nothing); what the message line is to
// say of it afterwards, "" for nothing.
std::string LoadPlayHistory();

// After the start-up filled the map table in the listing's order: the table
// as the view shows it, the maps in its order, only the shown ones counted.
void ArrangeTable();

// The table in the listing's order, every map of it: the map list's.
const MapTable& ListedMaps();

// Another view, by a key: the table arranged anew and the cursor on the map
// it was on, or on the nearest one shown when that is hidden now.
void ChangeView(GridView view);

// A cursor place in the view and the same map's place in the listing's own
// order, as the position file keeps it, so that the next run (which starts
// in that order) comes back to the same map. An empty cell stays as it is.
void ListingPlace(float& column, float& row, float& page);
void ViewPlace(float& column, float& row, float& page);

// The character in a map cell's last column: a blank, the played mark or
// the finished mark; in plain ASCII where the terminal shows only that.
char PlayMark(const std::string& entry, bool plain);
constexpr char PlayedMark = '\xf9';    // code page 437: a dot
constexpr char FinishedMark = '\xfb';  // code page 437: a square root, a tick
constexpr char PlainPlayedMark = '+';
constexpr char PlainFinishedMark = '*';

// One play of the map that counts, written to the history file at once;
// false when the file could not be written (the play is still counted for
// this run).
bool NotePlay(const std::string& entry, PlayWay way);

// A game that ran for less than this did not play the map: it ended at
// once, or the player left it from its menu.
constexpr long long LeastPlayMs = 5000;

// Taken right before a launch of the game on a map.
struct LaunchStart {
  long pauses = 0;
  long long ms = 0;
};
LaunchStart NoteLaunchStart();
// After the launch: the play counts when the game ran at least LeastPlayMs
// and no failure was shown for it.
void NoteLaunchEnd(const LaunchStart& start, const std::string& entry, PlayWay way);
// The finished mark set or taken back; the message for the message line.
std::string ToggleFinishedMark(const std::string& entry);
// A map read for its page or the panel, with its CRC: a renamed map is
// known again by it.
void NoteMapRead(const std::string& entry, std::optional<std::uint32_t> crc);
// The player's record of the map, if any.
std::optional<PlayRecord> PlaysOf(const std::string& entry);

}  // namespace gl
