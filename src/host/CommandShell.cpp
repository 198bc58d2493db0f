// The command interpreter: COMSPEC when the user names one, otherwise a
// built-in stand-in that parses each line once and never involves a shell.
#include "host/CommandShell.h"

#include <cerrno>
#include <string>
#include <vector>

#include "console/AsciiText.h"
#include "console/Stop.h"
#include "console/drive/DosNames.h"
#include "console/drive/FileChannels.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"
#include "host/BuiltIns.h"
#include "host/DosBox.h"
#include "host/HostSystem.h"
#include "host/ProgramLookup.h"
#include "host/ProgramStart.h"
#include "host/WaitAfterMessage.h"

namespace gl {

namespace {

constexpr std::size_t CommandLineLimit = 124;

struct CommandLine {
  std::vector<std::string> words;  // the program word first, redirection removed
  std::string text;                // everything after the program word and one separator
  std::string target;              // the file after ">" or ">>"
  bool redirected = false;
  bool append = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

CommandLine ParseCommand(std::string_view line) {
  CommandLine c;
  std::string rest;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '>') {
      rest += line[i++];
      continue;
    }
    ++i;
    c.redirected = true;
    c.append = i < line.size() && line[i] == '>';
    if (c.append) ++i;
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != '>') ++i;
    c.target = std::string(line.substr(start, i - start));
  }
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsBlank(rest[i])) ++i;
    const std::size_t start = i;
    while (i < rest.size() && !IsBlank(rest[i])) ++i;
    if (i > start) {
      if (c.words.empty() && i < rest.size()) c.text = rest.substr(i + 1);
      c.words.push_back(rest.substr(start, i - start));
    }
  }
  return c;
}

// Output of the built-ins on the screen: CR LF, a lone LF or a lone CR each
// make one line end.
void WriteToScreen(std::string_view output) {
  std::string piece;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const char c = output[i];
    if (c != '\r' && c != '\n') {
      piece += c;
      continue;
    }
    if (c == '\r' && i + 1 < output.size() && output[i + 1] == '\n') ++i;
    WriteLine(piece);
    piece.clear();
  }
  if (!piece.empty()) Write(piece);
}

// A word naming a file of this directory reaches the program as the file's
// real name, as if the program had opened it through a DOS drive. An option
// word stays as typed, even where a file of that name exists: options hold
// no dot, while every map and episode file has its extension. A file whose
// name starts with "-" goes as "./-x.map", so no program reads it as an option.
std::string HostArgument(const std::string& word) {
  if (word.front() == '/' || HasPath(word)) return word;
  const bool dashed = word.front() == '-';
  if (dashed && word.find('.') == std::string::npos) return word;
  std::string dosName;
  if (!ApplyDosNameRule(word, dosName)) return word;
  std::string host = HostNameFor(dosName);
  std::uintmax_t size = 0;
  if (!SizeOfHostFile(host.c_str(), size)) return word;
  return dashed ? "./" + host : host;
}

bool IsRegularFile(const std::string& path) {
  std::uintmax_t size = 0;
  return SizeOfHostFile(path.c_str(), size);
}

}  // namespace

// A DOS program copied from the game's disks has no execute bit; DOSBox
// needs none. A wrapper script without its execute bit stands for the
// program too, so that the player learns why it did not run instead of
// getting the BLOOD.EXE beside it.
bool IsStartable(const std::string& path) {
  return IsHostProgram(path) || IsDosProgram(path) || IsHostScript(path);
}

void RunProgram(const std::string& word, const std::vector<std::string>& arguments,
                std::string_view dosLine) {
  const std::string path = FindProgram(word, IsStartable);
  if (path.empty()) {
    // A file the host may not execute is passed over for a later one that it
    // may; only when there is none does it stand for the program.
    const std::string found = FindProgram(word, IsRegularFile);
    if (found.empty()) {
      WaitAfterMessage({"Bad command or file name", NotFoundText(word)});
    } else {
      SayCannotRun(found, EACCES);
    }
    return;
  }
  RunFoundProgram(path, arguments, dosLine);
}

void RunFoundProgram(const std::string& path, const std::vector<std::string>& arguments,
                     std::string_view dosLine) {
  if (IsDosProgram(path)) {
    RunUnderDosBox(dosLine, path);
    return;
  }
  if (!IsHostProgram(path)) {
    SayCannotRun(path, EACCES);
    return;
  }
  const ProgramStartResult result = StartProgram(path, arguments);
  if (result.started) DiscardKeysAfterProgram();
  if (!result.started) {
    SayCannotRun(path, result.error);
  } else if (result.status != 0 || result.signal != 0) {
    // What a game prints as it fails ("could not find BLOOD.RFF") is all
    // the player has to go on: it stays until a key.
    WaitAfterProgram({EndText(path, result.status, result.signal)});
  }
}

namespace {

// A program word: the program found and started, directly or under DOSBox.
void RunExternalProgram(std::string_view line, const CommandLine& c) {
  if (c.redirected) {
    WaitAfterMessage({"Output of a program cannot be redirected"});
    return;
  }
  std::vector<std::string> arguments{c.words[0]};
  for (std::size_t w = 1; w < c.words.size(); ++w) arguments.push_back(HostArgument(c.words[w]));
  RunProgram(c.words[0], arguments, line);
}

// The line as the built-in interpreter runs it: one of its own commands, or
// a program that it finds and starts.
void RunWithBuiltInInterpreter(std::string_view line, const CommandLine& c) {
  if (c.redirected && c.target.empty()) {
    WriteToScreen("Syntax error\r\n");
    return;
  }
  if (!IsBuiltIn(c.words.empty() ? std::string_view() : c.words[0])) {
    RunExternalProgram(line, c);
    return;
  }

  // The redirected file is made before the command runs, as DOS does. One
  // that cannot be made stops the program with the reason: the start-up's
  // listing must not go on from an old file or from none.
  int channel = 0;
  if (c.redirected) {
    std::string kept;
    if (c.append) {
      const int old = FreeChannel();
      if (TryOpenFile(old, c.target, FileMode::Binary)) {
        const long length = FileLength(old);
        for (long p = 1; p <= length; ++p) kept += static_cast<char>(ReadByteAt(old, p));
        CloseFile(old);
      }
    }
    channel = FreeChannel();
    OpenFile(channel, c.target, FileMode::Output);
    Write(channel, kept);
  }

  const std::string output = RunBuiltIn(c.words, c.text);

  if (channel != 0) {
    Write(channel, output);
    CloseFile(channel);
  } else if (!output.empty() && UpperCase(c.words[0]) == "DEL") {
    // Only a del that failed says anything, and a restart follows a map's
    // delete at once: the user must be able to read why the file stayed.
    WaitAfterMessage({output.substr(0, output.find('\r'))});
  } else {
    WriteToScreen(output);
  }
}

std::string FindInterpreter(const std::string& comspec) {
  if (HasPath(comspec)) return IsHostProgram(comspec) ? comspec : std::string();
  return FindProgram(comspec, IsHostProgram);
}

}  // namespace

void RunCommand(std::string_view line) {
  if (line.size() > CommandLineLimit) StopWithError("Illegal function call");
  const std::string comspec = HostInterpreter();
  if (!comspec.empty()) {
    // COMSPEC names the interpreter itself: when it cannot be found or
    // started, no line can run.
    const std::string path = FindInterpreter(comspec);
    if (path.empty() || !StartProgram(path, {comspec, "/C", std::string(line)}).started) {
      StopWithError("Illegal function call");
    }
    DiscardKeysAfterProgram();
    // The interpreter's status is its own (a del of a missing file, say):
    // the page is painted again at once, whatever it was.
    InvalidateTerminal();
  } else {
    RunWithBuiltInInterpreter(line, ParseCommand(line));
  }
  if (Screen.row == ScreenRows) WriteLine();
}

}  // namespace gl
