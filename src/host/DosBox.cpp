// DOSBox as the DOS that the game's own programs need: started from an
// argument vector with -c commands that mount, change drive, run and exit.
#include "host/DosBox.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "host/HostSystem.h"
#include "host/LogLines.h"
#include "host/ProgramLookup.h"
#include "host/ProgramStart.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A PATH entry of "./tools" or "tools" is found as "./tools/NAME": not in
// the game directory, whose drive C: would not hold it.
bool InCurrentDirectory(const std::string& path) {
  return HostDirectoryOf(path) == HostCurrentDirectory();
}

// DOSBox is a host program and is found the host's way: on PATH only, by its
// exact name.
std::string FindDosBox() {
  for (const std::string& dir : HostPathDirectories()) {
    std::string candidate = dir + "/" + HostProgramFileName("dosbox");
    if (IsHostProgram(candidate)) return candidate;
  }
  return {};
}

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

bool HasControl(std::string_view text) { return std::any_of(text.begin(), text.end(), IsControl); }

// What DOS's shell would read as redirection or a pipe; a valid DOS name
// cannot hold any of it.
bool FitsDosShell(std::string_view line) {
  for (char c : line) {
    if (IsControl(c) || c == '<' || c == '>' || c == '|') return false;
  }
  return true;
}

// DOSBox runs its -c commands as lines of a batch file, which would expand
// "%" (a valid character of DOS names) as a variable.
std::string BatchText(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string MountCommand(char drive, const std::string& dir) {
  return std::string("mount ") + drive + " \"" + BatchText(dir) + "\"";
}

// DOSBox ends this soon only when it could not run the program at all: a
// game played for real runs for minutes.
constexpr long long QuickEndMs = 2000;

// A DOSBox that could not open its window says so only in its log and ends
// with status 0: it looks like a game that ended, unless the log is shown.
void ReportDosBoxEnd(const std::string& dosbox, const ProgramStartResult& result) {
  const bool error = result.output.find("Exit to error") != std::string::npos;
  const bool failed = result.status != 0 || result.signal != 0;
  if (!error && !failed && result.milliseconds >= QuickEndMs) return;
  const std::vector<std::string> last = LastLines(result.output);
  std::string why = "DOSBox ended at once.";
  if (error) why = "DOSBox stopped on an error.";
  if (failed) why = EndText(dosbox, result.status, result.signal) + ".";
  std::vector<std::string> lines{why + (last.empty() ? " It wrote nothing." : " Its last lines:")};
  lines.insert(lines.end(), last.begin(), last.end());
  WaitAfterProgram(lines);
}

}  // namespace

bool IsDosProgram(const std::string& path) {
  std::uintmax_t size = 0;
  if (!SizeOfHostFile(path.c_str(), size)) return false;
  if (HasExtension(path, ".COM")) return true;
  if (HasExtension(path, ".BAT") && InCurrentDirectory(path)) return true;
  char magic[2] = {};
  return ReadHostFileStart(path, magic, 2) == 2 && magic[0] == 'M' && magic[1] == 'Z' &&
         !IsHostProgramImage(path);
}

void RunUnderDosBox(std::string_view line, const std::string& path) {
  const std::string name = UpperCase(FileName(path));
  const bool batch = HasExtension(path, ".BAT");
  if (!HasExtension(path, ".COM") && !HasExtension(path, ".EXE") && !batch) {
    WaitAfterMessage({name + " is a DOS program, but DOS runs only .COM, .EXE and .BAT files.",
                      "Rename it to " + name + ".EXE and try again."});
    return;
  }
  if (!FitsDosShell(line)) {
    WaitAfterMessage(
        {"A DOS program cannot be given a line holding <, >, | or a control character."});
    return;
  }
  const std::string dosbox = FindDosBox();
  if (dosbox.empty()) {
    WaitAfterMessage(
        {name + " is a DOS program and needs DOSBox to run.", std::string(DosBoxInstallHint())});
    return;
  }
  if (!HasHostDisplay()) {
    WaitAfterMessage({"DOSBox needs a graphical display to run " + name + ".",
                      "Start the browser from a terminal of your desktop session and try again."});
    return;
  }

  const std::string game = HostCurrentDirectory();
  const std::string home = HostDirectoryOf(path);
  if (game.find('"') != std::string::npos || home.find('"') != std::string::npos) {
    WaitAfterMessage({"DOSBox cannot mount a directory whose path holds a double quote.",
                      "Move the game to a directory without one and try again."});
    return;
  }
  // DOSBox runs its -c commands as the lines of a batch file: a line feed in
  // a path would start a command of its own, a carriage return would be
  // dropped and mount another directory. Inside the quotes of a mount line
  // every other byte is part of the path, "%" once doubled.
  if (HasControl(game) || HasControl(home)) {
    WaitAfterMessage({"DOSBox cannot mount a directory whose path holds a control character.",
                      "Move the game to a directory without one and try again."});
    return;
  }

  // A drive that the user's own DOSBox start-up mounted would make the mount
  // fail, and the game would start on the wrong directory.
  std::vector<std::string> arguments{"dosbox", "-c", "mount -u c", "-c", MountCommand('c', game)};
  std::string command(line.substr(std::min(line.find_first_not_of(' '), line.size())));
  if (home != game) {
    arguments.insert(arguments.end(), {"-c", "mount -u d", "-c", MountCommand('d', home)});
    command = "D:\\" + command;
  }
  // A batch file started from a batch file never comes back without CALL, and
  // DOSBox would then never reach its exit.
  if (batch) command = "call " + command;
  arguments.insert(arguments.end(), {"-c", "c:", "-c", BatchText(command), "-c", "exit"});
  const ProgramStartResult result = StartProgram(dosbox, arguments, ProgramOutput::Kept);
  if (result.started) DiscardKeysAfterProgram();
  if (!result.started) {
    SayCannotRun(dosbox, result.error);
  } else {
    ReportDosBoxEnd(dosbox, result);
  }
}

}  // namespace gl
