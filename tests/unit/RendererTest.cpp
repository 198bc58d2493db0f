// The frame diff, read back as moves, colour codes and glyphs: only changed
// cells, no move between neighbours, colours only where they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "console/terminal/Renderer.h"

namespace gl {

namespace {

struct Event {
  char kind;                // 'H' a move, 'm' colours, 't' one glyph
  std::vector<int> params;  // move: the row and column it lands on; colours: the SGR numbers
  std::string glyph;        // the UTF-8 bytes of one glyph
};

// Reads the bytes as an 80x25 terminal without autowrap would, with the
// cursor at (row, column) first (0: unknown, so that only an absolute move
// may come first). Every move, relative or not, becomes the place it lands on.
std::vector<Event> Parse(const std::string& out, int row = 0, int column = 0) {
  std::vector<Event> events;
  auto land = [&](int r, int c) {
    EXPECT_TRUE(row > 0 && column > 0) << "a relative move from an unknown place";
    EXPECT_TRUE(r >= 1 && r <= 25 && c >= 1 && c <= 80) << r << "," << c;
    row = r;
    column = c;
    events.push_back({'H', {r, c}, {}});
  };
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] == '\r' || out[i] == '\n') {
      // Only the pair: a line feed alone would keep the column on some
      // terminals and not on others.
      EXPECT_TRUE(out[i] == '\r' || (i > 0 && out[i - 1] == '\r')) << "a lone line feed";
      if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') {
        land(row + 1, 1);
        i += 2;
      } else {
        land(row, 1);
        ++i;
      }
      continue;
    }
    if (out[i] == '\x1b') {
      EXPECT_EQ(out[i + 1], '[');
      i += 2;
      std::vector<int> params;
      int n = -1;
      while (i < out.size() &&
             (std::isdigit(static_cast<unsigned char>(out[i])) || out[i] == ';')) {
        if (out[i] == ';') {
          params.push_back(n < 0 ? 0 : n);
          n = -1;
        } else {
          n = (n < 0 ? 0 : n * 10) + (out[i] - '0');
        }
        ++i;
      }
      params.push_back(n < 0 ? 0 : n);
      const char final = out[i++];
      const int count = params[0] == 0 ? 1 : params[0];
      switch (final) {
        case 'm': events.push_back({'m', params, {}}); break;
        case 'H':
          row = column = 1;  // an absolute move needs no known place
          land(count, params.size() > 1 && params[1] != 0 ? params[1] : 1);
          break;
        case 'A': land(row - count, column); break;
        case 'B': land(row + count, column); break;
        case 'C': land(row, column + count); break;
        case 'D': land(row, column - count); break;
        case 'G': land(row, count); break;
        default: ADD_FAILURE() << "unexpected sequence ending in " << final;
      }
      continue;
    }
    std::size_t length = 1;
    const unsigned char lead = static_cast<unsigned char>(out[i]);
    if (lead >= 0xF0)
      length = 4;
    else if (lead >= 0xE0)
      length = 3;
    else if (lead >= 0xC0)
      length = 2;
    events.push_back({'t', {row, column}, out.substr(i, length)});
    if (column < 80) ++column;
    i += length;
  }
  return events;
}

int Count(const std::vector<Event>& events, char kind) {
  int n = 0;
  for (const Event& e : events) n += e.kind == kind;
  return n;
}

bool Has(const std::vector<int>& params, int value) {
  for (int p : params) {
    if (p == value) return true;
  }
  return false;
}

TEST(RendererTest, UnchangedFrameWritesNothing) {
  CellBuffer cells = BlankCells();
  PutCell(cells, 3, 3, 'x', 0x9E);
  EXPECT_EQ(RenderChanges(cells, cells, false), "");
}

TEST(RendererTest, OneChangedCellWritesOneMoveOneColourOneCharacter) {
  const CellBuffer shown = BlankCells();
  CellBuffer now = shown;
  PutCell(now, 3, 5, 'A', 0x1E);  // yellow on blue
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, 'H');
  EXPECT_EQ(events[0].params, (std::vector<int>{3, 5}));
  EXPECT_EQ(events[1].kind, 'm');
  EXPECT_TRUE(Has(events[1].params, 93));
  EXPECT_TRUE(Has(events[1].params, 44));
  EXPECT_EQ(events[2].glyph, "A");
}

// A braille cell of the map plan: a glyph in place of the byte, sent when it
// alone changes, and the byte again once the character set has no braille.
TEST(RendererTest, AGlyphBeyondTheCodePageTakesThePlaceOfTheByte) {
  CellBuffer cells = BlankCells();
  PutCell(cells, 4, 7, 0xDB, 0x0F);
  const GlyphBuffer none{};
  GlyphBuffer glyphs{};
  glyphs[3 * 80 + 6] = 0x28FF;
  Pen pen;
  const std::vector<Event> events = Parse(RenderChanges(cells, cells, none, glyphs, false, pen));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].params, (std::vector<int>{4, 7}));
  EXPECT_EQ(events[2].glyph, "\xe2\xa3\xbf");
  EXPECT_EQ(RenderChanges(cells, cells, glyphs, glyphs, false, pen), "");
  const std::vector<Event> back =
      Parse(RenderChanges(cells, cells, glyphs, none, false, pen), pen.row, pen.column);
  ASSERT_EQ(back.size(), 2u);                // the pen already stands there in its colour
  EXPECT_EQ(back[1].glyph, "\xe2\x96\x88");  // the full block of byte 0xDB

  UseCharacterSet([](char32_t) { return std::string("#"); });
  EXPECT_FALSE(BeyondCodePageShows());
  Pen other;
  const std::vector<Event> plain = Parse(RenderChanges(cells, cells, none, glyphs, false, other));
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[2].glyph, "#");
  UseUtf8();
  EXPECT_TRUE(BeyondCodePageShows());
}

TEST(RendererTest, AChangedAttributeAloneIsRedrawn) {
  CellBuffer shown = BlankCells();
  PutCell(shown, 2, 1, 'A', 7);
  CellBuffer now = shown;
  PutCell(now, 2, 1, 'A', 0xA0);
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].params, (std::vector<int>{2, 1}));
  EXPECT_EQ(events[2].glyph, "A");
}

TEST(RendererTest, NeighboursOnARowNeedNoSecondMove) {
  const CellBuffer shown = BlankCells();
  CellBuffer now = shown;
  PutCell(now, 10, 20, 'a', 7);
  PutCell(now, 10, 21, 'b', 7);
  PutCell(now, 10, 22, 'c', 0x20);  // a new colour, still no move
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  EXPECT_EQ(Count(events, 'H'), 1);
  EXPECT_EQ(Count(events, 'm'), 2);
  ASSERT_EQ(Count(events, 't'), 3);
  EXPECT_EQ(events.back().glyph, "c");
}

TEST(RendererTest, GapsAndRowChangesNeedAMoveButNoNewColour) {
  const CellBuffer shown = BlankCells();
  CellBuffer now = shown;
  PutCell(now, 4, 10, 'a', 7);
  PutCell(now, 4, 12, 'b', 7);
  PutCell(now, 4, 80, 'c', 7);
  PutCell(now, 5, 1, 'd', 7);  // autowrap is off: column 80 does not lead here
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  std::vector<std::vector<int>> moves;
  for (const Event& e : events) {
    if (e.kind == 'H') moves.push_back(e.params);
  }
  EXPECT_EQ(moves, (std::vector<std::vector<int>>{{4, 10}, {4, 12}, {4, 80}, {5, 1}}));
  EXPECT_EQ(Count(events, 'm'), 1);
  EXPECT_EQ(Count(events, 't'), 4);
}

TEST(RendererTest, FullRepaintDrawsEveryCell) {
  CellBuffer cells = BlankCells();
  PutCell(cells, 25, 80, 'z', 7);
  const std::vector<Event> events = Parse(RenderChanges(cells, cells, true));
  EXPECT_EQ(Count(events, 't'), 2000);
  EXPECT_EQ(Count(events, 'm'), 1);
  EXPECT_LE(Count(events, 'H'), 25);
  EXPECT_EQ(events.front().kind, 'H');
  EXPECT_EQ(events.front().params, (std::vector<int>{1, 1}));
  EXPECT_EQ(events.back().glyph, "z");
}

TEST(RendererTest, ColoursMapFromDosToAnsiOrder) {
  const std::vector<int> foregrounds = {30, 34, 32, 36, 31, 35, 33, 37,
                                        90, 94, 92, 96, 91, 95, 93, 97};
  const std::vector<int> backgrounds = {40, 44, 42, 46, 41, 45, 43, 47};
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      SCOPED_TRACE(std::to_string(fg) + " on " + std::to_string(bg));
      const CellBuffer shown = BlankCells();
      CellBuffer now = shown;
      PutCell(now, 1, 1, 'x', static_cast<std::uint8_t>(bg * 16 + fg));
      const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
      ASSERT_EQ(Count(events, 'm'), 1);
      const std::vector<int>& sgr = events[1].params;
      EXPECT_TRUE(Has(sgr, foregrounds[static_cast<std::size_t>(fg)]));
      EXPECT_TRUE(Has(sgr, backgrounds[static_cast<std::size_t>(bg)]));
      EXPECT_FALSE(Has(sgr, 1));  // bright colours, never bold
      EXPECT_FALSE(Has(sgr, 5));
    }
  }
}

TEST(RendererTest, BlinkBitBlinks) {
  const CellBuffer shown = BlankCells();
  CellBuffer now = shown;
  PutCell(now, 1, 1, 'A', 160);  // black on green, blinking
  PutCell(now, 1, 2, 'B', 32);   // black on green
  PutCell(now, 1, 3, 'C', 215);  // light grey on magenta, blinking
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  std::vector<std::vector<int>> colours;
  for (const Event& e : events) {
    if (e.kind == 'm') colours.push_back(e.params);
  }
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_TRUE(Has(colours[0], 5));
  EXPECT_TRUE(Has(colours[0], 30) && Has(colours[0], 42));
  // The second code must switch blinking off again.
  EXPECT_FALSE(Has(colours[1], 5));
  EXPECT_TRUE(Has(colours[1], 25) || Has(colours[1], 0));
  EXPECT_TRUE(Has(colours[2], 5));
  EXPECT_TRUE(Has(colours[2], 37) && Has(colours[2], 45));
}

struct Change {
  int row;
  int column;
  char character;
  std::uint8_t attribute;
};

std::vector<Change> Cell(int row, const std::string& text, std::uint8_t attribute) {
  std::vector<Change> cells;
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells.push_back({row, static_cast<int>(i) + 1, text[i], attribute});
  }
  return cells;
}

std::vector<Change> Join(std::vector<Change> a, const std::vector<Change>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The shortest forms: colours as changes from what the terminal draws with,
// a move the shortest way from where its cursor stands.
TEST(RendererTest, SendsTheShortestForms) {
  struct Case {
    const char* name;
    Pen pen;  // as the last present left it
    std::vector<Change> before;
    std::vector<Change> after;
    std::string bytes;
  };
  const std::string bar1 = "MAP0001.MAP     ";
  const std::string bar6 = "MAP0006.MAP     ";
  const std::vector<Case> cases = {
      {"unknown place and colours", {}, {}, {{3, 5, 'A', 0x1E}}, "\x1b[3;5H\x1b[0;93;44mA"},
      {"home", {}, {}, {{1, 1, 'A', 7}}, "\x1b[H\x1b[0;37;40mA"},
      {"column 1 by the row alone", {}, {}, {{12, 1, 'A', 7}}, "\x1b[12H\x1b[0;37;40mA"},
      {"where the cursor stands, same colours", {12, 1, 7}, {}, {{12, 1, 'A', 7}}, "A"},
      {"foreground alone", {5, 1, 0x17}, {}, {{5, 1, 'A', 0x1E}}, "\x1b[93mA"},
      {"background alone", {5, 1, 0x17}, {}, {{5, 1, 'A', 0x07}}, "\x1b[40mA"},
      {"blink on", {5, 1, 0x20}, {}, {{5, 1, 'A', 0xA0}}, "\x1b[5mA"},
      {"blink off and a new foreground", {5, 1, 0xD7}, {}, {{5, 1, 'A', 0x51}}, "\x1b[34;25mA"},
      {"over one unchanged cell", {4, 10, 7}, {}, {{4, 11, 'b', 7}}, "\x1b[Cb"},
      {"far right on the row", {4, 13, 7}, {}, {{4, 80, 'c', 7}}, "\x1b[67Cc"},
      {"back a few cells", {10, 20, 7}, {}, {{10, 17, 'x', 7}}, "\x1b[3Dx"},
      {"column 1 of the same row", {4, 30, 7}, {}, {{4, 1, 'd', 7}}, "\rd"},
      {"the next row from column 80", {4, 80, 7}, {}, {{5, 1, 'd', 7}}, "\r\nd"},
      {"one row up", {10, 5, 7}, {}, {{9, 5, 'u', 7}}, "\x1b[Au"},
      {"two rows down, far along", {7, 40, 7}, {}, {{9, 40, 'v', 7}}, "\x1b[2Bv"},
      {"the cursor bar one row down (the Down key)",
       {18, 80, 0x17},
       Join(Cell(2, bar1, 0x20), Cell(3, bar6, 0x07)),
       Join(Cell(2, bar1, 0x07), Cell(3, bar6, 0x20)),
       "\x1b[2H\x1b[40m" + bar1 + "\r\n\x1b[30;42m" + bar6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellBuffer shown = BlankCells();
    for (const Change& x : c.before) PutCell(shown, x.row, x.column, x.character, x.attribute);
    CellBuffer now = shown;
    for (const Change& x : c.after) PutCell(now, x.row, x.column, x.character, x.attribute);
    Pen pen = c.pen;
    const std::string out = RenderChanges(shown, now, false, pen);
    EXPECT_EQ(out, c.bytes);
    // Every glyph lands on its cell, read back as a terminal would.
    std::size_t k = 0;
    for (const Event& e : Parse(out, c.pen.row, c.pen.column)) {
      if (e.kind != 't') continue;
      ASSERT_LT(k, c.after.size());
      EXPECT_EQ(e.params, (std::vector<int>{c.after[k].row, c.after[k].column}));
      ++k;
    }
    const Change& last = c.after.back();
    EXPECT_EQ(pen.row, last.row);
    EXPECT_EQ(pen.column, std::min(last.column + 1, 80));
    EXPECT_EQ(pen.attribute, last.attribute);
  }
}

TEST(RendererTest, AFullRepaintTrustsNoPen) {
  const CellBuffer cells = BlankCells();
  Pen pen{5, 5, 7};
  const std::string out = RenderChanges(cells, cells, true, pen);
  EXPECT_EQ(out.substr(0, 14), "\x1b[H\x1b[0;37;40m ");
  EXPECT_EQ(Count(Parse(out), 't'), 2000);
  EXPECT_EQ(pen.row, 25);
  EXPECT_EQ(pen.column, 80);
}

// Nothing changed, nothing sent: not even a move back to where it was.
TEST(RendererTest, AnUnchangedFrameLeavesThePenAlone) {
  const CellBuffer cells = BlankCells();
  Pen pen{3, 3, 0x1E};
  EXPECT_EQ(RenderChanges(cells, cells, false, pen), "");
  EXPECT_EQ(pen.row, 3);
  EXPECT_EQ(pen.column, 3);
  EXPECT_EQ(pen.attribute, 0x1E);
}

TEST(RendererTest, CodePage437GlyphsInUtf8) {
  struct Case {
    std::uint8_t code;
    const char* glyph;
  };
  const std::vector<Case> cases = {
      {0, " "},         {32, " "},        {'A', "A"},       {'~', "~"},
      {1, "\u263A"},    {2, "\u263B"},    {3, "\u2665"},    {127, "\u2302"},
      {0x82, "\u00E9"}, {0xB0, "\u2591"}, {0xC4, "\u2500"}, {0xCD, "\u2550"},
      {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFE, "\u25A0"}, {0x9C, "\u00A3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    CellBuffer shown = BlankCells();
    PutCell(shown, 7, 7, 'q', 7);
    CellBuffer now = shown;
    PutCell(now, 7, 7, c.code, 7);
    const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().glyph, c.glyph);
  }
}

void PutText(CellBuffer& cells, int row, int column, const std::string& text) {
  for (char ch : text) PutCell(cells, row, column++, static_cast<std::uint8_t>(ch), 7);
}

// The lines under a program's output: rows as text without trailing blanks,
// CR LF after each finished one, the writing row up to the writing column,
// and nothing sent twice.
TEST(RendererTest, LinesUnderOutputGoOnceEachFromTheWritingPosition) {
  CellBuffer cells = BlankCells();
  PutText(cells, 2, 1, "  Running Blood");
  PutText(cells, 4, 1, "blood ended with status 3");
  PutText(cells, 5, 1, "Press any key to continue . . .");
  int row = 4;
  int column = 1;
  EXPECT_EQ(RenderLines(cells, row, column, 5, 32),
            "blood ended with status 3\r\nPress any key to continue . . .");
  EXPECT_EQ(row, 5);
  EXPECT_EQ(column, 32);
  EXPECT_EQ(RenderLines(cells, row, column, 5, 32), "");
  EXPECT_EQ(RenderLines(cells, row, column, 6, 1), "\r\n");
  EXPECT_EQ(row, 6);
  EXPECT_EQ(column, 1);

  // A blank row in between, blanks inside a row, a pending line end, and a
  // writing row above the last one sent (the cells scrolled).
  struct Case {
    int row, column, toRow, toColumn;
    std::string lines;
  };
  const Case cases[] = {
      {3, 1, 5, 1, "\r\nblood ended with status 3\r\n"},
      {2, 3, 2, 10, "Running"},
      {2, 10, 3, 1, " Blood\r\n"},
      {5, 1, 5, 81, "Press any key to continue . . ." + std::string(49, ' ')},
      {9, 5, 4, 6, "blood"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    int r = c.row;
    int col = c.column;
    EXPECT_EQ(RenderLines(cells, r, col, c.toRow, c.toColumn), c.lines);
  }
}

}  // namespace

}  // namespace gl
