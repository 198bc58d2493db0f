// The settings file is read whole and judged line by line; the first wrong
// line stops the program before the terminal opens, so the player sees it.
#include "host/Settings.h"

#include <cerrno>
#include <cstring>

#include "console/AsciiText.h"
#include "console/drive/HostFiles.h"
#include "host/UserFolders.h"

namespace gl {

// Turns the text of the settings file into a Settings value or a single fault. LoadSettingsFile
// fetches the bytes and hands them to ReadSettings, which cuts them into lines and passes each one
// that holds something to TakeLine. TakeLine fills in the settings and returns a fault as text, to
// which the callers add the line number and then the path. Nothing here assigns CurrentSettings:
// the loaded value goes back to the caller.
Settings CurrentSettings;

namespace {

constexpr std::string_view Keys = "game, program, editor, arguments";
constexpr std::size_t LargestFile = 65536;

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // With nothing but blanks, first is npos, and substr would throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The fault for one line, "" when the line is sound.
std::string TakeLine(std::string_view line, Settings& s, std::vector<std::string>& seen) {
  const std::size_t equals = line.find('=');
  // front() needs a non-empty line; ReadSettings skips the empty ones before calling.
  if (line.front() == '[') {
    return "sections are not used: write each setting as key = value (keys: " + std::string(Keys) +
           ")";
  }
  if (equals == std::string_view::npos) {
    return "not a setting: write key = value (keys: " + std::string(Keys) + ")";
  }
  // Only the first "=" divides the line: "arguments = -x=1" gives the value "-x=1".
  const std::string key = LowerCase(Trimmed(line.substr(0, equals)));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  if (key != "game" && key != "program" && key != "editor" && key != "arguments") {
    return "unknown key \"" + key + "\" (keys: " + std::string(Keys) + ")";
  }
  for (const std::string& k : seen) {
    if (k == key) return key + " is set twice";
  }
  seen.push_back(key);
  if (key == "game") {
    s.game = GameByKey(LowerCase(value));
    if (!s.game) return "unknown game \"" + std::string(value) + "\" (games: " + GameKeys() + ")";
  } else if (key == "arguments") {
    // An empty value is accepted here and leaves no arguments; program and editor refuse one
    // below.
    if (!SplitArguments(value, s.arguments)) return "a double quote is not closed";
  } else if (value.empty()) {
    return key + " needs a program: its path, or a name on PATH";
  } else {
    (key == "program" ? s.program : s.editor) = std::string(value);
  }
  return {};
}

}  // namespace

bool SplitArguments(std::string_view text, std::vector<std::string>& words) {
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone begins a word, so "" yields an empty word, and "a b"c yields the one word a
      // bc.
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to push it. It is added even when a quote is open, so
  // words may be partly filled on false.
  if (inWord) words.push_back(word);
  return !quoted;
}

SettingsReading ReadSettings(std::string_view text) {
  SettingsReading r;
  std::vector<std::string> seen;
  int number = 0;
  int programLine = 0;
  // A file saved by a Windows editor may start with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // On a last line without a line end, end + 1 would wrap to 0, remove nothing and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = Trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    std::string fault = TakeLine(line, r.settings, seen);
    if (!fault.empty()) {
      r.fault = SettingsFault{number, std::move(fault)};
      return r;
    }
    // Checked after the loop, so that game may stand below program; the line is kept for the
    // fault.
    if (!r.settings.program.empty() && programLine == 0) programLine = number;
  }
  // The program is started by its game's own command lines, so it means
  // nothing without the game; the lookup would quietly pass it by.
  if (programLine != 0 && !r.settings.game) {
    r.fault = SettingsFault{
        programLine,
        "program needs a game = line too, to say which game it is (games: " + GameKeys() + ")"};
  }
  return r;
}

Settings LoadSettingsFile(std::string& error) {
  const std::string path = SettingsFilePath();
  if (path.empty()) return {};
  const HostFile file = OpenHostFile(path, HostAccess::Read);
  if (file == NoHostFile) {
    // A missing file or folder is no error: the player simply has no settings.
    if (errno != ENOENT && errno != ENOTDIR) {
      error = path + ": cannot be read: " + std::strerror(errno);
    }
    return {};
  }
  std::string text;
  std::uintmax_t length = 0;
  if (!IsRegularHostFile(file, length)) {
    CloseHostFile(file);
    error = path + ": is not a file";
    return {};
  }
  char buffer[4096];
  std::ptrdiff_t n = 0;
  // Reading stops soon after the limit is passed, at 65536 + 4096 bytes at most.
  while ((n = ReadHostFile(file, buffer, sizeof buffer)) > 0 && text.size() <= LargestFile) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  // Saved first, as closing the file may change errno.
  const int readError = errno;
  CloseHostFile(file);
  if (n < 0) {
    error = path + ": cannot be read: " + std::strerror(readError);
    return {};
  }
  if (text.size() > LargestFile) {
    error = path + ": is larger than 64 KiB, not a settings file";
    return {};
  }
  SettingsReading r = ReadSettings(text);
  if (r.fault) {
    error = path + ", line " + std::to_string(r.fault->line) + ": " + r.fault->text;
    return {};
  }
  // A file that sets only an editor, say, leaves source empty.
  if (r.settings.game) r.settings.source = path;
  return r.settings;
}

}  // namespace gl
