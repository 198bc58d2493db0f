// The VT screen that both platforms draw on: the sequences that take a
// terminal, hand it to a program and give it back, and the present state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/Renderer.h"
#include "console/terminal/TextScreen.h"

namespace gl {

// The restore runs in signal handlers, so these are fixed bytes.
constexpr std::string_view EnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view LeaveAlternateScreen = "\x1b[?1049l";
// Cursor hidden, autowrap off, while the cells are shown.
constexpr std::string_view TakeModes = "\x1b[?25l\x1b[?7l";
// What a program that was killed can leave behind and that would scramble
// the cells: a scroll region (whose reset also homes the cursor, so it comes
// after the screen switch), origin or insert mode, another character set;
// and mouse reports.
constexpr std::string_view ClearChildModes =
    "\x1b[r\x1b[?6l\x1b[4l\x1b(B\x0f"
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l";
// Colours off, autowrap on, the user's own cursor shape, cursor shown.
constexpr std::string_view GiveBackModes = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";
// For a program started from the browser: the steady underline cursor of a
// DOS screen, autowrap on, cursor shown.
constexpr std::string_view HandOverModes = "\x1b[4 q\x1b[?7h\x1b[?25h";
// Lines under a program's output: colours off, the usual character set, no
// insert mode, autowrap on, no mouse reports. A scroll region and origin mode
// stay: clearing them would move the cursor off the output.
constexpr std::string_view PlainLineModes =
    "\x1b[0m\x1b(B\x0f\x1b[4l\x1b[?7h"
    "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?2004l";
// Colours off first, so that the wiped screen has the default background.
constexpr std::string_view ClearSequence = "\x1b[0m\x1b[H\x1b[2J";

// Taking the terminal: the alternate screen, the modes of the cells, a clear.
std::string TakeScreenBytes();
// Handing it to a program: colours off and the cursor at the writing
// position (row 1..25, column 1..80), as a DOS program finds it.
std::string HandOverBytes(int row, int column);
// Taking it back from the program, which may have left the alternate screen:
// leaving it before entering it again gives the main screen's saved cursor
// back in either case, which a second enter alone would overwrite.
std::string TakeBackBytes();

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// The start-up refusal of a screen smaller than 80x25 ("terminal" or
// "console" names it), "" for one large enough.
std::string SizeRefusal(std::string_view device, TerminalSize size);
// The line that stands in for the cells while the screen is too small, cut
// to its width.
std::string SmallScreenNotice(std::string_view device, TerminalSize size);

// What the screen shows, as far as the presents know.
struct PresentState {
  std::string_view device;  // what the notice calls the screen
  CellBuffer shown{};       // the cells as of the last present
  GlyphBuffer shownGlyphs{};
  SideArea sideShown;      // the side area as of the last present that drew it
  WideArea wideShown;      // the wide area as of the last present that drew it
  bool wideShows = false;  // the last present drew the wide area
  Pen pen;
  bool repaint = true;      // the next present draws every cell
  bool clearFirst = false;  // and wipes what others left around the 80x25 first
  bool tooSmall = false;    // the notice stands in for the cells
  TerminalSize size{};      // as of the last resize
  // Under a program's output: where the lines go on (row, column); 0 when
  // the cells are shown in their places, -1 when the screen is to be taken
  // back from the program first.
  int linesRow = 0;
  int linesColumn = 1;
};

// The screen was just taken and cleared (TakeScreenBytes): the next present
// draws every cell. `device` is the word for it ("terminal", "console").
void StartPresents(PresentState& state, std::string_view device);
// Others drew on the screen (a program, the shell during a stop): the next
// present wipes it and repaints every cell.
void InvalidatePresents(PresentState& state);
// The screen's size changed, or may have (after a stop); nullopt when it
// cannot be told, which is taken as large enough.
void ResizePresents(PresentState& state, std::optional<TerminalSize> size);

// The bytes that bring the screen from what it shows to `cells`, in one
// string for one write; "" when nothing changed.
std::string PresentVtScreen(PresentState& state, const CellBuffer& cells);
// With a wide area that is open and fits, it is shown in place of the
// cells and the side area; a present that starts or ends showing it wipes
// the screen and repaints.
std::string PresentVtScreen(PresentState& state, const CellBuffer& cells, const GlyphBuffer& glyphs,
                            const SideArea* side = nullptr, const WideArea* wide = nullptr);

// The screen's size in cells as of the last resize; 80x25 while it is too
// small or cannot be told.
TerminalSize ShownSize(const PresentState& state);

// Whether the screen is wide enough for the side area right of the 80x25
// (and as tall as it), as of the last resize.
bool SideAreaFits(const PresentState& state);

// After a program that failed, its output stays: the presents send what the
// cells gain from the writing position (`row`, `column`) on as plain lines
// under it (PresentLines), until the next invalidate takes the screen back
// and repaints the cells whole. Returns the bytes that start the lines on a
// row of their own.
std::string StartLinesUnderOutput(PresentState& state, int row, int column);
bool LinesUnderOutput(const PresentState& state);
std::string PresentLines(PresentState& state, const TextScreen& screen);

}  // namespace gl
