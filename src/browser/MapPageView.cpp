// The page's parts placed on the 80x25 screen through its writing rules.
#include "browser/MapPageView.h"

#include <algorithm>
#include <string_view>

#include "browser/MapCells.h"
#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

// The plan's box and the facts' column on the page.
constexpr int PlanTop = 3, PlanLeft = 2, PlanRows = 21, PlanColumns = 48;
constexpr FactColumn Facts{3, 23, 52, ScreenColumns, 9, true};
constexpr int KeysRow = 25;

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

void DrawPagePlan(const MapReading& reading, PlanStyle style) {
  const bool drawn = PlacePlan(
      reading, PlanColumns, PlanRows, style, [](int row, int column, const PlanCell& cell) {
        const std::uint8_t attribute = PlanAttribute(cell);
        Locate(PlanTop + row, PlanLeft + column);
        SetColor(attribute & 0x0F, attribute >> 4);
        Write(std::string(1, static_cast<char>(PlanCodePageByte(cell.glyph))));
        if (cell.glyph >= 0x80) {
          SetGlyph(PlanTop + row, PlanLeft + column, cell.glyph);
        }
      });
  if (!drawn) {
    WriteAt(PlanTop + PlanRows / 2, PlanLeft + PlanColumns / 2 - 6, MapLabelColours, "(no walls)");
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

}  // namespace

ShownMap ReadShownMap(const std::string& entry) {
  ShownMap map;
  map.entry = entry;
  std::string bytes;
  map.summary = ReadMapSummary(CurrentFolderSource(), HostNameOfEntry(entry), bytes);
  return map;
}

void DrawMapPage(const ShownMap& map, PlanStyle style) {
  SetColor(MapPageColours);
  ClearScreen();
  // ClearScreen leaves row 25, which the keys take.
  std::string header = "  " + EntryName(map.entry);
  if (!map.summary.title.title.empty()) header += " - " + map.summary.title.title;
  Locate(1, 1);
  SetColor(HeaderColours);
  Write(PadToLine(Shown(header, ScreenColumns)));
  DrawPagePlan(map.summary.reading, style);
  LayFactRows(FactRows(map.summary), Facts, WriteAt);
  DrawKeys(!map.summary.otherEpisodeFile.empty());
  SetColor(PlainColours);
  Locate(1, 1);
}

}  // namespace gl
