// The player's history of one game folder: a record per map of when and how
// it was last played, how often, and whether the player marked it finished.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

// How a map was started; None before its first play.
enum class PlayWay : std::uint8_t { None, Play, NoMonsters, Quick, Episode };

struct PlayRecord {
  std::string name;  // the map file's host name in the game folder
  // The map's last four bytes (the CRC that ends every map) when it was last
  // read: a map renamed or moved within the folder is known again by them.
  std::optional<std::uint32_t> crc;
  std::int64_t lastPlayed = 0;  // seconds since 1970-01-01 UTC; 0 for never
  PlayWay way = PlayWay::None;  // how it was last played
  std::uint32_t plays = 0;
  bool finished = false;  // set and cleared by the player alone
  // The record's line in the file as read or last written, "" once the
  // record changed: a play then writes one line anew, not the whole file.
  std::string line;
};

struct PlayHistory {
  std::string folder;  // the game folder's absolute path, which names the file
  // In the file's order, new maps at the end. A record stays when its map
  // is gone: the file may come back, or come back renamed.
  std::vector<PlayRecord> records;
  // The records by name: open addressing, each slot a record's index + 1,
  // 0 for a free slot. Kept by the functions below; made whole by IndexNames.
  std::vector<std::uint32_t> slots;
  // The file there could not be read, or is another folder's: this run
  // keeps its history in memory and never writes over that file.
  bool leaveFile = false;
};

// Whether a map of that name is in the game folder now.
using MapPresent = std::function<bool(std::string_view name)>;

// Played, for the filter and the marks: a play recorded or marked finished.
inline bool IsPlayed(const PlayRecord& r) { return r.plays > 0 || r.finished; }

const PlayRecord* FindPlayRecord(const PlayHistory& history, std::string_view name);
// Adds a record of a name that has none yet.
void AddPlayRecord(PlayHistory& history, PlayRecord record);

// A map just read, with its CRC: its record by name, else the record of a
// map that is gone from the folder and had the same CRC, which then takes
// the new name (the most recently played of several). Returns whether the
// history changed (a record renamed, or a CRC noted).
bool RecogniseMap(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                  const MapPresent& present);

// One play of a map that counts: a run that ended at once or showed a
// failure is not given here.
void RecordPlay(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                PlayWay way, std::int64_t now, const MapPresent& present);

// The player's finished mark on the map, set or taken back; the new value.
bool ToggleFinished(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                    const MapPresent& present);

// What the map page and --info say of the plays: "2027-01-03, 3 times,
// finished", the date of the last play in the player's local time;
// "finished" alone for a map marked so but never played from here; "" for
// a map neither played nor finished.
std::string PlaysText(const PlayRecord& record);
// The same as a JSON object: {"last":"2027-01-03T12:00:00Z","how":"play",
// "plays":3,"finished":true}, "last" and "how" null before a first play.
std::string PlaysJson(const PlayRecord& record);

// The file's text, and back. Parsing is strict: a text that is not wholly
// a history of this version is refused, with the line and what is wrong.
std::string FormatHistory(const PlayHistory& history);
bool ParseHistory(std::string_view text, PlayHistory& history, std::string& fault);

// The file of a game folder's history in the state folder: a name made
// from the folder's path, whose first lines name the folder itself.
std::string HistoryFileName(std::string_view folder);

// What becomes of a damaged history file: the browser sets it aside, a
// command that only reads leaves it.
enum class DamagedHistory { SetAside, Leave };

// Reads the history of the folder from the state folder. A missing file is
// an empty history; a damaged one is set aside under a new name, never
// removed, and the history starts empty: `message` then says so (else "").
PlayHistory LoadHistory(const std::string& stateFolder, const std::string& folder,
                        std::string& message, DamagedHistory damaged = DamagedHistory::SetAside);

// Writes the whole history through a new file beside it that then takes its
// place, never through a link; false, with errno, when it could not or the
// history is one to leave the file alone.
bool SaveHistory(const std::string& stateFolder, const PlayHistory& history);

// The map file's last four bytes, as the game writes its CRC; none for a
// file that cannot be read or is shorter.
std::optional<std::uint32_t> ReadMapCrc(const std::string& hostName);
// The same of a map's bytes read already.
std::optional<std::uint32_t> LastFourBytes(std::string_view bytes);

}  // namespace gl
