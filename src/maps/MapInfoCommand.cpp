// --info and --preview: each file read whole, then its facts or its plan
// written to one text that the caller prints in one go.
#include "maps/MapInfoCommand.h"

#include <algorithm>
#include <cstdlib>

namespace gl {

namespace {

// Turns the arguments of a map command into a status, a text for standard output and a text for
// standard error, and prints nothing itself. AnswerMapCommand hands over to Info, which takes many
// files, or to Preview, which takes one; both go through ReadNamed and then ReadMap. Status 2 with
// both texts empty means the arguments do not fit, 1 that a file could not be read or is damaged,
// 0 neither. InfoBlock and PreviewText only format what was already read.
constexpr std::string_view ProgramName = "gravelantern";
// SGR colours of the plan: solid walls bright white, walls between rooms
// dark grey, the player start bright yellow.
constexpr std::string_view SolidColour = "\x1b[97m";
constexpr std::string_view BetweenColour = "\x1b[90m";
constexpr std::string_view StartColour = "\x1b[93m";
constexpr std::string_view ResetColour = "\x1b[0m";

// Texts from map files and names from the directory reach a terminal:
// control characters (C0, DEL and C1 in UTF-8) are shown as "?" so none can
// act as a terminal command.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The pair C2 9B becomes one "?", while C2 A9 passes whole. The length test keeps a lone C2 at
    // the end from reading past the text.
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out.push_back('?');
      ++i;
    } else {
      out.push_back(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
    }
  }
  return out;
}

// A line feed inside the value becomes "?" as well, so a map's title cannot start a line of its
// own in the block.
void AddLine(std::string& out, std::string_view label, std::string_view value) {
  out.append(label).append(": ").append(Printable(value)).push_back('\n');
}

std::string Unreadable(std::string_view file, const std::string& why) {
  return std::string(ProgramName) + ": " + Printable(file) + ": " + why + "\n";
}

bool ReadNamed(std::string_view file, std::string& bytes, std::string& err) {
  std::string why;
  const std::filesystem::path path{std::string(file)};
  if (ReadSmallFile(path, bytes, why)) return true;
  err += Unreadable(file, why);
  return false;
}

MapCommandAnswer Info(const std::vector<std::string_view>& files) {
  MapCommandAnswer answer;
  std::string bytes;
  for (std::string_view file : files) {
    // One unreadable file does not stop the rest: its reason is added to `err` and the status
    // stays 1.
    if (!ReadNamed(file, bytes, answer.err)) {
      answer.status = 1;
      continue;
    }
    const MapReading reading = ReadMap(bytes);
    if (!reading.facts.fault.empty()) answer.status = 1;
    const std::filesystem::path path{std::string(file)};
    // Testing the text rather than the index leaves no blank line at the top when the first files
    // failed.
    if (!answer.out.empty()) answer.out.push_back('\n');
    answer.out += InfoBlock(file, reading, ReadMapSurroundings(path));
  }
  return answer;
}

MapCommandAnswer Preview(const std::vector<std::string_view>& arguments, const OutputSide& side) {
  MapCommandAnswer usage{2, "", ""};
  std::string_view file;
  bool haveFile = false;
  int columns = side.columns, rows = side.rows;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--size") {
      // The end is tested first, so "--size" as the last word gives status 2 instead of reading
      // past the arguments.
      if (++i == arguments.size() || !ParseBoxSize(arguments[i], columns, rows)) return usage;
    } else if (haveFile) {
      return usage;
    } else {
      file = arguments[i];
      haveFile = true;
    }
  }
  if (!haveFile) return usage;

  MapCommandAnswer answer;
  std::string bytes;
  if (!ReadNamed(file, bytes, answer.err)) {
    answer.status = 1;
    return answer;
  }
  const MapReading reading = ReadMap(bytes);
  const PlanStyle style = side.utf8 ? PlanStyle::Braille : PlanStyle::Ascii;
  // A damaged map is still drawn as far as it was read: a wrong CRC leaves walls and start in
  // place, a fault before the walls are done gives an empty text.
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

// Expects arguments that IsMapCommand accepted: a first word other than "--info" is taken as a
// preview.
MapCommandAnswer AnswerMapCommand(const std::vector<std::string_view>& arguments,
                                  const OutputSide& side) {
  if (arguments.empty()) return {2, "", ""};
  if (arguments[0] == "--info") {
    if (arguments.size() < 2) return {2, "", ""};
    return Info({arguments.begin() + 1, arguments.end()});
  }
  return Preview(arguments, side);
}

std::string InfoBlock(std::string_view file, const MapReading& reading,
                      const MapSurroundings& around) {
  const MapFacts& f = reading.facts;
  std::string out;
  AddLine(out, "File", file);
  AddLine(out, "Format", FormatText(f));
  if (!around.title.title.empty()) AddLine(out, "Title", around.title.title);
  if (!around.title.author.empty()) AddLine(out, "Author", around.title.author);
  AddLine(out, "Sectors", std::to_string(f.sectors));
  AddLine(out, "Walls", std::to_string(f.walls));
  AddLine(out, "Sprites", std::to_string(f.sprites));
  std::string kills;
  for (int k : f.kills) kills += (kills.empty() ? "" : " ") + std::to_string(k);
  AddLine(out, "Kills", kills);
  AddLine(out, "Player start", f.playerStart ? "yes" : "no");
  if (!around.episodes.empty()) {
    std::string episodes;
    for (const EpisodeEntry& e : around.episodes) {
      episodes += (episodes.empty() ? "" : "; ") + EpisodeText(e);
    }
    AddLine(out, "Episodes", episodes);
  }
  AddLine(out, "Check", f.fault.empty() ? "ok" : "damaged: " + f.fault);
  return out;
}

std::string PreviewText(const MapPlan& plan, bool colours) {
  if (!colours) return PlanText(plan);
  std::string out;
  for (int row = 0; row < plan.usedRows; ++row) {
    const PlanCell* cells = &plan.cells[std::size_t(row) * plan.columns];
    int end = plan.usedColumns;
    while (end > 0 && cells[end - 1].glyph == U' ') --end;
    // Colour in force within this row; each row starts without one because the row before ended
    // with a reset.
    PlanMark shown = PlanMark::Empty;
    for (int column = 0; column < end; ++column) {
      const PlanMark mark = cells[column].mark;
      // Blank cells keep the running colour, so two solid cells with a gap between them need one
      // code, not two.
      if (mark != shown && mark != PlanMark::Empty) {
        out += mark == PlanMark::Solid   ? SolidColour
               : mark == PlanMark::Start ? StartColour
                                         : BetweenColour;
        shown = mark;
      }
      AppendGlyph(out, cells[column].glyph);
    }
    if (shown != PlanMark::Empty) out += ResetColour;
    out.push_back('\n');
  }
  return out;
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
