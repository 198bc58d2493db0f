// The frame diff, read back as moves, colour codes and glyphs: only changed
// cells, no move between neighbours, colours only where they change.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/Renderer.h"

namespace {

struct Event {
  char kind;                // 'H' move, 'm' colours, 't' one glyph
  std::vector<int> params;  // move: row, column; colours: the SGR numbers
  std::string glyph;        // the UTF-8 bytes of one glyph
};

std::vector<Event> Parse(const std::string& out) {
  std::vector<Event> events;
  std::size_t i = 0;
  while (i < out.size()) {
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
      EXPECT_TRUE(final == 'H' || final == 'm') << "unexpected sequence ending in " << final;
      events.push_back({final, params, {}});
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
    events.push_back({'t', {}, out.substr(i, length)});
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

CellBuffer Blank(std::uint8_t attribute = 7) {
  CellBuffer cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  return cells;
}

void Put(CellBuffer& cells, int row, int column, std::uint8_t character, std::uint8_t attribute) {
  const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + column - 1) * 2;
  cells[i] = character;
  cells[i + 1] = attribute;
}

TEST(RendererTest, UnchangedFrameWritesNothing) {
  CellBuffer cells = Blank();
  Put(cells, 3, 3, 'x', 0x9E);
  EXPECT_EQ(RenderChanges(cells, cells, false), "");
}

TEST(RendererTest, OneChangedCellWritesOneMoveOneColourOneCharacter) {
  const CellBuffer shown = Blank();
  CellBuffer now = shown;
  Put(now, 3, 5, 'A', 0x1E);  // yellow on blue
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, 'H');
  EXPECT_EQ(events[0].params, (std::vector<int>{3, 5}));
  EXPECT_EQ(events[1].kind, 'm');
  EXPECT_TRUE(Has(events[1].params, 93));
  EXPECT_TRUE(Has(events[1].params, 44));
  EXPECT_EQ(events[2].glyph, "A");
}

TEST(RendererTest, AChangedAttributeAloneIsRedrawn) {
  CellBuffer shown = Blank();
  Put(shown, 2, 1, 'A', 7);
  CellBuffer now = shown;
  Put(now, 2, 1, 'A', 0xA0);
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].params, (std::vector<int>{2, 1}));
  EXPECT_EQ(events[2].glyph, "A");
}

TEST(RendererTest, NeighboursOnARowNeedNoSecondMove) {
  const CellBuffer shown = Blank();
  CellBuffer now = shown;
  Put(now, 10, 20, 'a', 7);
  Put(now, 10, 21, 'b', 7);
  Put(now, 10, 22, 'c', 0x20);  // a new colour, still no move
  const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
  EXPECT_EQ(Count(events, 'H'), 1);
  EXPECT_EQ(Count(events, 'm'), 2);
  ASSERT_EQ(Count(events, 't'), 3);
  EXPECT_EQ(events.back().glyph, "c");
}

TEST(RendererTest, GapsAndRowChangesNeedAMoveButNoNewColour) {
  const CellBuffer shown = Blank();
  CellBuffer now = shown;
  Put(now, 4, 10, 'a', 7);
  Put(now, 4, 12, 'b', 7);
  Put(now, 4, 80, 'c', 7);
  Put(now, 5, 1, 'd', 7);  // autowrap is off: column 80 does not lead here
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
  CellBuffer cells = Blank();
  Put(cells, 25, 80, 'z', 7);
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
      const CellBuffer shown = Blank();
      CellBuffer now = shown;
      Put(now, 1, 1, 'x', static_cast<std::uint8_t>(bg * 16 + fg));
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
  const CellBuffer shown = Blank();
  CellBuffer now = shown;
  Put(now, 1, 1, 'A', 160);  // black on green, blinking
  Put(now, 1, 2, 'B', 32);   // black on green
  Put(now, 1, 3, 'C', 215);  // light grey on magenta, blinking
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
    CellBuffer shown = Blank();
    Put(shown, 7, 7, 'q', 7);
    CellBuffer now = shown;
    Put(now, 7, 7, c.code, 7);
    const std::vector<Event> events = Parse(RenderChanges(shown, now, false));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().glyph, c.glyph);
  }
}

}  // namespace
