// The ports' rules live here and nowhere else: NBlood and NotBlood read "/"
// as a switch character too and give -nodudes an argument, Raze reaches
// maps outside its data only through -file and has no difficulty flag.
#include "actions/GameCommands.h"

namespace gl {

namespace {

// The middle difficulty, Lightly Broiled, which the DOS game's -map uses.
constexpr const char* QuickDifficulty = "2";

// A name of the game folder as a separate argument: one starting with "-"
// would be read as a switch.
std::string AsArgument(const std::string& name) {
  return !name.empty() && name.front() == '-' ? "./" + name : name;
}

std::string FileNameOf(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

// The program found as "blood": the DOS game's own words, the names real.
std::vector<std::string> BloodArguments(Launch launch, const LaunchPlace& p) {
  switch (launch) {
    case Launch::Play:
    case Launch::PlayInEpisode: return {"-ini", AsArgument(p.episodeFile)};
    case Launch::PlayWithoutMonsters: return {"-nodudes", "-ini", AsArgument(p.episodeFile)};
    case Launch::QuickPlay: break;
  }
  return {"-map", AsArgument(p.map)};
}

// Every name in the -switch=value form, which no value can turn into a
// switch, a path starting with "/" included. -nodudes stands last: it would
// take the next argument that is not a switch as its own.
std::vector<std::string> NBloodArguments(Launch launch, const LaunchPlace& p) {
  switch (launch) {
    case Launch::Play:
    case Launch::PlayInEpisode: return {"-ini=" + p.episodeFile};
    case Launch::PlayWithoutMonsters: return {"-ini=" + p.episodeFile, "-nodudes"};
    case Launch::QuickPlay: break;
  }
  return {"-map=" + p.map, "-s", QuickDifficulty};
}

// NotBlood's -level E M starts map M of episode E of the -ini file, and the
// episode goes on from there.
std::vector<std::string> NotBloodArguments(Launch launch, const LaunchPlace& p) {
  if (launch != Launch::PlayInEpisode) return NBloodArguments(launch, p);
  return {"-ini=" + p.episodeFile, "-level", std::to_string(p.episode),
          std::to_string(p.episodeMap)};
}

// The game folder goes in with -file, so the maps and episode files there
// are Raze's to find; an episode file elsewhere goes in after it, so that it
// wins over one of the same name in the folder. -iwad skips the game picker.
std::vector<std::string> RazeArguments(Launch launch, const LaunchPlace& p) {
  std::vector<std::string> a{"-iwad", "BLOOD.RFF", "-file", p.gameFolder};
  if (launch == Launch::QuickPlay) {
    a.insert(a.end(), {"-map", AsArgument(p.map)});
  } else {
    if (IsAbsolutePath(p.episodeFile)) a.insert(a.end(), {"-file", p.episodeFile});
    a.insert(a.end(), {"-ini", AsArgument(FileNameOf(p.episodeFile))});
    if (launch == Launch::PlayWithoutMonsters) a.emplace_back("-nomonsters");
    // -map of a map the -ini file lists: its episode goes on after it.
    if (launch == Launch::PlayInEpisode) a.insert(a.end(), {"-map", AsArgument(p.listedMap)});
  }
  if (!p.logFile.empty()) a.insert(a.end(), {"+logfile", p.logFile});
  return a;
}

}  // namespace

bool IsAbsolutePath(const std::string& path) {
  return path.starts_with('/') || path.starts_with('\\') ||
         (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/'));
}

GameCommand BuildGameCommand(Game game, Launch launch, const LaunchPlace& place,
                             const std::vector<std::string>& extra) {
  GameCommand c;
  c.arguments = extra;
  std::vector<std::string> own;
  switch (game) {
    case Game::NBlood:
      own = NBloodArguments(launch, place);
      c.log = "nblood.log";
      break;
    case Game::NotBlood:
      own = NotBloodArguments(launch, place);
      c.log = "notblood.log";
      break;
    case Game::Raze:
      own = RazeArguments(launch, place);
      c.log = place.logFile;
      break;
    case Game::Blood:
    case Game::Dos: own = BloodArguments(launch, place); break;
  }
  c.arguments.insert(c.arguments.end(), own.begin(), own.end());
  return c;
}

bool StartsInsideEpisodes(Game game) { return game == Game::NotBlood || game == Game::Raze; }

std::string DosCommandLine(Launch launch, const std::string& map, const std::string& episodeFile) {
  switch (launch) {
    case Launch::Play:
    case Launch::PlayInEpisode: return "blood -ini " + episodeFile;
    case Launch::PlayWithoutMonsters: return "blood -nodudes -ini " + episodeFile;
    case Launch::QuickPlay: break;
  }
  // "BLOOD" in capitals, unlike the play launch's "blood": the lookup ignores
  // case, but DOSBox and an interpreter named by COMSPEC get the line as written.
  return "BLOOD -map " + map;
}

}  // namespace gl
