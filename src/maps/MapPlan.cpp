// Map units scaled once onto a grid of dots (braille) or cells (plain), then
// each wall stepped dot by dot; nothing is allocated but the cells.
#include "maps/MapPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace gl {

namespace {

constexpr char32_t BrailleBlank = 0x2800;
constexpr char32_t StartGlyph = U'@';
// Dot (x, y) of a braille cell, x 0 to 1 and y 0 to 3, as its bit.
constexpr unsigned char BrailleBits[4][2] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
// tan(67.5 degrees): steeper than this a plain line is "|", flatter than
// its inverse "-", and "/" or "\" between.
constexpr double Steep = 2.414;

struct Grid {
  MapPlan& plan;
  PlanStyle style;
  int dotsX, dotsY;  // per cell
  std::vector<unsigned char> bits;

  void Plot(long x, long y, PlanMark mark, char32_t plain) {
    const int column = static_cast<int>(x / dotsX), row = static_cast<int>(y / dotsY);
    if (x < 0 || y < 0 || column >= plan.columns || row >= plan.rows) return;
    const std::size_t at = std::size_t(row) * plan.columns + column;
    PlanCell& cell = plan.cells[at];
    plan.usedColumns = std::max(plan.usedColumns, column + 1);
    plan.usedRows = std::max(plan.usedRows, row + 1);
    cell.mark = std::max(cell.mark, mark);
    if (style == PlanStyle::Braille) {
      bits[at] |= BrailleBits[y % dotsY][x % dotsX];
    } else if (cell.glyph == U' ' || cell.glyph == plain) {
      cell.glyph = plain;
    } else {
      cell.glyph = U'+';  // two lines of different slopes meet
    }
  }

  // Every dot from one end to the other, ends included (Bresenham).
  void Line(long x0, long y0, long x1, long y1, PlanMark mark, char32_t plain) {
    const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
    const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    long error = dx + dy;
    for (;;) {
      Plot(x0, y0, mark, plain);
      if (x0 == x1 && y0 == y1) return;
      const long twice = 2 * error;
      if (twice >= dy) error += dy, x0 += sx;
      if (twice <= dx) error += dx, y0 += sy;
    }
  }
};

char32_t PlainGlyph(const MapSegment& s) {
  const double dx = std::fabs(double(s.x2) - s.x1), dy = std::fabs(double(s.y2) - s.y1);
  if (dy * Steep <= dx) return U'-';  // a wall of no length too
  if (dx * Steep < dy) return U'|';
  // y grows downward: a line to the right and down leans as "\".
  return (s.x2 > s.x1) == (s.y2 > s.y1) ? U'\\' : U'/';
}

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
  Grid grid{plan, style, braille ? 2 : 1, braille ? 4 : 1, {}};
  if (braille) grid.bits.resize(plan.cells.size());

  double minX = reading.startX, maxX = minX, minY = reading.startY, maxY = minY;
  bool first = !reading.hasStart;
  auto take = [&](double x, double y) {
    if (first) minX = maxX = x, minY = maxY = y, first = false;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  for (const MapSegment& s : reading.segments) take(s.x1, s.y1), take(s.x2, s.y2);

  // A braille dot is square; a plain cell counts as two widths tall.
  const double dotWidth = 1, dotHeight = braille ? 1 : 2;
  const long lastX = long(columns) * grid.dotsX - 1, lastY = long(rows) * grid.dotsY - 1;
  const double scale =
      std::min(static_cast<double>(lastX) * dotWidth / std::max(maxX - minX, 1.0),
               static_cast<double>(lastY) * dotHeight / std::max(maxY - minY, 1.0));
  auto dotX = [&](double x) {
    return std::clamp(std::lround((x - minX) * scale / dotWidth), 0L, lastX);
  };
  auto dotY = [&](double y) {
    return std::clamp(std::lround((y - minY) * scale / dotHeight), 0L, lastY);
  };

  // The solid outline last, so its plain glyphs are not turned into "+" by
  // the inner edges they touch.
  for (const bool solid : {false, true}) {
    for (const MapSegment& s : reading.segments) {
      if (s.solid != solid) continue;
      grid.Line(dotX(s.x1), dotY(s.y1), dotX(s.x2), dotY(s.y2),
                solid ? PlanMark::Solid : PlanMark::Between, PlainGlyph(s));
    }
  }
  if (braille) {
    for (std::size_t i = 0; i < plan.cells.size(); ++i) {
      if (grid.bits[i]) plan.cells[i].glyph = BrailleBlank + grid.bits[i];
    }
  }
  if (reading.hasStart) {
    const long x = dotX(reading.startX), y = dotY(reading.startY);
    grid.Plot(x, y, PlanMark::Start, StartGlyph);
    plan.cells[std::size_t(y / grid.dotsY) * columns + x / grid.dotsX].glyph = StartGlyph;
  }
  return plan;
}

void AppendGlyph(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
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

}  // namespace gl
