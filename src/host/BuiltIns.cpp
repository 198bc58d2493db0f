// The interpreter's own commands (echo, del and dir /w), each giving back the
// text it writes, which the interpreter sends to the screen or a redirection.
#include "host/BuiltIns.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "console/AsciiText.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"

namespace gl {

namespace {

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

std::string Echo(std::string_view text) {
  return std::string(text.empty() ? "ECHO is on." : text) + "\r\n";
}

std::string Dir(const std::vector<std::string>& words) {
  std::string pattern;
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
  if (!HostEntryExists(host)) return "File not found\r\n";
  if (IsHostDirectory(host)) return "Access denied\r\n";
  // A DOS read-only file, for root too; a link is removed itself, whatever it names.
  HostEntry entry;
  if (LookAtHostEntry(host, entry) && entry.readOnly) return "Access denied\r\n";
  if (!RemoveHostFile(host)) {
    return errno == ENOENT ? "File not found\r\n" : "Access denied\r\n";
  }
  return {};
}

}  // namespace

bool IsBuiltIn(std::string_view word) {
  const std::string program = UpperCase(word);
  return program.empty() || program == "ECHO" || program == "DIR" || program == "DEL";
}

std::string RunBuiltIn(const std::vector<std::string>& words, std::string_view text) {
  const std::string program = words.empty() ? std::string() : UpperCase(words[0]);
  if (program == "ECHO") return Echo(text);
  if (program == "DIR") return Dir(words);
  if (program == "DEL") return Del(words);
  return {};
}

std::string WideListing(std::string_view pattern) {
  std::string out = "Directory of C:\\.\r\n";
  const std::string wanted = NameFields(UpperCase(pattern), true);
  std::vector<DosEntry> files = DosDirectory(std::string_view(wanted).substr(8, 3));
  std::erase_if(files,
                [&](const DosEntry& e) { return !e.isFile || !MatchesPattern(wanted, e.dosName); });
  if (files.empty()) return out + "File " + std::string(pattern) + " not found.\r\n";
  // The entries come in host byte order, as a rule this order already.
  auto byDosName = [](const DosEntry& a, const DosEntry& b) {
    return std::string_view(a.dosName) < std::string_view(b.dosName);
  };
  if (!std::is_sorted(files.begin(), files.end(), byDosName)) {
    std::sort(files.begin(), files.end(), byDosName);
  }

  out.reserve(out.size() + 16 * files.size() + 128);
  std::uintmax_t bytes = 0;
  for (const DosEntry& e : files) {
    const std::string_view name = e.dosName;
    out += name;
    out.append(16 - std::min<std::size_t>(name.size(), 16), ' ');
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
                Grouped(std::min(FreeHostBytes(), WidestBytes)).c_str());
  out += line;
  return out;
}

}  // namespace gl
