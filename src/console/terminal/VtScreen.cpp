// The presents as a state machine on plain data: a resize invalidates, a
// screen too small gets the notice once, a clear comes before a repaint.
#include "console/terminal/VtScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace gl {

namespace {

// Builds the bytes that take a VT screen, hand it over and bring it up to date; nothing here
// writes to the terminal, the caller gets strings to send. PresentState carries everything from
// one present to the next: invalidating or resizing only sets flags, and the next PresentVtScreen
// acts on them, returns the difference to the cells it recorded and records the new ones. After
// StartLinesUnderOutput, PresentLines takes its place until an invalidate ends that mode.
bool IsTooSmall(TerminalSize size) {
  return size.columns < ScreenColumns || size.rows < ScreenRows;
}

}  // namespace

std::string TakeScreenBytes() {
  std::string out(EnterAlternateScreen);
  out += TakeModes;
  out += ClearSequence;
  return out;
}

std::string HandOverBytes(int row, int column) {
  std::string out = "\x1b[0m\x1b[";
  // The writing position may be the pending column 81, which no cell has; it becomes 80.
  out += std::to_string(std::clamp(row, 1, ScreenRows));
  out += ';';
  out += std::to_string(std::clamp(column, 1, ScreenColumns));
  out += 'H';
  out += HandOverModes;
  return out;
}

std::string TakeBackBytes() {
  std::string out(LeaveAlternateScreen);
  out += EnterAlternateScreen;
  out += ClearChildModes;
  out += TakeModes;
  return out;
}

std::string SizeRefusal(std::string_view device, TerminalSize size) {
  if (!IsTooSmall(size)) return "";
  char why[96];
  // The device is a view that need not end in a null byte, so its length goes along; a text too
  // long for the buffer is cut.
  std::snprintf(why, sizeof why, "needs a %.*s of at least 80x25 (this one is %dx%d)",
                static_cast<int>(device.size()), device.data(), size.columns, size.rows);
  return why;
}

std::string SmallScreenNotice(std::string_view device, TerminalSize size) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*s too small: 80x25 needed, %dx%d here",
                static_cast<int>(device.size()), device.data(), size.columns, size.rows);
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  std::string notice(text);
  // A negative width counts as 0, as the cast would turn it into a huge size. At 12 columns
  // "Terminal too" is left.
  notice.resize(std::min(notice.size(), static_cast<std::size_t>(std::max(size.columns, 0))));
  return notice;
}

void StartPresents(PresentState& state, std::string_view device) {
  state.device = device;
  state.repaint = true;
  state.clearFirst = false;
}

void InvalidatePresents(PresentState& state) {
  // Only a running line mode turns to -1, so the bytes that take the screen back are not sent
  // after an ordinary invalidate.
  if (state.linesRow > 0) state.linesRow = -1;
  state.repaint = true;
  state.clearFirst = true;
}

void ResizePresents(PresentState& state, std::optional<TerminalSize> size) {
  InvalidatePresents(state);
  // Without a size the notice is off and the last known size stays.
  state.tooSmall = size && IsTooSmall(*size);
  if (size) state.size = *size;
}

std::string PresentVtScreen(PresentState& state, const CellBuffer& cells) {
  static const GlyphBuffer none{};
  return PresentVtScreen(state, cells, none);
}

bool SideAreaFits(const PresentState& state) {
  // That is 80 + 40 = 120 columns at least.
  return !state.tooSmall && state.size.columns >= ScreenColumns + SideColumns &&
         state.size.rows >= ScreenRows;
}

TerminalSize ShownSize(const PresentState& state) {
  // The flag alone is not enough: a size never told is 0x0 with tooSmall false, and must still
  // give 80x25.
  if (state.tooSmall || state.size.columns < ScreenColumns || state.size.rows < ScreenRows) {
    return {ScreenColumns, ScreenRows};
  }
  return state.size;
}

std::string PresentVtScreen(PresentState& state, const CellBuffer& cells, const GlyphBuffer& glyphs,
                            const SideArea* side, const WideArea* wide) {
  const bool wideShows = wide != nullptr && wide->open && !state.tooSmall &&
                         wide->columns <= state.size.columns && wide->rows <= state.size.rows;
  // On a switch either way the recorded cells no longer match what the terminal shows, so a
  // comparison with them would leave remains of the other view.
  if (wideShows != state.wideShows) {
    state.wideShows = wideShows;
    state.repaint = true;
    state.clearFirst = true;
  }
  std::string out;
  if (state.linesRow < 0) {
    state.linesRow = 0;
    out = TakeBackBytes();
  }
  if (state.clearFirst) out += ClearSequence;
  // Cells past the edge of a smaller screen would pile up on its last row
  // and column; the notice stands in until it is large enough again.
  if (state.tooSmall) {
    // The notice goes out only together with a wipe, so later presents at the same size return
    // nothing. The repaint flag stays set for when the screen is large enough again.
    if (state.clearFirst) out += SmallScreenNotice(state.device, state.size);
    state.clearFirst = false;
    state.repaint = true;
    return out;
  }
  state.pen.lastColumn = std::max(state.size.columns, ScreenColumns);
  if (wideShows) {
    out += RenderWideChanges(state.wideShown, *wide, state.repaint, state.pen);
    state.wideShown = *wide;
    state.repaint = false;
    state.clearFirst = false;
    return out;
  }
  out += RenderChanges(state.shown, cells, state.shownGlyphs, glyphs, state.repaint, state.pen);
  // While the area does not fit, its record goes stale; the resize that makes room has also asked
  // for a repaint, so the record is not relied on.
  if (side != nullptr && SideAreaFits(state)) {
    out += RenderSideChanges(state.sideShown, *side, state.repaint, state.pen, state.size.rows);
    // The rows in use: the area holds room for a terminal of 200 rows.
    const auto used = static_cast<std::size_t>(side->rows) * SideColumns;
    std::copy_n(side->cells.begin(), used * 2, state.sideShown.cells.begin());
    std::copy_n(side->glyphs.begin(), used, state.sideShown.glyphs.begin());
    state.sideShown.rows = side->rows;
  }
  state.repaint = false;
  state.clearFirst = false;
  state.shown = cells;
  state.shownGlyphs = glyphs;
  return out;
}

std::string StartLinesUnderOutput(PresentState& state, int row, int column) {
  // The row must be above 0, since that is what marks the line mode as on.
  state.linesRow = row;
  state.linesColumn = column;
  std::string out(PlainLineModes);
  return out + "\r\n";
}

bool LinesUnderOutput(const PresentState& state) { return state.linesRow > 0; }

std::string PresentLines(PresentState& state, const TextScreen& screen) {
  std::string out =
      RenderLines(screen.cells, state.linesRow, state.linesColumn, screen.row, screen.column);
  state.shown = screen.cells;
  return out;
}

}  // namespace gl
