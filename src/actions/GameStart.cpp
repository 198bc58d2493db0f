// Which road a launch takes is decided here once: the interpreter's line for
// COMSPEC and for a game not found, DOSBox for a DOS program, an argument
// vector for every host program, so a real name always reaches it whole.
#include "actions/GameStart.h"

#include <string_view>
#include <vector>

#include "browser/BrowserState.h"
#include "console/AsciiText.h"
#include "console/drive/DirectoryNames.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"
#include "host/CommandShell.h"
#include "host/DosBox.h"
#include "host/GameLookup.h"
#include "host/HostSystem.h"
#include "host/PortRun.h"
#include "host/ProgramLookup.h"
#include "host/Settings.h"
#include "host/UserFolders.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

// The host name of a file of the game folder named as DOS shows it.
std::string HostFileName(const std::string& name) {
  if (name.empty() || IsAbsolutePath(name)) return name;
  std::string dosName;
  if (!ApplyDosNameRule(name, dosName)) return name;
  return HostNameFor(dosName);
}

// "BLOOD.EXE" for "./BLOOD.EXE" or "C:\\Games\\Blood\\blood.exe".
std::string ProgramFileName(const std::string& path) {
  return UpperCase(path.substr(path.find_last_of("/\\") + 1));
}

// What a player can do about a name DOS cannot open.
void SayDosCannotOpen(const std::string& program, const std::string& name) {
  WaitAfterMessage({program + " is a DOS program, and DOS cannot open \"" + name + "\":",
                    "DOS takes names of at most 8 letters, a dot and 3 letters, without blanks.",
                    "Rename the file to such a name and try again."});
}

void SayFolderReadOnly(const std::string& program) {
  WaitAfterMessage(
      {program + " is a DOS program: it sees the game folder only, and the episode file",
       "cannot be written there (the folder is read-only). Use quick play (\\), or",
       "give the folder write permission and try again."});
}

// A port or editor named in the settings but not found, and the settings
// key that names its path: program for the game, editor for the editor.
void SayNotFound(const std::string& title, const std::string& named, const std::string& why,
                 std::string_view key = "program") {
  const std::string settings = SettingsFilePath();
  WaitAfterMessage({title + ": " + named + " " + why,
                    "Put it on PATH, or name its path in " +
                        (settings.empty() ? std::string("the settings file") : settings) + ":",
                    std::string(key) + " = PATH"});
}

// The DOS game under DOSBox, given the line with the names DOS shows.
void StartDosGame(const FoundGame& game, Launch launch, const std::string& entry,
                  const std::string& episodeFile) {
  const std::string program = ProgramFileName(game.path);
  // An episode file of the folder names its maps itself: no entry is given.
  const std::string map = DosNameReaching(entry);
  if (!entry.empty() && map.empty()) {
    SayDosCannotOpen(program, entry);
    return;
  }
  if (launch != Launch::QuickPlay) {
    if (episodeFile.empty() || IsAbsolutePath(episodeFile)) {
      SayFolderReadOnly(program);
      return;
    }
    if (DosNameReaching(HostFileName(episodeFile)).empty()) {
      SayDosCannotOpen(program, HostFileName(episodeFile));
      return;
    }
  }
  RunUnderDosBox(DosCommandLine(launch, ListingField(map), episodeFile), game.path);
}

LaunchPlace PlaceOf(const std::string& entry, const std::string& episodeFile,
                    const EpisodeEntry* inEpisode) {
  LaunchPlace p;
  p.map = entry;
  p.episodeFile = HostFileName(episodeFile);
  p.gameFolder = HostCurrentDirectory();
  if (inEpisode != nullptr) {
    p.episode = inEpisode->episode;
    p.episodeMap = inEpisode->map;
    p.listedMap = inEpisode->listedName;
  }
  return p;
}

}  // namespace

bool FoundGameStartsInsideEpisodes() {
  const FoundGame game = FindGame(CurrentSettings);
  return StartsInsideEpisodes(game.game) && !game.path.empty();
}

void StartGame(Launch launch, const std::string& entry, const std::string& episodeFile,
               const EpisodeEntry* inEpisode) {
  const FoundGame game = FindGame(CurrentSettings);
  const bool port =
      game.game == Game::NBlood || game.game == Game::NotBlood || game.game == Game::Raze;
  if (port) {
    const std::string title(FactsOf(game.game).title);
    if (game.path.empty()) {
      const std::string named = CurrentSettings.program.empty()
                                    ? HostProgramFileName(FactsOf(game.game).program)
                                    : CurrentSettings.program;
      SayNotFound(title, named, "is not found");
      return;
    }
    if (launch != Launch::QuickPlay && episodeFile.empty()) {
      WaitAfterMessage({title + " cannot be handed an episode file: none could be written."});
      return;
    }
    LaunchPlace place = PlaceOf(entry, episodeFile, inEpisode);
    if (game.game == Game::Raze) {
      const std::string state = MakeStateFolder();
      if (!state.empty()) place.logFile = state + "/raze.log";
    }
    const GameCommand c = BuildGameCommand(game.game, launch, place, CurrentSettings.arguments);
    std::vector<std::string> arguments{std::string(FactsOf(game.game).program)};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunPort(title, game.path, arguments, c.log);
    return;
  }
  const std::string line = DosCommandLine(launch, ListingField(ShownNameOf(entry)), episodeFile);
  // A program the settings name for "blood" is the one started, not one the
  // interpreter's line or a lookup would find by that name.
  const bool named = CurrentSettings.game == Game::Blood && !CurrentSettings.program.empty();
  if (!HostInterpreter().empty() && game.game == Game::Blood && !named) {
    RunCommand(line);
  } else if (named && game.path.empty()) {
    SayNotFound("Blood", CurrentSettings.program, "is not found");
  } else if (game.game == Game::Dos && game.path.empty()) {
    SayNotFound("DOS Blood", "BLOOD.EXE", "is not in the game folder or on PATH");
  } else if (game.dos || game.game == Game::Dos) {
    StartDosGame(game, launch, entry, episodeFile);
  } else {
    // A wrapper named "blood", or none: the DOS game's words with the real
    // names, or the interpreter's answer for a program it cannot find.
    const GameCommand c = BuildGameCommand(
        Game::Blood, launch, PlaceOf(entry, episodeFile, nullptr), CurrentSettings.arguments);
    std::vector<std::string> arguments{launch == Launch::QuickPlay ? "BLOOD" : "blood"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    if (game.path.empty()) {
      RunProgram(arguments[0], arguments, line);
    } else {
      RunFoundProgram(game.path, arguments, line);
    }
  }
}

void StartEditor(const std::string& map) {
  // The line the DOS editor gets: its 8.3 name as DOS lists it.
  const std::string line = "mapedit " + ListingField(ShownNameOf(map));
  const std::string argument = !map.empty() && map.front() == '-' ? "./" + map : map;
  const std::string& named = CurrentSettings.editor;
  if (named.empty()) {
    if (!HostInterpreter().empty()) {
      RunCommand(line);
      return;
    }
    const std::string path = FindProgram("mapedit", IsStartable);
    if (!path.empty() && IsDosProgram(path) && DosNameReaching(map).empty()) {
      SayDosCannotOpen(ProgramFileName(path), map);
      return;
    }
    RunProgram("mapedit", {"mapedit", argument}, line);
    return;
  }
  const std::string path = FindPortProgram(named);
  if (path.empty()) {
    SayNotFound("The editor", named, "is not found", "editor");
    return;
  }
  const std::string word = path.substr(path.find_last_of("/\\") + 1);
  if (!IsDosProgram(path)) {
    RunPort(word, path, {word, argument}, {});
  } else if (DosNameReaching(map).empty()) {
    SayDosCannotOpen(ProgramFileName(path), map);
  } else {
    RunUnderDosBox(ProgramFileName(path) + " " + ListingField(DosNameReaching(map)), path);
  }
}

}  // namespace gl
