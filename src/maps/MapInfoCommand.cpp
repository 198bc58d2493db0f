// --info and --preview: each file read whole, then its facts or its plan
// written to one text that the caller prints in one go.
#include "maps/MapInfoCommand.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "host/HostSystem.h"
#include "host/UserFolders.h"

#include "console/FileText.h"

namespace gl {

namespace {

constexpr std::string_view ProgramName = "gravelantern";

std::string Unreadable(std::string_view file, const std::string& why) {
  return std::string(ProgramName) + ": " + FileTextUtf8(file) + ": " + why + "\n";
}

// A wrong use: status 2 and what was wrong, on a line that the caller
// follows with the usage.
MapCommandAnswer WrongUse(std::string_view what) {
  return {2, "", std::string(ProgramName) + ": " + std::string(what) + "\n"};
}

std::string SizeForm() {
  return "COLUMNSxROWS, two numbers from 1 to " + std::to_string(PlanSideLimit) + " such as 80x24";
}

bool ReadNamed(std::string_view file, std::string& bytes, std::string& err) {
  const SmallFileRead read = ReadSmallFile(ArgumentName(file), bytes);
  if (read.read) return true;
  err += Unreadable(file, read.why);
  return false;
}

MapCommandAnswer Info(const std::vector<std::string_view>& arguments) {
  MapCommandAnswer answer;
  const bool json = !arguments.empty() && arguments[0] == "--json";
  const std::size_t first = json ? 1 : 0;
  if (arguments.size() <= first) return WrongUse("--info needs a FILE");
  std::string bytes, name;
  // Each folder listed once and each of its episode files read once.
  FolderListings folders;
  std::map<std::string, EpisodeShelf> shelves;
  // The player's history of each folder, read once; a damaged one is left
  // for the browser to set aside.
  std::map<std::string, PlayHistory> histories;
  const std::string stateFolder = StateFolderPath();
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string_view file = arguments[i];
    const MapSource source = folders.SourceOf(ArgumentName(file), name);
    MapSummary summary = ReadMapSummary(source, name, bytes, MapSurroundings::Read,
                                        &shelves[source.folder], MapBytes::FirstBytes);
    const std::string folder = HostDirectoryOf(std::string(ArgumentName(file)));
    auto history = histories.find(folder);
    if (history == histories.end()) {
      std::string ignored;
      history =
          histories
              .emplace(folder, LoadHistory(stateFolder, folder, ignored, DamagedHistory::Leave))
              .first;
    }
    if (const PlayRecord* r = FindPlayRecord(history->second, name)) summary.played = *r;
    if (!summary.file.read) {
      answer.err += Unreadable(file, summary.file.why);
      answer.status = 1;
      continue;
    }
    if (!summary.reading.facts.fault.empty()) answer.status = 1;
    const std::vector<FactRow> rows = FactRows(summary);
    if (json) {
      answer.out += InfoJson(file, rows);
    } else {
      if (!answer.out.empty()) answer.out.push_back('\n');
      answer.out += InfoBlock(file, rows);
    }
  }
  return answer;
}

MapCommandAnswer Preview(const std::vector<std::string_view>& arguments, const OutputSide& side) {
  std::string_view file;
  bool haveFile = false;
  int columns = side.columns, rows = side.rows;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--size") {
      if (++i == arguments.size()) return WrongUse("--size needs " + SizeForm());
      if (!ParseBoxSize(arguments[i], columns, rows)) {
        return WrongUse("--size " + FileTextUtf8(arguments[i]) + ": not " + SizeForm());
      }
    } else if (haveFile) {
      return WrongUse("--preview takes one FILE, and " + FileTextUtf8(arguments[i]) +
                      " is a second");
    } else {
      file = arguments[i];
      haveFile = true;
    }
  }
  if (!haveFile) return WrongUse("--preview needs a FILE");

  MapCommandAnswer answer;
  std::string bytes;
  if (!ReadNamed(file, bytes, answer.err)) {
    answer.status = 1;
    return answer;
  }
  const MapReading reading = ReadMap(bytes);
  const PlanStyle style = side.utf8 ? PlanStyle::Braille : PlanStyle::Ascii;
  answer.out = PreviewText(DrawPlan(reading, columns, rows, style), side.colours);
  if (!reading.facts.fault.empty()) {
    answer.status = 1;
    answer.err = Unreadable(file, "damaged: " + reading.facts.fault);
  }
  return answer;
}

int ParseSide(std::string_view digits) {
  // Four digits at most keep `n` within 9999, so it cannot overflow. 0 stands for every refusal, a
  // written "0" included.
  if (digits.empty() || digits.size() > 4) return 0;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= PlanSideLimit ? n : 0;
}

}  // namespace

bool IsMapCommand(const std::vector<std::string_view>& arguments) {
  return !arguments.empty() && (arguments[0] == "--info" || arguments[0] == "--preview");
}

MapCommandAnswer AnswerMapCommand(const std::vector<std::string_view>& arguments,
                                  const OutputSide& side) {
  if (arguments.empty()) return {2, "", ""};
  if (arguments[0] == "--info") return Info({arguments.begin() + 1, arguments.end()});
  return Preview(arguments, side);
}

// Texts from map files and names from the directory reach a terminal by the
// one rule for such texts: no control character can act as a command.
std::string InfoBlock(std::string_view file, const std::vector<FactRow>& rows) {
  std::string out;
  for (const FactRow& row : rows) {
    const std::string value = row.id == "file" ? std::string(file) : row.value;
    if (row.part) {
      // The parts of a group go on its line: "Kills: 2 2 1 1 1".
      if (!out.empty() && out.back() == '\n') out.pop_back();
      out.push_back(' ');
      out.append(FileTextUtf8(value)).push_back('\n');
      continue;
    }
    if (row.label.empty()) {
      if (!out.empty()) out.pop_back();
      out.append(", ").append(FileTextUtf8(value)).push_back('\n');
      continue;
    }
    out.append(row.label).append(":");
    if (!value.empty()) out.append(" ").append(FileTextUtf8(value));
    out.push_back('\n');
  }
  return out;
}

std::string InfoJson(std::string_view file, const std::vector<FactRow>& rows) {
  // A row whose id comes again is one of a list ("episodes"), the parts of
  // a group are in its own value, and a row that goes on the one above adds
  // nothing the value does not say.
  std::string out = "{";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FactRow& row = rows[i];
    if (row.part || row.label.empty()) continue;
    const bool listed = row.id == "episodes";
    bool first = true;
    for (std::size_t j = 0; j < i; ++j) first = first && rows[j].id != row.id;
    if (!first) continue;
    if (out.size() > 1) out.push_back(',');
    out += JsonText(row.id) + ":";
    if (!listed) {
      out += row.id == "file" ? JsonText(file) : row.json;
      continue;
    }
    out.push_back('[');
    for (std::size_t j = i; j < rows.size(); ++j) {
      if (rows[j].id != row.id || rows[j].label.empty()) continue;
      if (out.back() != '[') out.push_back(',');
      out += rows[j].json;
    }
    out.push_back(']');
  }
  return out + "}\n";
}

std::string PreviewText(const MapPlan& plan, bool colours) {
  return colours ? PlanColourText(plan) : PlanText(plan);
}

bool ParseBoxSize(std::string_view text, int& columns, int& rows) {
  const std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const int c = ParseSide(text.substr(0, x)), r = ParseSide(text.substr(x + 1));
  // The outputs are written only when both sides are good, so a refused text leaves the caller's
  // box as it was.
  if (c == 0 || r == 0) return false;
  columns = c;
  rows = r;
  return true;
}

void DefaultBox(bool terminal, int terminalColumns, int terminalRows, const char* fzfColumns,
                const char* fzfLines, int& columns, int& rows) {
  columns = 80;
  rows = 24;
  // A terminal that reports no size falls through to the fzf values.
  if (terminal && terminalColumns > 0 && terminalRows > 0) {
    columns = std::min(terminalColumns, PlanSideLimit);
    rows = std::min(terminalRows, PlanSideLimit);
    return;
  }
  const int c = fzfColumns ? ParseSide(fzfColumns) : 0;
  const int r = fzfLines ? ParseSide(fzfLines) : 0;
  // Both values must hold: "100" columns without lines keeps 80x24. A side of 1001 is refused
  // here, whereas a terminal's is cut to 1000.
  if (c > 0 && r > 0) {
    columns = c;
    rows = r;
  }
}

}  // namespace gl
