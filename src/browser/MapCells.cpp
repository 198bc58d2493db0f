// The plan's cells and the fact column, the same on the page and the panel.
#include "browser/MapCells.h"

#include <algorithm>

#include "console/FileText.h"
#include "console/drive/DosNames.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

Colours ToneColours(FactTone tone) {
  switch (tone) {
    case FactTone::Sound: return MapSoundColours;
    case FactTone::Fault: return MapDamageColours;
    case FactTone::Plain: break;
  }
  return MapFactColours;
}

}  // namespace

std::string EntryName(const std::string& entry) {
  const std::size_t end = entry.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : entry.substr(0, end + 1);
}

std::string HostNameOfEntry(const std::string& entry) {
  // An entry is the host name itself; an 8.3 name typed in another case is
  // looked up as DOS would.
  if (HostEntryExists(entry)) return entry;
  std::string dosName;
  if (!ApplyDosNameRule(EntryName(entry), dosName)) dosName = EntryName(entry);
  return HostNameFor(dosName);
}

PlanStyle ShownPlanStyle() { return BeyondCodePageShows() ? PlanStyle::Braille : PlanStyle::Ascii; }

std::vector<std::string> WrapText(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  if (width == 0) return lines;
  while (!text.empty()) {
    // Counted in the characters the cells show, so a cut never splits one.
    const std::size_t fits = FileTextBytes(text, width);
    std::size_t cut = fits == text.size() ? fits : text.rfind(' ', fits);
    if (cut == std::string_view::npos || cut == 0) cut = fits;
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

namespace {

// One text of the laid-out rows, its line counted from the column's top,
// with the last line of its row: a row is shown whole or not at all.
struct Placed {
  int line;
  int column;
  Colours colours;
  std::string text;
  int last = 0;
};

// How the rows are laid out: groups in full or on one row, and how many of
// the map's places in the episodes are shown.
struct Fitting {
  bool compact = false;
  std::size_t places = 0;
};

bool IsPlace(const FactRow& row) { return row.id == "episodes" && !row.label.empty(); }

// The rows but the check's, from line 0 on; returns the lines they take.
int Layout(const std::vector<FactRow>& rows, const FactColumn& column, Fitting fitting,
           std::vector<Placed>& out) {
  const auto valueWidth =
      static_cast<std::size_t>(column.right - column.left + 1 - column.labelWidth);
  const int valueLeft = column.left + column.labelWidth;
  std::size_t places = 0, placesLeft = 0;
  for (const FactRow& row : rows) placesLeft += IsPlace(row);
  int at = 0;
  bool skipping = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FactRow& row = rows[i];
    if (row.id == "check") continue;
    // A place left out goes with the row under it.
    if (!row.label.empty()) skipping = IsPlace(row) && places++ >= fitting.places;
    if (IsPlace(row) && !skipping) --placesLeft;
    const bool lastPlaceRow =
        row.id == "episodes" && (i + 1 == rows.size() || rows[i + 1].id != "episodes");
    const std::size_t first = out.size();
    if (!skipping && row.part && fitting.compact) {
      // The group's values after its label, one blank apart.
      Placed& group = out.back();
      group.text += (group.text.empty() ? "" : " ") + row.value;
      group.colours = MapKillColours;
    } else if (!skipping && row.part) {
      out.push_back({at, column.left + 1, MapFactColours, row.label});
      out.push_back(
          {at++, column.right + 1 - static_cast<int>(row.value.size()), MapKillColours, row.value});
    } else if (!skipping) {
      if (!row.label.empty()) out.push_back({at, column.left, MapLabelColours, row.label});
      const Colours colours = ToneColours(row.tone);
      for (std::string& line : WrapText(row.value, valueWidth)) {
        out.push_back({at++, valueLeft, colours, std::move(line)});
      }
    }
    for (std::size_t k = first; k < out.size(); ++k) out[k].last = at - 1;
    if (lastPlaceRow && placesLeft > 0) {
      out.push_back(
          {at, valueLeft, MapFactColours, "and " + std::to_string(placesLeft) + " more", at});
      ++at;
      placesLeft = 0;
    }
    if (!column.gaps || i + 1 == rows.size()) continue;
    const FactRow& next = rows[i + 1];
    if ((row.part && !next.part && !fitting.compact) || (lastPlaceRow && next.id != "episodes")) {
      ++at;
    }
  }
  return at;
}

}  // namespace

void LayFactRows(const std::vector<FactRow>& rows, const FactColumn& column, PutText put) {
  const auto valueWidth =
      static_cast<std::size_t>(column.right - column.left + 1 - column.labelWidth);
  const int valueLeft = column.left + column.labelWidth;
  std::vector<std::string> check;
  const FactRow* checkRow = nullptr;
  std::size_t places = 0;
  for (const FactRow& row : rows) {
    places += IsPlace(row);
    if (row.id == "check") {
      checkRow = &row;
      check = WrapText(row.value, valueWidth);
    }
  }
  // The check keeps the bottom rows it needs, at most three.
  const int checkLines = std::min<int>(static_cast<int>(check.size()), 3);
  const int bodyLines = column.bottom - checkLines - column.top + 1;

  // Every row as it is when they fit; else the groups on one row each; else
  // fewer of the places, but two, with how many more there are.
  std::vector<Fitting> fittings = {{false, places}, {true, places}};
  for (std::size_t shown = places; shown-- > std::min<std::size_t>(places, 2);) {
    fittings.push_back({true, shown});
  }
  std::vector<Placed> placed;
  int used = 0;
  for (const Fitting& fitting : fittings) {
    placed.clear();
    used = Layout(rows, column, fitting, placed);
    if (used <= bodyLines) break;
  }
  // Rows that still do not fit above the check are left out whole.
  for (const Placed& p : placed) {
    if (p.last < bodyLines && !p.text.empty())
      put(column.top + p.line, p.column, p.colours, p.text);
  }
  if (checkRow == nullptr) return;
  int from = std::min(column.top + used, column.bottom - checkLines + 1);
  put(from, column.left, MapLabelColours, checkRow->label);
  const Colours colours = ToneColours(checkRow->tone);
  for (int k = 0; k < checkLines; ++k)
    put(from++, valueLeft, colours, check[static_cast<std::size_t>(k)]);
}

}  // namespace gl
