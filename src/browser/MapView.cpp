// The map page: the plan scaled into a box of cells on the left, one colour
// a cell by what it shows, and the facts in a column on the right.
#include "browser/MapView.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/AsciiText.h"
#include "console/drive/DosNames.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/SideArea.h"
#include "console/terminal/TextScreen.h"
#include "maps/MapPlan.h"

namespace gl {

namespace {

// The plan's box and the facts' column on the page.
constexpr int PlanTop = 3, PlanLeft = 2, PlanRows = 21, PlanColumns = 48;
constexpr int FactsLeft = 52, FactsWidth = ScreenColumns - FactsLeft + 1;
constexpr int LabelWidth = 9;
constexpr int KeysRow = 25;
// What a braille cell leaves in the character byte, for the print-back and
// wherever the glyph cannot go: a full block.
constexpr std::uint8_t BrailleStandIn = 0xDB;

std::string Trimmed(const std::string& entry) {
  const std::size_t end = entry.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : entry.substr(0, end + 1);
}

// Texts from the files reach the cells, where control bytes would act as
// line ends and the like: each is shown as "?".
std::string Shown(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return out;
}

void WriteAt(int row, int column, Colours colours, std::string_view text) {
  Locate(row, column);
  SetColor(colours);
  Write(Shown(text, static_cast<std::size_t>(ScreenColumns - column + 1)));
}

void WriteFact(int row, std::string_view label, std::string_view value,
               Colours valueColours = MapFactColours) {
  WriteAt(row, FactsLeft, MapLabelColours, label);
  WriteAt(row, FactsLeft + LabelWidth, valueColours, value);
}

Colours MarkColours(PlanMark mark) {
  switch (mark) {
    case PlanMark::Solid: return MapSolidColours;
    case PlanMark::Between: return MapBetweenColours;
    case PlanMark::Start: return MapStartColours;
    case PlanMark::Empty: break;
  }
  return MapPageColours;
}

// Calls put(row, column, mark, glyph) for every drawn cell of the plan in a
// box of `rows` x `columns` cells, from 0, centred along the side it does not
// fill; returns false when there is nothing to draw.
template <typename Put>
bool PlacePlan(const MapReading& reading, int columns, int rows, PlanGlyphs glyphs, Put put) {
  const PlanStyle style = glyphs == PlanGlyphs::Braille ? PlanStyle::Braille : PlanStyle::Ascii;
  const MapPlan plan = DrawPlan(reading, columns, rows, style);
  const int top = (rows - plan.usedRows) / 2;
  const int left = (columns - plan.usedColumns) / 2;
  for (int row = 0; row < plan.usedRows; ++row) {
    for (int column = 0; column < plan.usedColumns; ++column) {
      const PlanCell& cell = plan.cells[std::size_t(row) * plan.columns + column];
      if (cell.mark != PlanMark::Empty) put(top + row, left + column, cell.mark, cell.glyph);
    }
  }
  return plan.usedRows > 0;
}

// A glyph of the plan as a code page 437 byte: itself when ASCII, else the
// stand-in of a braille cell.
std::uint8_t PlanByte(char32_t glyph) {
  return glyph < 0x80 ? static_cast<std::uint8_t>(glyph) : BrailleStandIn;
}

void DrawPlan(const ShownMap& map, PlanGlyphs glyphs) {
  const bool drawn = PlacePlan(map.reading, PlanColumns, PlanRows, glyphs,
                               [](int row, int column, PlanMark mark, char32_t glyph) {
                                 Locate(PlanTop + row, PlanLeft + column);
                                 SetColor(MarkColours(mark));
                                 Write(std::string(1, static_cast<char>(PlanByte(glyph))));
                                 if (glyph >= 0x80)
                                   SetGlyph(PlanTop + row, PlanLeft + column, glyph);
                               });
  if (!drawn) {
    WriteAt(PlanTop + PlanRows / 2, PlanLeft + PlanColumns / 2 - 6, MapLabelColours, "(no walls)");
  }
}

// The reason, cut into lines of the column's width at blanks.
void WriteWrapped(int row, int lastRow, std::string_view text, Colours colours) {
  const auto width = static_cast<std::size_t>(FactsWidth - LabelWidth);
  while (!text.empty() && row <= lastRow) {
    std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, text.size());
    WriteAt(row++, FactsLeft + LabelWidth, colours, text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
}

void DrawFacts(const ShownMap& map) {
  const MapFacts& f = map.reading.facts;
  int row = 3;
  WriteFact(row++, "File", map.hostName);
  if (!map.around.title.title.empty()) WriteFact(row++, "Title", map.around.title.title);
  if (!map.around.title.author.empty()) WriteFact(row++, "Author", map.around.title.author);
  WriteFact(row++, "Size", std::to_string((map.bytes + 1023) / 1024) + " KB");
  if (map.read) {
    WriteFact(row++, "Format", FormatText(f));
    WriteFact(row++, "Sectors", std::to_string(f.sectors));
    WriteFact(row++, "Walls", std::to_string(f.walls));
    WriteFact(row++, "Sprites", std::to_string(f.sprites));
    WriteFact(row++, "Start", f.playerStart ? "yes" : "none",
              f.playerStart ? MapFactColours : MapDamageColours);
    WriteAt(row++, FactsLeft, MapLabelColours, "Kills");
    for (int d = 0; d < Difficulties; ++d) {
      const std::string count = std::to_string(f.kills[static_cast<std::size_t>(d)]);
      WriteAt(row, FactsLeft + 1, MapFactColours, DifficultyNames[d]);
      WriteAt(row++, ScreenColumns + 1 - static_cast<int>(count.size()), MapKillColours, count);
    }
    ++row;
  }
  // The episode that Enter plays first, the map's own after it.
  std::vector<EpisodeEntry> episodes = map.around.episodes;
  const std::string other = OtherEpisodeFile(map);
  std::stable_partition(episodes.begin(), episodes.end(),
                        [&](const EpisodeEntry& e) { return e.file == other; });
  for (const EpisodeEntry& e : episodes) {
    if (row > 20) break;  // two rows each, and the check's below
    WriteFact(row++, "Episode",
              std::to_string(e.episode) + ", map " + std::to_string(e.map) + " of " +
                  std::to_string(e.maps));
    WriteFact(row++, "", "in " + e.file);
  }
  if (!map.around.episodes.empty()) ++row;
  const int checkRow = std::min(row, 22);
  WriteAt(checkRow, FactsLeft, MapLabelColours, "Check");
  if (!map.read) {
    WriteWrapped(checkRow, 23, "cannot be read: " + map.why, MapDamageColours);
  } else if (f.fault.empty()) {
    WriteAt(checkRow, FactsLeft + LabelWidth, MapSoundColours, "ok");
  } else {
    WriteWrapped(checkRow, 23, "damaged: " + f.fault, MapDamageColours);
  }
}

struct KeyHint {
  std::string_view key, what;
};

void DrawKeys(bool episode) {
  Locate(KeysRow, 1);
  SetColor(BarColours);
  Write(std::string(ScreenColumns, ' '));
  constexpr KeyHint Hints[] = {{"\x1b\x1a", "maps"}, {"P", "play"}, {"M", "no monsters"},
                               {"\\", "quick"},      {"E", "edit"}, {"ENTER", "episode"},
                               {"ESC", "back"}};
  Locate(KeysRow, 2);
  for (const KeyHint& hint : Hints) {
    if (hint.key == "ENTER" && !episode) continue;
    SetColor(MapKeyColours);
    Write(hint.key);
    SetColor(BarColours);
    Write(" ");
    Write(hint.what);
    Write("  ");
  }
}

// The host file a map entry stands for; a name the 8.3 rule does not take is
// looked up as it is.
std::string HostNameOfEntry(const std::string& entry) {
  std::string dosName;
  if (!ApplyDosNameRule(Trimmed(entry), dosName)) dosName = Trimmed(entry);
  return HostNameFor(dosName);
}

}  // namespace

const char* const DifficultyNames[Difficulties] = {"Still Kicking", "Pink On The Inside",
                                                   "Lightly Broiled", "Well Done", "Extra Crispy"};

ShownMap ReadShownMap(const std::string& entry) {
  ShownMap map;
  map.entry = entry;
  map.hostName = HostNameOfEntry(entry);
  std::string bytes;
  map.read = ReadSmallFile(map.hostName, bytes, map.why);
  map.bytes = bytes.size();
  if (map.read) map.reading = ReadMap(bytes);
  map.around = ReadMapSurroundings(map.hostName);
  return map;
}

std::string OtherEpisodeFile(const ShownMap& map) {
  const std::string stem = UpperCase(std::filesystem::path(map.hostName).stem().string());
  for (const EpisodeEntry& e : map.around.episodes) {
    if (UpperCase(std::filesystem::path(e.file).stem().string()) != stem) return e.file;
  }
  return "";
}

namespace {

// The side panel: a header row, the plan, then the kills and the check.
constexpr int PanelPlanTop = 3, PanelPlanLeft = 3, PanelPlanRows = 12;
constexpr int PanelPlanColumns = SideColumns - 4;
constexpr int PanelLabelWidth = 9;

std::uint8_t Attribute(Colours colours) {
  return AttributeFor(colours.foreground, colours.background);
}

void PanelFact(int row, std::string_view label, std::string_view value, Colours valueColours) {
  PutSideText(row, 2, Attribute(MapLabelColours), label);
  PutSideText(row, 2 + PanelLabelWidth, Attribute(valueColours), value);
}

// What the panel shows now, so that a pass on the same map draws nothing.
struct PanelShown {
  bool drawn = false;
  std::string entry;
  float size = -1;
};
PanelShown panelShown;

void DrawPanel(const std::string& entry, PlanGlyphs glyphs) {
  ClearSideArea(Attribute(MapPageColours));
  const std::uint8_t header = Attribute(HeaderColours);
  for (int column = 1; column <= SideColumns; ++column) PutSideCell(1, column, header, ' ');
  if (entry.empty()) {
    PutSideText(1, 3, header, "(no map)");
    return;
  }
  PutSideText(1, 3, header, Trimmed(entry));
  ShownMap map;
  map.entry = entry;
  map.hostName = HostNameOfEntry(entry);
  // Kept from move to move: a map of a few hundred KB then needs no fresh
  // memory from the system on every one.
  static std::string bytes;
  map.read = ReadSmallFile(map.hostName, bytes, map.why);
  if (map.read) map.reading = ReadMap(bytes);
  PlacePlan(map.reading, PanelPlanColumns, PanelPlanRows, glyphs,
            [](int row, int column, PlanMark mark, char32_t glyph) {
              PutSideCell(PanelPlanTop + row, PanelPlanLeft + column, Attribute(MarkColours(mark)),
                          PlanByte(glyph), glyph >= 0x80 ? glyph : 0);
            });
  int row = PanelPlanTop + PanelPlanRows + 1;
  const MapFacts& f = map.reading.facts;
  if (map.read) {
    PanelFact(row++, "Format", FormatText(f), MapFactColours);
    PutSideText(row++, 2, Attribute(MapLabelColours), "Kills");
    for (int d = 0; d < Difficulties; ++d) {
      const std::string count = std::to_string(f.kills[static_cast<std::size_t>(d)]);
      PutSideText(row, 3, Attribute(MapFactColours), DifficultyNames[d]);
      PutSideText(row++, SideColumns - static_cast<int>(count.size()), Attribute(MapKillColours),
                  count);
    }
  }
  const std::string check = !map.read         ? "cannot be read: " + map.why
                            : f.fault.empty() ? std::string("ok")
                                              : "damaged: " + f.fault;
  PanelFact(row, "Check", check.substr(0, SideColumns - 1 - PanelLabelWidth),
            check == "ok" ? MapSoundColours : MapDamageColours);
}

}  // namespace

void DrawMapPanel(const std::string& entry, float size, bool shows) {
  if (!shows) {
    panelShown = {};
    return;
  }
  if (panelShown.drawn && panelShown.entry == entry && panelShown.size == size) return;
  panelShown = {true, entry, size};
  DrawPanel(entry, BeyondCodePageShows() ? PlanGlyphs::Braille : PlanGlyphs::Plain);
}

void DrawMapPage(const ShownMap& map, PlanGlyphs glyphs) {
  SetColor(MapPageColours);
  ClearScreen();
  // ClearScreen leaves row 25, which the keys take.
  std::string header = "  " + Trimmed(map.entry);
  if (!map.around.title.title.empty()) header += " - " + map.around.title.title;
  Locate(1, 1);
  SetColor(HeaderColours);
  Write(PadToLine(Shown(header, ScreenColumns)));
  DrawPlan(map, glyphs);
  DrawFacts(map);
  DrawKeys(!OtherEpisodeFile(map).empty());
  SetColor(PlainColours);
  Locate(1, 1);
}

}  // namespace gl
