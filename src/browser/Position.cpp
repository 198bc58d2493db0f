// The cursor's column, row and page carried across runs and restarts in
// "position.zok": three bare numbers and a comment block nobody reads back.
#include "browser/Position.h"

#include <cmath>
#include <string>
#include <string_view>

#include "Version.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "console/NumberText.h"
#include "console/drive/FileChannels.h"

namespace gl {

namespace {

constexpr int PositionChannel = 1;
constexpr std::string_view PositionFile = "position.zok";
constexpr std::size_t DashRun = 60;
// From here on a single-precision real cannot step by 1, so no key could
// move a value this large.
constexpr float Unsteppable = 16777216;  // 2^24

// A cell between cells would be shown on one and acted on at another: the
// value goes to the whole number nearest to it, halves to the even one, as
// the cursor bar places such a value.
float Whole(float value) { return std::nearbyint(value) + 0.0f; }  // + 0: no "-0"

// The data form keeps 7 digits, which would round a value read from 10^7 up
// to 2^24 on the way back; every whole value below 2^24 goes out whole.
std::string ExactText(float value) {
  if (value != std::nearbyint(value) || std::fabs(value) >= Unsteppable) return DataForm(value);
  return std::to_string(static_cast<long>(value));
}

}  // namespace

void LoadPosition() {
  // A first run in a directory, or a file that is unreadable, cut short or
  // edited into text, starts on the first cell of the first page.
  State.cursorColumn = 0;
  State.cursorRow = 0;
  State.page = 0;
  if (!TryOpenFile(PositionChannel, PositionFile, FileMode::Input)) return;
  float column = 0;
  float row = 0;
  float page = 0;
  const bool complete = TryReadNumber(PositionChannel, column) &&
                        TryReadNumber(PositionChannel, row) && TryReadNumber(PositionChannel, page);
  CloseFile(PositionChannel);
  if (!complete) return;
  column = Whole(column);
  row = Whole(row);
  page = Whole(page);
  for (float value : {column, row, page}) {
    if (std::fabs(value) >= Unsteppable) return;
  }
  // Other out-of-range values are kept: the passes wrap them, and a page past
  // the last one shows empty cells until the user pages.
  // The file holds the place in the listing's own order.
  ViewPlace(column, row, page);
  State.cursorColumn = column;
  State.cursorRow = row;
  State.page = page;
}

void SavePosition() {
  const std::string dashes(DashRun, '-');
  // In another order the map under the cursor is saved where the listing
  // has it: the next run starts in the listing's order, on the same map.
  float column = State.cursorColumn;
  float row = State.cursorRow;
  float page = State.page;
  ListingPlace(column, row, page);
  OpenFile(PositionChannel, PositionFile, FileMode::Output);
  WriteLine(PositionChannel, ExactText(column));
  WriteLine(PositionChannel, ExactText(row));
  WriteLine(PositionChannel, ExactText(page));
  WriteLine(PositionChannel);
  WriteLine(PositionChannel, dashes);
  WriteLine(PositionChannel, "  GRAVELANTERN v" + std::string(VersionText) + " browser position");
  WriteLine(PositionChannel, dashes);
  WriteLine(PositionChannel, "  Do NOT modify this file, it is parsed by the map browser!");
  CloseFile(PositionChannel);
}

}  // namespace gl
