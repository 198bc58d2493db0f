// The plan's cells and the fact column, the same on the page and the panel.
#include "browser/MapCells.h"

#include <algorithm>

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
    std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = std::min(width, text.size());
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

void LayFactRows(const std::vector<FactRow>& rows, const FactColumn& column, PutText put) {
  const auto valueWidth =
      static_cast<std::size_t>(column.right - column.left + 1 - column.labelWidth);
  const int valueLeft = column.left + column.labelWidth;
  std::vector<std::string> check;
  const FactRow* checkRow = nullptr;
  for (const FactRow& row : rows) {
    if (row.id == "check") {
      checkRow = &row;
      check = WrapText(row.value, valueWidth);
    }
  }
  // The check keeps the bottom rows it needs, at most three.
  const int checkLines = std::min<int>(static_cast<int>(check.size()), 3);
  const int lastBody = column.bottom - checkLines;

  int at = column.top;
  bool skipping = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FactRow& row = rows[i];
    if (&row == checkRow) continue;
    if (row.label.empty() && skipping) continue;  // the rest of a row left out
    const std::vector<std::string> lines =
        row.part ? std::vector<std::string>{row.value} : WrapText(row.value, valueWidth);
    skipping = at + static_cast<int>(lines.size()) - 1 > lastBody;
    if (skipping) continue;
    const Colours colours = ToneColours(row.tone);
    if (row.part) {
      put(at, column.left + 1, MapFactColours, row.label);
      put(at++, column.right + 1 - static_cast<int>(row.value.size()), MapKillColours, row.value);
    } else {
      if (!row.label.empty()) put(at, column.left, MapLabelColours, row.label);
      for (const std::string& line : lines) put(at++, valueLeft, colours, line);
    }
    if (!column.gaps || i + 1 == rows.size()) continue;
    const FactRow& next = rows[i + 1];
    if ((row.part && !next.part) || (row.id == "episodes" && next.id != "episodes")) ++at;
  }
  if (checkRow == nullptr) return;
  int from = std::min(at, column.bottom - checkLines + 1);
  put(from, column.left, MapLabelColours, checkRow->label);
  const Colours colours = ToneColours(checkRow->tone);
  for (int k = 0; k < checkLines; ++k)
    put(from++, valueLeft, colours, check[static_cast<std::size_t>(k)]);
}

}  // namespace gl
