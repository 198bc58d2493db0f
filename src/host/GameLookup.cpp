// The game is looked for at every launch and for the about page, never
// remembered: a player may install a port while the browser runs.
#include "host/GameLookup.h"

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "host/CommandShell.h"
#include "host/DosBox.h"
#include "host/HostSystem.h"
#include "host/ProgramLookup.h"

namespace gl {

namespace {

// The size is thrown away; what counts is whether SizeOfHostFile could give one.
bool IsRegularFile(const std::string& path) {
  std::uintmax_t size = 0;
  return SizeOfHostFile(path.c_str(), size);
}

// The program as the player named it, or as this game is called.
std::string FindNamed(Game game, const std::string& named) {
  const std::string& word = named.empty() ? std::string(FactsOf(game).program) : named;
  // A word with a path skips the search and need only name a regular file; whether it can start is
  // not tested here.
  if (HasPath(word)) return IsRegularFile(word) ? word : std::string();
  // Blood and Dos share the default word "blood": IsStartable also takes a script of that name,
  // while IsDosProgram passes over it, so the search goes on to BLOOD.EXE.
  switch (game) {
    case Game::Blood: return FindProgram(word, IsStartable);
    case Game::Dos: return FindProgram(word, IsDosProgram);
    default: return FindPortProgram(word);
  }
}

std::string Where(const std::string& path, bool dos) {
  return path + (dos ? " (a DOS program, run under DOSBox)" : "");
}

}  // namespace

std::string FindPortProgram(const std::string& named) {
  if (HasPath(named)) return IsRegularFile(named) ? named : std::string();
  const std::string file = HostProgramFileName(named);
  for (const std::string& dir : PortFolders()) {
    std::string candidate = dir;
    candidate += '/';
    candidate += file;
    // A file of the right name that the host would not run does not end the search; the next
    // folder is tried.
    if (IsHostProgram(candidate)) return candidate;
  }
  return {};
}

FoundGame FindGame(const Settings& settings) {
  FoundGame found;
  if (settings.game) {
    found.game = *settings.game;
    found.path = FindNamed(found.game, settings.program);
    // The file found decides this, not the game chosen: a port whose program is set to the path of
    // a DOS program is marked too.
    found.dos = !found.path.empty() && IsDosProgram(found.path);
    const std::string title(FactsOf(found.game).title);
    const std::string named = settings.program.empty()
                                  ? HostProgramFileName(FactsOf(found.game).program)
                                  : settings.program;
    found.why =
        title + " (" +
        (found.path.empty() ? named + ", which is not found" : Where(found.path, found.dos)) +
        "), as " + settings.source + " chooses";
    // Returned even with an empty path, so a chosen game that is not found is not replaced by
    // another.
    return found;
  }
  found.path = FindNamed(Game::Blood, {});
  if (!found.path.empty()) {
    found.dos = IsDosProgram(found.path);
    found.why = "Blood (" + Where(found.path, found.dos) + "), the first game found";
    return found;
  }
  for (Game port : PortsInLookupOrder()) {
    found.path = FindPortProgram(std::string(FactsOf(port).program));
    if (found.path.empty()) continue;
    found.game = port;
    found.why = std::string(FactsOf(port).title) + " (" + found.path + "), the first game found";
    return found;
  }
  // found.game still holds its default, Blood, so the empty path is what tells that nothing was
  // found.
  found.why = "nothing: none of blood, BLOOD.EXE, nblood, notblood and raze is found";
  return found;
}

}  // namespace gl
