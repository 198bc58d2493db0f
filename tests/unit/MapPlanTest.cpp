// The plan drawn into cells: its glyphs in both styles, its proportions and
// orientation, and the marks a caller colours by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/MapPlan.h"

namespace gl {

namespace {

MapReading Segments(std::vector<MapSegment> segments) {
  MapReading r;
  r.segments = std::move(segments);
  return r;
}

MapReading Square(std::int32_t side = 1024) {
  return Segments({{0, 0, side, 0, true},
                   {side, 0, side, side, true},
                   {side, side, 0, side, true},
                   {0, side, 0, 0, true}});
}

struct PlanCase {
  const char* name;
  MapReading reading;
  int columns, rows;
  PlanStyle style;
  std::string text;
};

TEST(MapPlanTest, GlyphsOfBothStyles) {
  MapReading withStart = Square();
  withStart.hasStart = true;
  withStart.startX = 512, withStart.startY = 512;
  const std::vector<PlanCase> cases = {
      // A plain cell is twice as tall as wide: 9 columns by 5 rows is square.
      {"square, plain", Square(), 10, 5, PlanStyle::Ascii,
       "+-------+\n"
       "|       |\n"
       "|       |\n"
       "|       |\n"
       "+-------+\n"},
      {"square with the start, plain", withStart, 10, 5, PlanStyle::Ascii,
       "+-------+\n"
       "|       |\n"
       "|   @   |\n"
       "|       |\n"
       "+-------+\n"},
      // 4 by 4 dots in two cells: the left cell has its left column and the
      // top and bottom dots of its right one, the right cell the mirror.
      {"square, braille", Square(), 2, 1, PlanStyle::Braille, "\u28cf\u28f9\n"},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlanText(DrawPlan(c.reading, c.columns, c.rows, c.style)), c.text);
  }
}

struct ExtentCase {
  const char* name;
  std::int32_t width, height;
  int columns, rows;
  PlanStyle style;
  int usedColumns, usedRows;
};

// Seen from above with y downward, a wall to the right and down leans as
// "\" and one to the right and up as "/".
TEST(MapPlanTest, PlainDiagonalsLeanAsSeenFromAbove) {
  const std::vector<std::pair<MapSegment, char32_t>> cases = {
      {{0, 0, 1000, 1000, true}, U'\\'}, {{1000, 1000, 0, 0, true}, U'\\'},
      {{0, 1000, 1000, 0, true}, U'/'},  {{1000, 0, 0, 1000, true}, U'/'},
      {{0, 0, 1000, 100, true}, U'-'},   {{0, 0, 100, 1000, true}, U'|'},
  };
  for (const auto& [segment, glyph] : cases) {
    const MapPlan plan = DrawPlan(Segments({segment}), 9, 5, PlanStyle::Ascii);
    int marks = 0;
    for (const PlanCell& cell : plan.cells) {
      if (cell.glyph == U' ') continue;
      EXPECT_EQ(cell.glyph, glyph) << segment.x1 << "," << segment.y1;
      ++marks;
    }
    EXPECT_GE(marks, 5);
  }
}

TEST(MapPlanTest, KeepsTheProportionsAndFillsTheBoxAlongOneSide) {
  const std::vector<ExtentCase> cases = {
      // 40 columns of 4096: each column 105 units; 1024 units tall are 4.9
      // cell heights of 210, so rows 0 to 5.
      {"wide, plain", 4096, 1024, 40, 20, PlanStyle::Ascii, 40, 6},
      // 40 dots across; 1024 tall are 9.75 dots: dots 0 to 10, 3 cells.
      {"wide, braille", 4096, 1024, 20, 10, PlanStyle::Braille, 20, 3},
      // 24 rows are 47 column widths: a square takes 47 columns.
      {"square, plain", 2000, 2000, 80, 24, PlanStyle::Ascii, 47, 24},
      // 96 dots tall, so 96 across: 48 cells.
      {"square, braille", 2000, 2000, 80, 24, PlanStyle::Braille, 48, 24},
      // 96 dots are 8000 units, 1000 are 11.9: dots 0 to 12, 7 cells.
      {"tall, braille", 1000, 8000, 80, 24, PlanStyle::Braille, 7, 24},
      {"one cell", 1000, 1000, 1, 1, PlanStyle::Braille, 1, 1},
  };
  for (const ExtentCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapReading r = Segments({{0, 0, c.width, c.height, true}});
    const MapPlan plan = DrawPlan(r, c.columns, c.rows, c.style);
    EXPECT_EQ(plan.usedColumns, c.usedColumns);
    EXPECT_EQ(plan.usedRows, c.usedRows);
    EXPECT_EQ(plan.cells.size(), std::size_t(c.columns) * c.rows);
  }
}

PlanMark MarkAt(const MapPlan& plan, int column, int row) {
  return plan.cells[std::size_t(row) * plan.columns + column].mark;
}

TEST(MapPlanTest, XGrowsRightAndYDownwardWithTheMarksOfEachWall) {
  // The outline on top and at the left, an inner edge at the bottom and right.
  const MapReading r = Segments({{0, 0, 1000, 0, true},
                                 {0, 0, 0, 1000, true},
                                 {0, 1000, 1000, 1000, false},
                                 {1000, 0, 1000, 1000, false}});
  for (PlanStyle style : {PlanStyle::Ascii, PlanStyle::Braille}) {
    const MapPlan plan = DrawPlan(r, 8, 4, style);
    const int right = plan.usedColumns - 1, bottom = plan.usedRows - 1;
    EXPECT_EQ(MarkAt(plan, 1, 0), PlanMark::Solid);
    EXPECT_EQ(MarkAt(plan, 0, 1), PlanMark::Solid);
    EXPECT_EQ(MarkAt(plan, 1, bottom), PlanMark::Between);
    EXPECT_EQ(MarkAt(plan, right, 1), PlanMark::Between);
    // A corner where both meet is solid; the inside is empty.
    EXPECT_EQ(MarkAt(plan, right, 0), PlanMark::Solid);
    EXPECT_EQ(MarkAt(plan, 1, 1), PlanMark::Empty);
  }
}

TEST(MapPlanTest, TheStartWinsItsCellInBothStyles) {
  MapReading r = Square();
  r.hasStart = true;
  r.startX = 0, r.startY = 0;  // on the outline's corner
  for (PlanStyle style : {PlanStyle::Ascii, PlanStyle::Braille}) {
    const MapPlan plan = DrawPlan(r, 10, 5, style);
    EXPECT_EQ(plan.cells[0].glyph, U'@');
    EXPECT_EQ(plan.cells[0].mark, PlanMark::Start);
  }
}

TEST(MapPlanTest, NothingToDrawOrNoBoxGivesAnEmptyPlan) {
  for (const auto& [reading, columns, rows] : std::vector<std::tuple<MapReading, int, int>>{
           {MapReading{}, 80, 24}, {Square(), 0, 24}, {Square(), 80, 0}, {Square(), -5, -5}}) {
    const MapPlan plan = DrawPlan(reading, columns, rows, PlanStyle::Braille);
    EXPECT_EQ(PlanText(plan), "");
    EXPECT_TRUE(plan.cells.empty());
  }
}

TEST(MapPlanTest, APointOrALineHasNoSpanToDivideBy) {
  EXPECT_EQ(PlanText(DrawPlan(Segments({{5, 5, 5, 5, true}}), 4, 2, PlanStyle::Ascii)), "-\n");
  EXPECT_EQ(PlanText(DrawPlan(Segments({{0, 7, 3000, 7, true}}), 4, 2, PlanStyle::Ascii)),
            "----\n");
}

TEST(MapPlanTest, AHugeBoxIsCutToTheLimit) {
  const MapPlan plan = DrawPlan(Square(), 1 << 30, 1 << 30, PlanStyle::Ascii);
  EXPECT_EQ(plan.columns, PlanSideLimit);
  EXPECT_EQ(plan.rows, PlanSideLimit);
}

TEST(MapPlanTest, FarCoordinatesOfBothSignsStayInTheBox) {
  const MapReading r = Segments({{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, true},
                                 {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX, false}});
  // 14 dots across, so 14 down: 4 rows of 4 dots.
  const MapPlan plan = DrawPlan(r, 7, 7, PlanStyle::Braille);
  EXPECT_EQ(plan.usedColumns, 7);
  EXPECT_EQ(plan.usedRows, 4);
}

}  // namespace

}  // namespace gl
