// The command interpreter: COMSPEC when the user names one, otherwise a
// built-in stand-in that parses each line once and never involves a shell.
#include "host/CommandShell.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/DosNames.h"
#include "console/FileChannels.h"
#include "console/TextScreen.h"
#include "host/DosBox.h"
#include "host/ProgramLookup.h"
#include "host/ProgramStart.h"
#include "host/WaitAfterMessage.h"

namespace {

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

// A name as its 8 + 3 character fields. DOS wildcards: "*" fills the rest of
// the name or extension with "?", and "?" matches any character there, a
// missing one included.
std::string NameFields(std::string_view name, bool isPattern) {
  std::string base(name);
  std::string ext = isPattern ? "*" : "";
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  auto expand = [](std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
      if (out.size() == width) break;
      if (c == '*') {
        out.resize(width, '?');
        break;
      }
      out += c;
    }
    out.resize(width, ' ');
    return out;
  };
  return expand(base, 8) + expand(ext, 3);
}

// The name's own fields are taken in place: the built-in dir matches every
// entry of a directory that may hold tens of thousands.
bool MatchesPattern(std::string_view patternFields, std::string_view dosName) {
  const std::size_t dot = dosName.rfind('.');
  const std::string_view base = dosName.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : dosName.substr(dot + 1);
  auto matches = [&](std::string_view part, std::size_t from, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
      const char p = patternFields[from + i];
      if (p != '?' && p != (i < part.size() ? part[i] : ' ')) return false;
    }
    return true;
  };
  return matches(base, 0, 8) && matches(ext, 8, 3);
}

std::string Grouped(std::uintmax_t value) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
    digits.insert(static_cast<std::size_t>(i), ",");
  }
  return digits;
}

std::uintmax_t FreeBytes() {
  struct statvfs info {};
  if (statvfs(".", &info) != 0) return 0;
  const std::uintmax_t blocks = info.f_bavail;
  const std::uintmax_t size = info.f_frsize;
  if (size != 0 && blocks > UINTMAX_MAX / size) return UINTMAX_MAX;
  return blocks * size;
}

std::string Dir(const std::vector<std::string>& words) {
  std::string pattern;
  std::string message;
  for (std::size_t w = 1; w < words.size(); ++w) {
    std::string_view word = words[w];
    const std::size_t slash = word.find('/');
    const std::string_view name = word.substr(0, slash);
    if (!name.empty()) {
      if (!pattern.empty()) return "Too many parameters - " + std::string(name) + "\r\n";
      pattern = name;
    }
    for (std::size_t s = slash; s != std::string_view::npos; s = word.find('/', s + 1)) {
      const std::string_view option = word.substr(s, word.find('/', s + 1) - s);
      if (UpperCase(option) != "/W") return "Invalid switch - " + std::string(option) + "\r\n";
    }
  }
  return WideListing(pattern.empty() ? "*.*" : pattern);
}

std::string Del(const std::vector<std::string>& words) {
  if (words.size() < 2) return "Required parameter missing\r\n";
  if (words.size() > 2) return "Too many parameters - " + words[2] + "\r\n";
  // One file of this directory: no wildcards, no path, never a directory.
  const std::string& name = words[1];
  if (HasPath(name)) return "Path not found\r\n";
  std::string dosName;
  if (!ApplyDosNameRule(name, dosName)) return "File not found\r\n";
  const std::string host = HostNameFor(dosName);
  struct stat info {};
  if (lstat(host.c_str(), &info) != 0) return "File not found\r\n";
  struct stat target {};
  if (S_ISDIR(info.st_mode) || (stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode))) {
    return "Access denied\r\n";
  }
  if (unlink(host.c_str()) != 0) {
    return errno == ENOENT ? "File not found\r\n" : "Access denied\r\n";
  }
  return {};
}

// A DOS program copied from the game's disks has no execute bit; DOSBox
// needs none.
bool IsStartable(const std::string& path) { return IsRunnable(path) || IsDosProgram(path); }

// A word naming a file of this directory reaches the program as the file's
// real name, as if the program had opened it through a DOS drive.
std::string HostArgument(const std::string& word) {
  if (HasPath(word)) return word;
  std::string dosName;
  if (!ApplyDosNameRule(word, dosName)) return word;
  std::string host = HostNameFor(dosName);
  struct stat info {};
  if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return word;
  return host;
}

// The line as the built-in interpreter runs it: one of its own commands, or
// a program that it finds and starts.
void RunWithBuiltInInterpreter(std::string_view line, const CommandLine& c) {
  if (c.redirected && c.target.empty()) {
    WriteToScreen("Syntax error\r\n");
    return;
  }
  const std::string program = c.words.empty() ? std::string() : UpperCase(c.words[0]);
  const bool builtIn = program.empty() || program == "ECHO" || program == "DIR" || program == "DEL";
  if (!builtIn) {
    if (c.redirected) {
      WaitAfterMessage({"Output of a program cannot be redirected"});
      return;
    }
    const std::string path = FindProgram(c.words[0], IsStartable);
    if (path.empty()) {
      WaitAfterMessage({"Bad command or file name"});
      return;
    }
    if (IsDosProgram(path)) {
      RunUnderDosBox(line, path);
      return;
    }
    std::vector<std::string> arguments{c.words[0]};
    for (std::size_t w = 1; w < c.words.size(); ++w) arguments.push_back(HostArgument(c.words[w]));
    StartProgram(std::string(line), path, arguments);
    return;
  }

  // The redirected file is made before the command runs, as DOS does.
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
    if (!TryOpenFile(channel, c.target, FileMode::Output)) {
      WriteToScreen("File creation error\r\n");
      return;
    }
    Write(channel, kept);
  }

  std::string output;
  if (program == "ECHO") output = (c.text.empty() ? "ECHO is on." : c.text) + "\r\n";
  if (program == "DIR") output = Dir(c.words);
  if (program == "DEL") output = Del(c.words);

  if (channel != 0) {
    Write(channel, output);
    CloseFile(channel);
  } else {
    WriteToScreen(output);
  }
}

std::string FindInterpreter(const std::string& comspec) {
  if (HasPath(comspec)) return IsRunnable(comspec) ? comspec : std::string();
  return FindProgram(comspec, IsRunnable);
}

}  // namespace

void RunCommand(std::string_view line) {
  if (line.size() > CommandLineLimit) StopWithError("Illegal function call");
  const char* comspec = std::getenv("COMSPEC");
  if (comspec != nullptr && *comspec != '\0') {
    const std::string path = FindInterpreter(comspec);
    if (path.empty()) StopWithError("Illegal function call");
    StartProgram(std::string(line), path, {comspec, "/C", std::string(line)});
  } else {
    RunWithBuiltInInterpreter(line, ParseCommand(line));
  }
  if (Screen.row == ScreenRows) WriteLine();
}

std::string WideListing(std::string_view pattern) {
  std::string out = "Directory of C:\\.\r\n";
  const std::string wanted = NameFields(UpperCase(pattern), true);
  std::vector<DosEntry> files = DosDirectory();
  std::erase_if(files,
                [&](const DosEntry& e) { return !e.isFile || !MatchesPattern(wanted, e.dosName); });
  if (files.empty()) return out + "File " + std::string(pattern) + " not found.\r\n";
  // The entries come in host byte order, as a rule this order already.
  auto byDosName = [](const DosEntry& a, const DosEntry& b) { return a.dosName < b.dosName; };
  if (!std::is_sorted(files.begin(), files.end(), byDosName)) {
    std::sort(files.begin(), files.end(), byDosName);
  }

  out.reserve(out.size() + 16 * files.size() + 128);
  std::uintmax_t bytes = 0;
  for (const DosEntry& e : files) {
    out += e.dosName;
    out.append(16 - std::min<std::size_t>(e.dosName.size(), 16), ' ');
    bytes += e.size;
  }
  if (files.size() % 5 != 0) out += "\n";

  // The first line and these two lines together must stay within 101 to 116
  // bytes, so that the cut of the listing yields exactly the names above:
  // the numbers keep their column widths, clamped where they would not fit.
  constexpr std::uintmax_t WidestCount = 99999;
  constexpr std::uintmax_t WidestBytes = 9'999'999'999'999;  // 17 characters grouped
  char line[128];
  std::snprintf(line, sizeof line, "%5ju File(s) %17s Bytes.\r\n",
                std::min<std::uintmax_t>(files.size(), WidestCount),
                Grouped(std::min(bytes, WidestBytes)).c_str());
  out += line;
  std::snprintf(line, sizeof line, "%5d Dir(s)  %17s Bytes free.\r\n", 0,
                Grouped(std::min(FreeBytes(), WidestBytes)).c_str());
  out += line;
  return out;
}
