// The page's parts placed on the 80x25 screen through its writing rules.
#include "browser/MapPageView.h"

#include <algorithm>
#include <string_view>

#include "browser/GridView.h"
#include "browser/MapCells.h"
#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/FileText.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

// The plan's box and the facts' column on the page.
constexpr int PlanTop = 3, PlanLeft = 2, PlanRows = 21, PlanColumns = 48;
constexpr FactColumn Facts{3, 23, 52, ScreenColumns, 9, true};
constexpr int KeysRow = 25;

// Texts from the files reach the cells by the one rule for such texts:
// control characters, which would act as line ends and the like, show as
// "?", and UTF-8 as its characters where the cells can show them.
void WriteAt(int row, int column, Colours colours, std::string_view text) {
  Locate(row, column);
  SetColor(colours);
  std::u32string characters = FileTextCharacters(text);
  characters.resize(std::min(characters.size(), std::size_t(ScreenColumns - column + 1)));
  std::string bytes;
  for (char32_t c : characters) bytes.push_back(CellFor(c).byte);
  Write(bytes);
  for (std::size_t k = 0; k < characters.size(); ++k) {
    const char32_t glyph = CellFor(characters[k]).glyph;
    if (glyph != 0) SetGlyph(row, column + static_cast<int>(k), glyph);
  }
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

// What Enter does, when an episode lists the map: "episode from map 2".
void DrawKeys(const EpisodeEntry* enter) {
  Locate(KeysRow, 1);
  SetColor(BarColours);
  Write(std::string(ScreenColumns, ' '));
  const std::string episode =
      enter == nullptr ? "" : "episode from map " + std::to_string(enter->map);
  const KeyHint hints[] = {{"\x1b\x1a", "maps"}, {"P", "play"}, {"M", "no monsters"},
                           {"\\", "quick"},      {"E", "edit"}, {"ENTER", episode},
                           {"ESC", "back"}};
  int column = 2;
  for (const KeyHint& hint : hints) {
    if (hint.key == "ENTER" && enter == nullptr) continue;
    // A hint that would run past the row is left out, the last ones first.
    const int width = static_cast<int>(hint.key.size() + 1 + hint.what.size());
    if (column + width - 1 > ScreenColumns) break;
    Locate(KeysRow, column);
    SetColor(MapKeyColours);
    Write(hint.key);
    SetColor(BarColours);
    Write(" ");
    Write(hint.what);
    column += width + 2;
  }
}

}  // namespace

ShownMap ReadShownMap(const std::string& entry) {
  ShownMap map;
  map.entry = entry;
  std::string bytes;
  map.summary = ReadMapSummary(CurrentFolderSource(), HostNameOfEntry(entry), bytes);
  // A map renamed since its last play is known again here by its CRC.
  if (map.summary.file.read) NoteMapRead(entry, LastFourBytes(bytes));
  map.summary.played = PlaysOf(entry);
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
  Write(PadToLine(""));
  WriteAt(1, 1, HeaderColours, header);
  DrawPagePlan(map.summary.reading, style);
  LayFactRows(FactRows(map.summary), Facts, WriteAt);
  DrawKeys(EnterPlace(map.summary));
  SetColor(PlainColours);
  Locate(1, 1);
}

}  // namespace gl
