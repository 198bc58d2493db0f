// The plan drawn into cells: its glyphs in both styles, its proportions and
// orientation, the rooms' colours by floor height, the walls drawn where a
// height steps, and the marks a caller colours by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MapWriter.h"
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
       "|   >   |\n"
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
    EXPECT_EQ(plan.cells[0].glyph, style == PlanStyle::Ascii ? U'>' : U'\u25BA');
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

// Three rooms in a row, 1000 units each, sharing their walls; the floors
// given left to right, the ceilings all alike.
WrittenMap ThreeRooms(std::int32_t left, std::int32_t middle, std::int32_t right) {
  WrittenMap map;
  const std::int32_t floors[3] = {left, middle, right};
  for (std::int16_t room = 0; room < 3; ++room) {
    const auto first = static_cast<std::int16_t>(room * 4);
    const std::int32_t x = room * 1000;
    map.sectors.push_back({first, 4, false, -16384, floors[room], false});
    auto next = [&](int k) { return static_cast<std::int16_t>(first + k); };
    // Top, right, bottom, left; the right wall of one room is the left of
    // the next.
    map.walls.push_back({x, 0, next(1)});
    map.walls.push_back({x + 1000, 0, next(2), room < 2 ? next(7) : std::int16_t(-1),
                         room < 2 ? std::int16_t(room + 1) : std::int16_t(-1)});
    map.walls.push_back({x + 1000, 1000, next(3)});
    map.walls.push_back({x, 1000, first, room > 0 ? std::int16_t(first - 3) : std::int16_t(-1),
                         room > 0 ? std::int16_t(room - 1) : std::int16_t(-1)});
  }
  map.sprites = {{200, 500, 0, 1}};
  return map;
}

MapReading Read(const WrittenMap& map) {
  MapReading r = ReadMap(WriteMap(map));
  EXPECT_EQ(r.facts.fault, "");
  return r;
}

// The floor level of each used cell as a digit, "." where none.
std::string Floors(const MapPlan& plan) {
  std::string text;
  for (int row = 0; row < plan.usedRows; ++row) {
    for (int column = 0; column < plan.usedColumns; ++column) {
      const int floor = plan.cells[std::size_t(row) * plan.columns + column].floor;
      text.push_back(floor == 0 ? '.' : static_cast<char>('0' + floor));
    }
    text.push_back('\n');
  }
  return text;
}

// 31 columns by 6 rows: a column is 100 units, a row 200; the cells whose
// centre lies inside a room take its colour, and the cells at its edge that
// it reaches into (the bottom row, whose centres lie on the edge).
TEST(MapPlanTest, EachRoomIsFilledByTheRankOfItsFloorsHeight) {
  struct FillCase {
    const char* name;
    std::int32_t left, middle, right;
    PlanStyle style;
    int columns, rows;
    std::string floors;
  };
  const std::vector<FillCase> cases = {
      // z grows downward: the middle room is the lowest, the right one the
      // highest.
      {"three heights", -1024, 0, -2048, PlanStyle::Ascii, 31, 6,
       "2222222222111111111133333333333\n"
       "2222222222111111111133333333333\n"
       "2222222222111111111133333333333\n"
       "2222222222111111111133333333333\n"
       "2222222222111111111133333333333\n"
       "2222222222111111111133333333333\n"},
      // Two heights take the ramp's ends.
      {"two heights", 0, -512, 0, PlanStyle::Ascii, 31, 6,
       "1111111111333333333311111111111\n"
       "1111111111333333333311111111111\n"
       "1111111111333333333311111111111\n"
       "1111111111333333333311111111111\n"
       "1111111111333333333311111111111\n"
       "1111111111333333333311111111111\n"},
      {"one height", 7, 7, 7, PlanStyle::Ascii, 31, 6,
       "1111111111111111111111111111111\n"
       "1111111111111111111111111111111\n"
       "1111111111111111111111111111111\n"
       "1111111111111111111111111111111\n"
       "1111111111111111111111111111111\n"
       "1111111111111111111111111111111\n"},
      // 12 by 3 braille cells of 2x4 dots, 1000 units are 8 dots: each
      // room takes four cells, its colour at each cell's centre.
      {"braille", -1024, 0, -2048, PlanStyle::Braille, 12, 3,
       "222211113333\n"
       "222211113333\n"
       "............\n"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapPlan plan =
        DrawPlan(Read(ThreeRooms(c.left, c.middle, c.right)), c.columns, c.rows, c.style);
    EXPECT_EQ(Floors(plan), c.floors);
  }
}

// More heights than colours: each colour an equal share of them in order.
TEST(MapPlanTest, ManyHeightsShareTheColoursInOrder) {
  WrittenMap map;
  for (std::int16_t room = 0; room < 6; ++room) {
    const auto first = static_cast<std::int16_t>(room * 4);
    const std::int32_t x = room * 1000;
    map.sectors.push_back({first, 4, false, -65536, -1000 * room, false});
    map.walls.push_back({x, 0, static_cast<std::int16_t>(first + 1)});
    map.walls.push_back({x + 900, 0, static_cast<std::int16_t>(first + 2)});
    map.walls.push_back({x + 900, 900, static_cast<std::int16_t>(first + 3)});
    map.walls.push_back({x, 900, first});
  }
  const MapPlan plan = DrawPlan(Read(map), 60, 6, PlanStyle::Ascii);
  std::string levels;
  for (int room = 0; room < 6; ++room) {
    levels.push_back(
        static_cast<char>('0' + plan.cells[std::size_t(plan.columns) + room * 10 + 4].floor));
  }
  EXPECT_EQ(levels, "112233");
}

// A sky leaves its room unfilled, its outline drawn, and takes no part in
// the ranking of the other floors.
TEST(MapPlanTest, ASkyFloorIsLeftUnfilled) {
  WrittenMap map = ThreeRooms(-1024, 4096, 0);
  map.sectors[1].skyFloor = true;
  const MapPlan plan = DrawPlan(Read(map), 31, 6, PlanStyle::Ascii);
  EXPECT_EQ(Floors(plan),
            "33333333333.........11111111111\n"
            "33333333333.........11111111111\n"
            "33333333333.........11111111111\n"
            "33333333333.........11111111111\n"
            "33333333333.........11111111111\n"
            "33333333333.........11111111111\n");
  EXPECT_EQ(PlanText(plan),
            "+-----------------------------+\n"
            "|         |         |         |\n"
            "|         |         |         |\n"
            "| >       |         |         |\n"
            "|         |         |         |\n"
            "+-----------------------------+\n");
}

// The wall between the rooms shows where a floor or a ceiling steps across
// it, or where the file does not say which rooms it parts.
TEST(MapPlanTest, AWallBetweenRoomsShowsOnlyWhereAHeightSteps) {
  struct StepCase {
    const char* name;
    void (*edit)(WrittenMap&);
    bool shows;
  };
  const std::vector<StepCase> cases = {
      {"alike", [](WrittenMap&) {}, false},
      {"floor steps", [](WrittenMap& m) { m.sectors[1].floorZ = -256; }, true},
      {"ceiling steps", [](WrittenMap& m) { m.sectors[1].ceilingZ = -20000; }, true},
      {"both sky, alike",
       [](WrittenMap& m) { m.sectors[0].skyFloor = m.sectors[1].skyFloor = true; }, false},
      {"room across unknown", [](WrittenMap& m) { m.walls[1].nextSector = 99; }, true},
      {"no room across", [](WrittenMap& m) { m.walls[1].nextSector = -1; }, true},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    WrittenMap map = ThreeRooms(0, 0, -4096);
    c.edit(map);
    const MapPlan plan = DrawPlan(Read(map), 31, 6, PlanStyle::Ascii);
    // Column 10 is the wall between the left and the middle room, column
    // 20 between the middle and the right, whose floors always differ.
    for (int row = 1; row <= 4; ++row) {
      SCOPED_TRACE(row);
      const PlanCell& between = plan.cells[std::size_t(row) * 31 + 10];
      EXPECT_EQ(between.mark, c.shows ? PlanMark::Between : PlanMark::Empty);
      EXPECT_EQ(between.glyph, c.shows ? U'|' : U' ');
      EXPECT_EQ(plan.cells[std::size_t(row) * 31 + 20].mark, PlanMark::Between);
    }
  }
}

TEST(MapPlanTest, TheStartPointsWhereItFaces) {
  struct FacingCase {
    std::int16_t angle;
    char32_t plain, braille;
  };
  // 2048 units a turn from growing x towards growing y, down the plan.
  const std::vector<FacingCase> cases = {
      {0, U'>', U'\u25BA'},    {512, U'v', U'\u25BC'},  {1024, U'<', U'\u25C4'},
      {1536, U'^', U'\u25B2'}, {255, U'>', U'\u25BA'},  {256, U'v', U'\u25BC'},
      {2047, U'>', U'\u25BA'}, {-512, U'^', U'\u25B2'}, {4096 + 1024, U'<', U'\u25C4'},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.angle);
    WrittenMap map = ThreeRooms(0, 0, 0);
    map.sprites[0].angle = c.angle;
    const MapReading reading = Read(map);
    for (PlanStyle style : {PlanStyle::Ascii, PlanStyle::Braille}) {
      const MapPlan plan = DrawPlan(reading, 31, 6, style);
      int starts = 0;
      for (const PlanCell& cell : plan.cells) {
        if (cell.mark != PlanMark::Start) continue;
        ++starts;
        EXPECT_EQ(cell.glyph, style == PlanStyle::Ascii ? c.plain : c.braille);
      }
      EXPECT_EQ(starts, 1);
    }
  }
}

// The attributes the page draws the cells in, and the page's characters.
TEST(MapPlanTest, CellsTakeTheirWallsColourOnTheirRoomsColour) {
  struct AttributeCase {
    PlanMark mark;
    unsigned char floor;
    std::uint8_t attribute;
  };
  const std::vector<AttributeCase> cases = {
      {PlanMark::Empty, 0, 0x07},   {PlanMark::Empty, 1, 0x17}, {PlanMark::Solid, 2, 0x5F},
      {PlanMark::Between, 3, 0x47}, {PlanMark::Start, 1, 0x1E}, {PlanMark::Solid, 0, 0x0F},
  };
  for (const AttributeCase& c : cases) {
    EXPECT_EQ(PlanAttribute({U' ', c.mark, c.floor}), c.attribute)
        << int(c.mark) << " on " << int(c.floor);
  }
  EXPECT_EQ(PlanCodePageByte(U'>'), '>');
  EXPECT_EQ(PlanCodePageByte(U'\u25BA'), '>');
  EXPECT_EQ(PlanCodePageByte(U'\u25B2'), '^');
  EXPECT_EQ(PlanCodePageByte(U'\u28FF'), 0xDB);
}

// Without colours the text is the walls and the start; with them each run
// of cells in its colours, the rooms' blanks kept, the terminal's own
// background outside them.
TEST(MapPlanTest, TheColourlessAndTheColouredText) {
  WrittenMap map = ThreeRooms(0, -1024, -1024);
  map.sectors[2].skyFloor = true;
  const MapPlan plan = DrawPlan(Read(map), 21, 4, PlanStyle::Ascii);
  // The step between the left room and the others; the middle and the
  // right one are alike.
  EXPECT_EQ(PlanText(plan),
            "+-----------------+\n"
            "|     |           |\n"
            "|>    |           |\n"
            "+-----------------+\n");
  // Bright white, light grey and yellow on blue and red; the sky's walls
  // and blanks on the terminal's own colours.
  const std::string solidBlue = "\x1b[97;44m", greyBlue = "\x1b[37;44m", startBlue = "\x1b[93;44m",
                    solidRed = "\x1b[97;41m", greyRed = "\x1b[37;41m", solid = "\x1b[97;49m",
                    reset = "\x1b[0m";
  EXPECT_EQ(PlanColourText(plan),
            solidBlue + "+-----" + solidRed + "-------" + solid + "-----+" + reset + "\n" +  //
                solidBlue + "|" + greyBlue + "     " + greyRed + "|      " + reset + "     " +
                solid + "|" + reset + "\n" +  //
                solidBlue + "|" + startBlue + ">" + greyBlue + "    " + greyRed + "|      " +
                reset + "     " + solid + "|" + reset + "\n" +  //
                solidBlue + "+-----" + solidRed + "-------" + solid + "-----+" + reset + "\n");
}

// Lines of four directions through one cell: the one that takes most of it
// (a solid wall counting twice) gives its glyph, two crossing alike a cross.
TEST(MapPlanTest, APlainCellShowsTheDirectionThatTakesMostOfIt) {
  const MapSegment across{0, 0, 1000, 0, true}, down{0, 0, 0, 1000, true},
      rising{0, 1000, 1000, 0, true}, falling{0, 0, 1000, 1000, true};
  auto between = [](MapSegment s) {
    s.solid = false;
    return s;
  };
  const std::vector<std::pair<std::vector<MapSegment>, std::string>> cases = {
      {{across, across, down}, "-\n"},
      {{down, down, across, rising}, "|\n"},
      {{across, down}, "+\n"},
      {{rising, falling}, "X\n"},
      {{falling}, "\\\n"},
      {{across, between(down)}, "-\n"},
      {{across, between(down), between(down)}, "+\n"},
  };
  for (const auto& [segments, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PlanText(DrawPlan(Segments(segments), 1, 1, PlanStyle::Ascii)), text);
  }
}

// The box the page grows into on a large terminal, and the smallest that
// still shows each room: the plan fills it along one side, each room's
// colour and the start in it.
TEST(MapPlanTest, BoxesLargeAndSmallShowEveryRoomAndTheStart) {
  struct BoxCase {
    int columns, rows;
    PlanStyle style;
    int usedColumns, usedRows;
  };
  const std::vector<BoxCase> cases = {
      {200, 60, PlanStyle::Ascii, 200, 34},
      {200, 60, PlanStyle::Braille, 200, 34},
      {10, 5, PlanStyle::Ascii, 10, 3},
      {10, 5, PlanStyle::Braille, 10, 2},
  };
  const MapReading reading = Read(ThreeRooms(-1024, 0, -2048));
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const MapPlan plan = DrawPlan(reading, c.columns, c.rows, c.style);
    EXPECT_EQ(plan.columns, c.columns);
    EXPECT_EQ(plan.rows, c.rows);
    EXPECT_EQ(plan.usedColumns, c.usedColumns);
    EXPECT_EQ(plan.usedRows, c.usedRows);
    const std::string floors = Floors(plan);
    for (char level : {'1', '2', '3'}) EXPECT_NE(floors.find(level), std::string::npos) << level;
    int starts = 0, solid = 0;
    for (const PlanCell& cell : plan.cells) {
      solid += cell.mark == PlanMark::Solid;
      if (cell.mark != PlanMark::Start) continue;
      ++starts;
      EXPECT_EQ(cell.floor, 2);  // in the left room
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GE(solid, 2 * (c.usedColumns + c.usedRows) - 6);  // the outline all round
  }
}

// A large map: rooms of 512 units in a grid of `across` by `down`, each
// sharing its walls with its neighbours; `floorOf(room)` its floor.
WrittenMap GridOfRooms(int across, int down, std::int32_t (*floorOf)(int room)) {
  WrittenMap map;
  constexpr int Size = 512;
  const int rooms = across * down;
  auto wall = [](int room, int k) { return static_cast<std::int16_t>(room * 4 + k); };
  for (int room = 0; room < rooms; ++room) {
    const int x = room % across * Size, y = room / across * Size;
    map.sectors.push_back({wall(room, 0), 4, false, -65536, floorOf(room), false});
    const int right = room % across + 1 < across ? room + 1 : -1;
    const int below = room + across < rooms ? room + across : -1;
    const int left = room % across > 0 ? room - 1 : -1;
    const int above = room >= across ? room - across : -1;
    // Walls top, right, bottom, left, each with the wall and the room across.
    auto side = [&](std::int32_t wx, std::int32_t wy, int k, int other, int otherK) {
      map.walls.push_back({wx, wy, wall(room, (k + 1) % 4),
                           other < 0 ? std::int16_t(-1) : wall(other, otherK),
                           static_cast<std::int16_t>(other)});
    };
    side(x, y, 0, above, 2);
    side(x + Size, y, 1, right, 3);
    side(x + Size, y + Size, 2, below, 0);
    side(x, y + Size, 3, left, 1);
  }
  map.sprites = {{100, 100, 0, 1}};
  return map;
}

// One round room of `walls` walls.
WrittenMap RoundRoom(int walls) {
  WrittenMap map;
  map.sectors.push_back({0, static_cast<std::int16_t>(walls), false, -65536, 0, false});
  for (int k = 0; k < walls; ++k) {
    const double turn = 2 * 3.14159265358979 * k / walls;
    map.walls.push_back({static_cast<std::int32_t>(std::lround(20000 * std::cos(turn))),
                         static_cast<std::int32_t>(std::lround(20000 * std::sin(turn))),
                         static_cast<std::int16_t>((k + 1) % walls)});
  }
  return map;
}

// Maps of 2,000 walls at the page's size: lines of many short walls keep
// their direction, with "+" only where two lines cross alike.
TEST(MapPlanTest, APlainPlanOfTwoThousandWallsFollowsItsLines) {
  struct DenseCase {
    const char* name;
    WrittenMap map;
    int crosses;  // at most
  };
  const std::vector<DenseCase> cases = {
      {"a round room", RoundRoom(2000), 0},
      // Each row of rooms a step above the one before: the steps are drawn
      // across, the walls between rooms of a row not at all.
      {"stairs", GridOfRooms(20, 25, [](int room) { return -256 * (room / 20); }), 4},
  };
  for (const DenseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MapReading reading = Read(c.map);
    ASSERT_EQ(reading.walls.size(), 2000u);
    const std::string text = PlanText(DrawPlan(reading, 48, 21, PlanStyle::Ascii));
    EXPECT_LE(std::count(text.begin(), text.end(), '+'), c.crosses) << text;
    EXPECT_EQ(text.find('X'), std::string::npos) << text;
  }
}

}  // namespace

}  // namespace gl
