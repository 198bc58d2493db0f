// The page's parts placed on a screen of any size from 80x25 on: through the
// 80x25 screen's writing rules, or into the wide area of a larger terminal,
// where the plan takes the room there is and the facts keep their column.
#include "browser/MapPageView.h"

#include <algorithm>
#include <string_view>

#include "browser/GridView.h"
#include "browser/MapCells.h"
#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/FileText.h"
#include "console/terminal/Terminal.h"
#include "console/terminal/TextScreen.h"
#include "console/terminal/WideArea.h"

namespace gl {

namespace {

// The facts' column is as wide on every screen: its label, its values.
constexpr int FactsWidth = 29;
constexpr int LabelWidth = 9;
constexpr int PlanTop = 3, PlanLeft = 2;

// Where the parts go on a screen of `columns` x `rows`: at 80x25 the plan
// is a box of 48x21 cells with the facts from column 52.
struct PageLayout {
  int columns, rows;
  int planColumns() const { return factsLeft() - PlanLeft - 2; }
  int planRows() const { return rows - PlanTop - 1; }
  int factsLeft() const { return columns - FactsWidth + 1; }
  FactColumn facts() const { return {PlanTop, rows - 2, factsLeft(), columns, LabelWidth, true}; }
};

std::uint8_t Attribute(Colours colours) {
  return AttributeFor(colours.foreground, colours.background);
}

// The 80x25 screen's way of putting text and cells. Texts from the files
// reach the cells by the one rule for such texts: control characters, which
// would act as line ends and the like, show as "?", and UTF-8 as its
// characters where the cells can show them.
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

void WriteCell(int row, int column, std::uint8_t attribute, std::uint8_t character,
               char32_t glyph) {
  Locate(row, column);
  SetColor(attribute & 0x0F, attribute >> 4);
  Write(std::string(1, static_cast<char>(character)));
  if (glyph != 0) SetGlyph(row, column, glyph);
}

// The wide area's.
void PutAt(int row, int column, Colours colours, std::string_view text) {
  PutWideText(row, column, Attribute(colours), text);
}

struct Canvas {
  PutText text;
  void (*cell)(int row, int column, std::uint8_t attribute, std::uint8_t character, char32_t glyph);
};

void DrawPagePlan(const MapReading& reading, PlanStyle style, const PageLayout& page,
                  Canvas canvas) {
  const bool drawn =
      PlacePlan(reading, page.planColumns(), page.planRows(), style,
                [&](int row, int column, const PlanCell& cell) {
                  canvas.cell(PlanTop + row, PlanLeft + column, PlanAttribute(cell),
                              PlanCodePageByte(cell.glyph), cell.glyph >= 0x80 ? cell.glyph : 0);
                });
  if (!drawn) {
    canvas.text(PlanTop + page.planRows() / 2, PlanLeft + page.planColumns() / 2 - 6,
                MapLabelColours, "(no walls)");
  }
}

struct KeyHint {
  std::string_view key, what;
};

// What Enter does, when an episode lists the map: "episode from map 2".
void DrawKeys(const EpisodeEntry* enter, const PageLayout& page, Canvas canvas) {
  canvas.text(page.rows, 1, BarColours, std::string(static_cast<std::size_t>(page.columns), ' '));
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
    if (column + width - 1 > page.columns) break;
    // Cell by cell: the arrows are code page 437's own characters.
    for (std::size_t k = 0; k < hint.key.size(); ++k) {
      canvas.cell(page.rows, column + static_cast<int>(k), Attribute(MapKeyColours),
                  static_cast<std::uint8_t>(hint.key[k]), 0);
    }
    canvas.text(page.rows, column + static_cast<int>(hint.key.size()), BarColours,
                " " + std::string(hint.what));
    column += width + 2;
  }
}

void DrawParts(const ShownMap& map, PlanStyle style, const PageLayout& page, Canvas canvas) {
  std::string header = "  " + EntryName(map.entry);
  if (!map.summary.title.title.empty()) header += " - " + map.summary.title.title;
  canvas.text(1, 1, HeaderColours, std::string(static_cast<std::size_t>(page.columns), ' '));
  canvas.text(1, 1, HeaderColours, header);
  DrawPagePlan(map.summary.reading, style, page, canvas);
  LayFactRows(FactRows(map.summary), page.facts(), canvas.text);
  DrawKeys(EnterPlace(map.summary), page, canvas);
}

}  // namespace

ShownMap ReadShownMap(const std::string& entry, EpisodeShelf& shelf) {
  ShownMap map;
  map.entry = entry;
  std::string bytes;
  map.summary = ReadMapSummary(CurrentFolderSource(), HostNameOfEntry(entry), bytes,
                               MapSurroundings::Read, &shelf);
  // A map renamed since its last play is known again here by its CRC.
  if (map.summary.file.read) NoteMapRead(entry, LastFourBytes(bytes));
  map.summary.played = PlaysOf(entry);
  return map;
}

void DrawMapPage(const ShownMap& map, PlanStyle style) {
  // The 80x25 screen always gets the page: it is what shows when the
  // terminal shrinks, and what the end prints back.
  SetColor(MapPageColours);
  ClearScreen();  // it leaves row 25, which the keys take
  DrawParts(map, style, {ScreenColumns, ScreenRows}, {WriteAt, WriteCell});
  SetColor(PlainColours);
  Locate(1, 1);

  int columns = ScreenColumns, rows = ScreenRows;
  ShownTerminalSize(columns, rows);
  if (columns <= ScreenColumns && rows <= ScreenRows) {
    CloseWideArea();
    return;
  }
  OpenWideArea(columns, rows, Attribute(MapPageColours));
  DrawParts(map, style, {Wide.columns, Wide.rows}, {PutAt, PutWideCell});
}

void CloseMapPage() { CloseWideArea(); }

}  // namespace gl
