// Map units scaled once onto a grid of dots (braille) or cells (plain); the
// rooms filled a row of cells at a time from the crossings of their walls
// with the row's centre line, then each wall stepped dot by dot.
#include "maps/MapPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/terminal/Renderer.h"

namespace gl {

namespace {

constexpr char32_t BrailleBlank = 0x2800;
// Dot (x, y) of a braille cell, x 0 to 1 and y 0 to 3, as its bit.
constexpr unsigned char BrailleBits[4][2] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
// tan(67.5 degrees): steeper than this a plain line is "|", flatter than
// its inverse "-", and "/" or "\" between.
constexpr double Steep = 2.414;

// The ways a plain line runs through a cell, and their glyphs.
enum Direction { Across, Down, Rising, Falling, Directions };
constexpr char32_t DirectionGlyphs[Directions] = {U'-', U'|', U'/', U'\\'};
// Facing towards growing x, growing y (down the plan), falling x, falling y.
constexpr char32_t PlainStart[4] = {U'>', U'v', U'<', U'^'};
constexpr char32_t BrailleStart[4] = {U'\u25BA', U'\u25BC', U'\u25C4', U'\u25B2'};
constexpr std::uint8_t BrailleStandIn = 0xDB;  // a full block

constexpr std::uint8_t SolidForeground = 15, BetweenForeground = 7, StartForeground = 14;
constexpr std::uint8_t OutsideAttribute = 0x07;

Direction DirectionOf(const MapSegment& s) {
  const double dx = std::fabs(double(s.x2) - s.x1), dy = std::fabs(double(s.y2) - s.y1);
  if (dy * Steep <= dx) return Across;  // a wall of no length too
  if (dx * Steep < dy) return Down;
  // y grows downward: a line to the right and down leans as "\".
  return (s.x2 > s.x1) == (s.y2 > s.y1) ? Falling : Rising;
}

// Where map units land: dots of a square side (braille, 2x4 a cell), or
// cells counted as one wide and two tall (plain, one dot a cell).
struct Scale {
  double minX = 0, minY = 0;
  double perUnit = 1;  // dots across a map unit
  double dotHeight = 1;
  int dotsX = 1, dotsY = 1;
  long lastX = 0, lastY = 0;

  // The nearest dot, kept in the box (a rounding of one's own: the
  // library's goes through a call for every point).
  static long Nearest(double dot, long last) {
    return static_cast<long>(std::floor(std::clamp(dot, 0.0, double(last)) + 0.5));
  }
  long DotX(double x) const { return Nearest((x - minX) * perUnit, lastX); }
  long DotY(double y) const { return Nearest((y - minY) * perUnit / dotHeight, lastY); }
  // The column and the row (fractions) at a map unit, a cell's centre at
  // its whole number.
  double ColumnAt(double x) const { return ((x - minX) * perUnit - (dotsX - 1) / 2.0) / dotsX; }
  double RowAt(double y) const {
    return ((y - minY) * perUnit / dotHeight - (dotsY - 1) / 2.0) / dotsY;
  }
};

struct Grid {
  MapPlan& plan;
  bool braille;
  int dotsX, dotsY;
  int shiftX, shiftY;               // dots a cell as powers of two: no division a dot
  std::vector<unsigned char> bits;  // braille: the dots of each cell
  std::vector<std::array<std::uint16_t, Directions>> ways;  // plain: each direction's weight

  void Use(int column, int row) {
    plan.usedColumns = std::max(plan.usedColumns, column + 1);
    plan.usedRows = std::max(plan.usedRows, row + 1);
  }

  void Plot(long x, long y, PlanMark mark, Direction direction) {
    const int column = static_cast<int>(x >> shiftX), row = static_cast<int>(y >> shiftY);
    if (x < 0 || y < 0 || column >= plan.columns || row >= plan.rows) return;
    const std::size_t at = std::size_t(row) * plan.columns + column;
    PlanCell& cell = plan.cells[at];
    Use(column, row);
    cell.mark = std::max(cell.mark, mark);
    if (braille) {
      bits[at] |= BrailleBits[y & (dotsY - 1)][x & (dotsX - 1)];
    } else {
      std::uint16_t& weight = ways[at][direction];
      weight =
          static_cast<std::uint16_t>(std::min(weight + (mark == PlanMark::Solid ? 2 : 1), 0xFFFF));
    }
  }

  // Every dot from one end to the other, ends included (Bresenham).
  void Line(long x0, long y0, long x1, long y1, PlanMark mark, Direction direction) {
    const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
    const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long error = dx + dy;
    for (;;) {
      Plot(x0, y0, mark, direction);
      if (x0 == x1 && y0 == y1) return;
      const long twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
};

// The glyph of a plain cell from the weights of the lines through it.
char32_t PlainGlyph(const std::array<std::uint16_t, Directions>& ways) {
  int most = Across;
  for (int d = Down; d < Directions; ++d) {
    if (ways[d] > ways[most]) most = d;
  }
  if (ways[most] == 0) return U' ';
  if (ways[Across] == ways[Down] && (most == Across || most == Down)) return U'+';
  if (ways[Rising] == ways[Falling] && (most == Rising || most == Falling)) return U'X';
  return DirectionGlyphs[most];
}

// The floor level of each room: 0 for a sky, else 1 (lowest) to
// PlanFloorLevels by the rank of its height among the map's heights.
std::vector<unsigned char> FloorLevels(const std::vector<MapSector>& sectors) {
  std::vector<std::int32_t> heights;
  heights.reserve(sectors.size());
  for (const MapSector& s : sectors) {
    if (!s.skyFloor) heights.push_back(s.floorZ);
  }
  // z grows downward: the largest floorZ is the lowest floor.
  std::sort(heights.begin(), heights.end(), std::greater<>());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  // At most 32767 rooms, so every product below fits.
  const auto n = static_cast<std::ptrdiff_t>(heights.size());
  std::vector<unsigned char> levels(sectors.size(), 0);
  for (std::size_t i = 0; i < sectors.size(); ++i) {
    if (sectors[i].skyFloor) continue;
    const std::ptrdiff_t rank =
        std::lower_bound(heights.begin(), heights.end(), sectors[i].floorZ, std::greater<>()) -
        heights.begin();
    const std::ptrdiff_t level = n <= PlanFloorLevels
                                     ? (n == 1 ? 0 : rank * (PlanFloorLevels - 1) / (n - 1))
                                     : rank * PlanFloorLevels / n;
    levels[i] = static_cast<unsigned char>(level + 1);
  }
  return levels;
}

// The walls of a room that the file has: its run cut to the walls read.
struct Run {
  std::size_t first = 0, end = 0;
};

// Each room's run. In a sound map the runs share the walls out; a damaged
// one may give every room all of them, so once the runs together reach the
// wall count the rooms after are left without, which keeps the work of
// filling to a few times the walls.
std::vector<Run> RoomRuns(const MapReading& reading) {
  const std::size_t walls = reading.walls.size();
  std::vector<Run> runs(reading.sectors.size());
  std::size_t taken = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const MapSector& s = reading.sectors[i];
    if (s.firstWall < 0 || std::size_t(s.firstWall) >= walls || s.wallCount <= 0) continue;
    const Run run{std::size_t(s.firstWall),
                  std::min(walls, std::size_t(s.firstWall) + s.wallCount)};
    taken += run.end - run.first;
    if (taken > walls) break;
    runs[i] = run;
  }
  return runs;
}

// Each room's cells: those whose centre lies inside it (its walls crossed
// an odd number of times to their left), and those it covers in part that
// no room's centre claims, so the walls at its edge stand on its colour. A
// room within another's hole takes its cells, a later room those of an
// overlapping earlier one. Each row is looked at along its centre line and
// a quarter of a cell above and below it.
void FillRooms(MapPlan& plan, const MapReading& reading, const std::vector<Run>& runs,
               const Scale& scale) {
  const std::vector<unsigned char> levels = FloorLevels(reading.sectors);
  const std::vector<MapWall>& walls = reading.walls;
  std::vector<unsigned char> centred(plan.cells.size(), 0);
  // A room's walls that are not level, in cells (fractions): from row
  // `top` at column `x` to row `bottom`, `slope` columns a row.
  struct Edge {
    double top, bottom, x, slope;
  };
  std::vector<Edge> edges;
  std::vector<double> crossings;
  // Doubles cut to a range before they become cells.
  auto cell = [](double at, int low, int high) {
    return static_cast<int>(std::clamp(at, double(low), double(high)));
  };
  for (std::size_t i = 0; i < reading.sectors.size(); ++i) {
    const Run run = runs[i];
    if (levels[i] == 0 || run.first == run.end) continue;
    edges.clear();
    double top = scale.RowAt(walls[run.first].y), bottom = top;
    for (std::size_t k = run.first; k < run.end; ++k) {
      const MapWall& a = walls[k];
      if (a.point2 < 0 || std::size_t(a.point2) >= walls.size()) continue;
      const MapWall& b = walls[std::size_t(a.point2)];
      const double ay = scale.RowAt(a.y), by = scale.RowAt(b.y);
      top = std::min(top, ay), bottom = std::max(bottom, ay);
      if (ay == by) continue;  // a level wall crosses no row's line
      const double ax = scale.ColumnAt(a.x), bx = scale.ColumnAt(b.x);
      edges.push_back({ay, by, ax, (bx - ax) / (by - ay)});
    }
    const int firstRow = cell(std::ceil(top - 0.25), 0, plan.rows);
    const int lastRow = cell(std::floor(bottom + 0.25), -1, plan.rows - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
      PlanCell* cells = &plan.cells[std::size_t(row) * plan.columns];
      unsigned char* claimed = &centred[std::size_t(row) * plan.columns];
      for (const double shift : {0.0, -0.25, 0.25}) {
        const double y = row + shift;
        crossings.clear();
        for (const Edge& e : edges) {
          if ((e.top <= y) != (e.bottom <= y)) crossings.push_back(e.x + (y - e.top) * e.slope);
        }
        std::sort(crossings.begin(), crossings.end());
        const bool centre = shift == 0.0;
        for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) {
          const double left = crossings[c], right = crossings[c + 1];
          // The centre line: the cells whose centre is within the span; the
          // others: every cell the span reaches into.
          const double from = centre ? std::ceil(left) : std::floor(left - 0.5) + 1;
          const double to = centre ? std::floor(right) : std::ceil(right + 0.5) - 1;
          const int first = cell(from, 0, plan.columns);
          const int last = cell(to, -1, plan.columns - 1);
          if (first > last) continue;
          for (int column = first; column <= last; ++column) {
            if (!centre && claimed[column]) continue;
            cells[column].floor = levels[i];
            claimed[column] = claimed[column] || centre;
          }
          plan.usedColumns = std::max(plan.usedColumns, last + 1);
          plan.usedRows = std::max(plan.usedRows, row + 1);
        }
      }
    }
  }
}

// The room each wall belongs to, -1 for none.
std::vector<int> WallRooms(const MapReading& reading, const std::vector<Run>& runs) {
  std::vector<int> rooms(reading.walls.size(), -1);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (std::size_t k = runs[i].first; k < runs[i].end; ++k) rooms[k] = static_cast<int>(i);
  }
  return rooms;
}

// A wall between two rooms shows only where a floor or a ceiling steps
// across it; one whose rooms are not known shows.
bool Shows(const MapSegment& s, const MapReading& reading, const std::vector<int>& rooms) {
  if (s.solid) return true;
  if (s.wall < 0 || std::size_t(s.wall) >= rooms.size()) return true;
  const int own = rooms[std::size_t(s.wall)];
  const int other = reading.walls[std::size_t(s.wall)].nextSector;
  if (own < 0 || other < 0 || std::size_t(other) >= reading.sectors.size()) return true;
  const MapSector& a = reading.sectors[std::size_t(own)];
  const MapSector& b = reading.sectors[std::size_t(other)];
  return a.floorZ != b.floorZ || a.ceilingZ != b.ceilingZ;
}

// The quarter the start faces: 2048 units a turn from growing x, towards
// growing y.
int Facing(std::int16_t angle) { return (((angle & 2047) + 256) / 512) % 4; }

}  // namespace

MapPlan DrawPlan(const MapReading& reading, int columns, int rows, PlanStyle style) {
  MapPlan plan;
  if (columns < 1 || rows < 1 || (reading.segments.empty() && !reading.hasStart)) return plan;
  columns = std::min(columns, PlanSideLimit);
  rows = std::min(rows, PlanSideLimit);
  plan.columns = columns;
  plan.rows = rows;
  plan.cells.resize(std::size_t(columns) * rows);
  const bool braille = style == PlanStyle::Braille;
  const int dotsX = braille ? 2 : 1, dotsY = braille ? 4 : 1;
  Grid grid{plan, braille, dotsX, dotsY, dotsX / 2, dotsY / 2, {}, {}};
  if (braille) {
    grid.bits.resize(plan.cells.size());
  } else {
    grid.ways.resize(plan.cells.size());
  }

  double minX = reading.startX, maxX = minX, minY = reading.startY, maxY = minY;
  bool first = !reading.hasStart;
  auto take = [&](double x, double y) {
    if (first) minX = maxX = x, minY = maxY = y, first = false;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  for (const MapSegment& s : reading.segments) take(s.x1, s.y1), take(s.x2, s.y2);

  // A braille dot is square; a plain cell counts as two widths tall.
  Scale scale;
  scale.minX = minX, scale.minY = minY;
  scale.dotHeight = braille ? 1 : 2;
  scale.dotsX = grid.dotsX, scale.dotsY = grid.dotsY;
  scale.lastX = long(columns) * grid.dotsX - 1, scale.lastY = long(rows) * grid.dotsY - 1;
  scale.perUnit =
      std::min(static_cast<double>(scale.lastX) / std::max(maxX - minX, 1.0),
               static_cast<double>(scale.lastY) * scale.dotHeight / std::max(maxY - minY, 1.0));

  const std::vector<Run> runs = RoomRuns(reading);
  FillRooms(plan, reading, runs, scale);
  const std::vector<int> rooms = WallRooms(reading, runs);
  for (const MapSegment& s : reading.segments) {
    if (!Shows(s, reading, rooms)) continue;
    grid.Line(scale.DotX(s.x1), scale.DotY(s.y1), scale.DotX(s.x2), scale.DotY(s.y2),
              s.solid ? PlanMark::Solid : PlanMark::Between, DirectionOf(s));
  }
  for (std::size_t i = 0; i < plan.cells.size(); ++i) {
    if (braille) {
      if (grid.bits[i]) plan.cells[i].glyph = BrailleBlank + grid.bits[i];
    } else {
      plan.cells[i].glyph = PlainGlyph(grid.ways[i]);
    }
  }
  if (reading.hasStart) {
    const long x = scale.DotX(reading.startX), y = scale.DotY(reading.startY);
    const int column = static_cast<int>(x / grid.dotsX), row = static_cast<int>(y / grid.dotsY);
    PlanCell& cell = plan.cells[std::size_t(row) * columns + column];
    cell.mark = PlanMark::Start;
    cell.glyph = (braille ? BrailleStart : PlainStart)[Facing(reading.startAngle)];
    grid.Use(column, row);
  }
  return plan;
}

std::uint8_t PlanAttribute(const PlanCell& cell) {
  if (!PlanCellShows(cell)) return OutsideAttribute;
  const std::uint8_t background = cell.floor == 0 ? 0 : PlanFloorColours[cell.floor - 1u];
  std::uint8_t foreground = BetweenForeground;
  if (cell.mark == PlanMark::Solid) foreground = SolidForeground;
  if (cell.mark == PlanMark::Start) foreground = StartForeground;
  return static_cast<std::uint8_t>(foreground | background << 4);
}

std::uint8_t PlanCodePageByte(char32_t glyph) {
  if (glyph < 0x80) return static_cast<std::uint8_t>(glyph);
  for (int i = 0; i < 4; ++i) {
    if (glyph == BrailleStart[i]) return static_cast<std::uint8_t>(PlainStart[i]);
  }
  return BrailleStandIn;
}

void AppendGlyph(std::string& out, char32_t c) {
  char bytes[MaxGlyphBytes];
  out.append(bytes, EncodeUtf8(c, bytes));
}

std::string PlanText(const MapPlan& plan) {
  std::string text;
  for (int row = 0; row < plan.usedRows; ++row) {
    const PlanCell* cells = &plan.cells[std::size_t(row) * plan.columns];
    int end = plan.usedColumns;
    while (end > 0 && cells[end - 1].glyph == U' ') --end;
    for (int column = 0; column < end; ++column) AppendGlyph(text, cells[column].glyph);
    text.push_back('\n');
  }
  return text;
}

std::string PlanColourText(const MapPlan& plan) {
  constexpr std::string_view Reset = "\x1b[0m";
  // DOS colour n as the terminal's standard colour.
  constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::string text;
  for (int row = 0; row < plan.usedRows; ++row) {
    const PlanCell* cells = &plan.cells[std::size_t(row) * plan.columns];
    int end = plan.usedColumns;
    while (end > 0 && !PlanCellShows(cells[end - 1])) --end;
    int pen = -1;  // the terminal's own colours
    for (int column = 0; column < end; ++column) {
      const PlanCell& cell = cells[column];
      const int attribute = PlanCellShows(cell) ? PlanAttribute(cell) : -1;
      if (attribute != pen && attribute < 0) {
        text += Reset;
      } else if (attribute != pen) {
        // Black behind a wall outside the rooms is the terminal's own
        // background, so a light one is not striped.
        const int fg = attribute & 0x0F, bg = attribute >> 4;
        text += "\x1b[" + std::to_string((fg >= 8 ? 90 : 30) + Ansi[fg % 8]) + ";" +
                std::to_string(bg == 0 ? 49 : 40 + Ansi[bg]) + "m";
      }
      pen = attribute;
      AppendGlyph(text, cell.glyph);
    }
    if (pen >= 0) text += Reset;
    text.push_back('\n');
  }
  return text;
}

}  // namespace gl
