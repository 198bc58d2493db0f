// The play keys: the map's own episode file when it exists, else the one-map
// episode written here on every launch; the game then has the terminal.
#include <string>
#include <string_view>
#include <vector>

#include "Version.h"
#include "actions/Actions.h"
#include "actions/EpisodeFromHere.h"
#include "actions/EpisodeWarning.h"
#include "actions/GameStart.h"
#include "actions/RunningLine.h"
#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "browser/Position.h"
#include "console/AsciiText.h"
#include "console/drive/DosNames.h"
#include "console/drive/FileChannels.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/TextScreen.h"
#include "host/UserFolders.h"

namespace gl {

namespace {

const std::string Dashes(60, '-');
constexpr std::string_view GeneratedEpisodeFile = "zok!temp.ini";
constexpr std::string_view BatchFile = "zok!temp.bat";

// The title is the name as DOS lists it; the map goes by its name as the
// file is spelled on disk, for a port on a case-sensitive file system opens
// "Mansion.map", not "MANSION.MAP".
std::vector<std::string> EpisodeLines(const std::string& entry, const std::string& map) {
  return {Dashes,
          "  Episode file written by GRAVELANTERN v" + std::string(VersionText),
          Dashes,
          "",
          "[EPISODE1]",
          "Title = " + entry,
          "Map1 = " + map,
          "[" + map + "]",
          "Title = " + entry};
}

// The episode file in the state folder, for a game folder that may not be
// written: a temporary file replaced over the old one, never through a link.
// Its path, or "" when it cannot be written there either.
std::string WriteStateEpisodeFile(const std::vector<std::string>& lines) {
  const std::string folder = MakeStateFolder();
  if (folder.empty()) return {};
  std::string path = folder + "/" + std::string(GeneratedEpisodeFile);
  const std::string temporary = folder + "/." + std::string(GeneratedEpisodeFile) + ".new";
  RemoveHostFile(temporary);
  const HostFile file = CreateNewHostFile(temporary);
  if (file == NoHostFile) return {};
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  const bool written = WriteHostFile(file, bytes);
  if (!CloseHostFile(file) || !written || !ReplaceHostEntry(temporary, path)) {
    RemoveHostFile(temporary);
    return {};
  }
  return path;
}

// The episode file and the batch file in the game folder; in one that may
// not be written, the episode file alone in the state folder. Returns the
// episode file's name as the game is to get it, "" when none was written.
std::string WriteEpisodeLines(const std::vector<std::string>& lines) {
  if (Maps.readOnly) return WriteStateEpisodeFile(lines);
  int channel = FreeChannel();
  OpenFile(channel, GeneratedEpisodeFile, FileMode::Output);
  for (const std::string& line : lines) WriteLine(channel, line);
  CloseFile(channel);

  channel = FreeChannel();
  OpenFile(channel, BatchFile, FileMode::Output);
  // Never run by the browser; kept for starting the last map by hand.
  WriteLine(channel, "Blood -ini zok!temp.ini");
  CloseFile(channel);
  return std::string(GeneratedEpisodeFile);
}

// A line under the launch's report where the episode file is not in the
// game folder: nothing of the launch went there.
void SayWhereTheEpisodeFileWent(const std::string& written) {
  if (written == GeneratedEpisodeFile) return;
  if (written.empty()) {
    WriteLine("  The game folder is read-only, and the state folder cannot be made.");
    return;
  }
  WriteLine("  The game folder is read-only: the episode file is written here instead:");
  WriteLine("  " + written);
}

// The name a DOS program is given for a host file: its 8.3 name, or the
// alias of a name a DOS drive cannot show.
std::string DosNameOf(const std::string& hostName) {
  for (const DosEntry& e : DosDirectory("INI")) {
    if (e.hostName == hostName) return std::string(std::string_view(e.dosName));
  }
  return hostName;
}

// The host file a name of the drive stands for; a name the 8.3 rule does
// not take is looked up as it is.
std::string HostNameOfFile(const std::string& name) {
  std::string dosName;
  if (!ApplyDosNameRule(name, dosName)) dosName = name;
  return HostNameFor(dosName);
}

// A clear screen with the episode file the game gets on its first text line.
void ShowEpisodeFileLine(const std::string& name, std::string_view what) {
  SetColor(PlainColours);
  ClearScreen();
  SetColor(IniFoundColours);
  WriteLine();
  Write("  ");
  Write(name);
  WriteLine(what);
  SetColor(PlainColours);
}

}  // namespace

std::string BuildOwnIniName(const std::string& entry) {
  std::string name;
  // The last character is never looked at: a dot there is not a dot.
  for (std::size_t i = 0; i + 1 < entry.size(); ++i) {
    if (entry[i] == '.') break;
    name.push_back(entry[i]);
  }
  return name + ".INI";
}

void PlayMap(const std::string& name, PlayVariant variant) {
  const std::string entry = ListingField(ShownNameOf(name));
  ClearScreen();
  State.ownIniName = BuildOwnIniName(entry);

  const int channel = FreeChannel();
  if (TryOpenFile(channel, State.ownIniName, FileMode::Input)) {
    CloseFile(channel);
    ShowEpisodeFileLine(State.ownIniName, " was found!");
    WarnOfEpisodeFaults(HostNameOfFile(State.ownIniName), State.ownIniName);
    SavePosition();
    State.ownIniFound = 1;
  } else {
    SetColor(PlainColours);
    ClearScreen();
    WriteLine();
    SavePosition();
    State.ownIniFound = 0;
  }

  // The difficulty variant shows its line before the episode files are
  // written, the other one after: a failed write leaves different screens.
  const bool withoutMonsters = variant == PlayVariant::WithoutMonsters;
  const std::vector<std::string> lines = EpisodeLines(entry, ListingField(name));
  std::string written;
  if (withoutMonsters) {
    written = WriteEpisodeLines(lines);
    WriteRunningLine(" without ", "monsters!");
  } else {
    WriteRunningLine(" with ", "difficulty select...");
    written = WriteEpisodeLines(lines);
  }
  if (State.ownIniFound != 1) SayWhereTheEpisodeFileWent(written);
  StartGame(withoutMonsters ? Launch::PlayWithoutMonsters : Launch::Play, name,
            State.ownIniFound == 1 ? State.ownIniName : written);
}

void PlayLaunch() {
  const bool withoutMonsters = State.lastKey == "m" || State.lastKey == "M";
  PlayMap(MapEntry(State.selectedIndex),
          withoutMonsters ? PlayVariant::WithoutMonsters : PlayVariant::WithDifficulty);
}

void PlayEpisode(const EpisodeEntry& place) {
  const std::string name = DosNameOf(place.file);
  ShowEpisodeFileLine(name,
                      " lists the map: its episode from map " + std::to_string(place.map) + " on");
  WarnOfEpisodeFaults(place.file, name);
  SavePosition();
  // NotBlood and Raze start there by their flags, with the pack's own file.
  if (FoundGameStartsInsideEpisodes()) {
    WriteRunningLine(" at ", "map " + std::to_string(place.map) + " of its episode...");
    StartGame(Launch::PlayInEpisode, {}, name, &place);
    return;
  }
  WriteRunningLine(" with ", "difficulty select...");
  // The others have no flag to start an episode at a map: they get the
  // episode from this map on in an episode file of the program's own, or,
  // where the pack no longer lists the map there, the pack from its start.
  const std::vector<std::string> lines = EpisodeFromHereLines(place);
  if (lines.empty()) {
    StartGame(Launch::Play, {}, name);
    return;
  }
  const std::string written = WriteEpisodeLines(lines);
  SayWhereTheEpisodeFileWent(written);
  StartGame(Launch::PlayInEpisode, {}, written, &place);
}

}  // namespace gl
