// Cells to terminal bytes: cursor moves only where a run of changed cells
// breaks, the shortest way; colour codes only where the attribute changes,
// and only for what changes; glyphs in UTF-8 or in the locale's character set.
#include "console/terminal/Renderer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

#include "console/CodePage437.h"

namespace gl {

namespace {

// DOS orders the colour bits blue, green, red; ANSI orders them red, green, blue.
constexpr std::array<int, 8> AnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Attribute byte layout: bits 0 to 3 are the foreground, bits 4 to 6 the background, and this top
// bit the blink, so a background has only eight colours.
constexpr std::uint8_t BlinkBit = 0x80;

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Writes the higher digits first by recursion, so 97 puts out 9 and then 7. It allocates nothing,
// which FormatColours needs for the print-back in a signal handler. `v` must not be negative.
void AppendNumber(char* out, std::size_t& n, int v) {
  if (v >= 10) AppendNumber(out, n, v / 10);
  out[n++] = static_cast<char>('0' + v % 10);
}

// The bytes sit inline and carry no terminator; `length` says how many of them count.
struct GlyphBytes {
  std::array<char, MaxGlyphBytes> bytes{};
  std::uint8_t length = 0;
};
using GlyphTable = std::array<GlyphBytes, 256>;

constexpr GlyphBytes Utf8Of(char32_t code) {
  GlyphBytes g;
  g.length = static_cast<std::uint8_t>(EncodeUtf8(code, g.bytes.data()));
  return g;
}

constexpr GlyphTable Utf8Glyphs() {
  GlyphTable table{};
  for (std::size_t code = 0; code < table.size(); ++code) table[code] = Utf8Of(CodePage437[code]);
  return table;
}

// Plain data, so that the print-back in a signal handler may read it.
GlyphTable glyphs = Utf8Glyphs();
// Whether a cell's wide glyph is drawn in place of its code page character; RenderArea reads it
// for every cell it sends.
bool beyondCodePage = true;

void AppendColours(std::string& out, int from, std::uint8_t attribute) {
  char codes[MaxColourBytes];
  out.append(codes, FormatColours(from, attribute, codes));
}

// A count of 1 is left out because terminals take it as the default. Callers pass 1 or more: a
// zero distance gets no sequence at all.
std::string Sequence(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

// Parameters equal to the default 1 are dropped where the syntax lets them: row 1, column 1 gives
// ESC[H, row 5, column 1 gives ESC[5H, but row 1, column 7 still needs ESC[1;7H.
std::string AbsoluteMove(int row, int column) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) AppendNumber(s, row);
  if (column != 1) {
    s += ';';
    AppendNumber(s, column);
  }
  s += 'H';
  return s;
}

// Autowrap is off and nothing scrolls: a line feed is only ever sent from
// rows 1 to 24, with a carriage return before it.
void AppendMove(std::string& out, const Pen& pen, int row, int column) {
  std::string best = AbsoluteMove(row, column);
  // Row 0 means the cursor's place is unknown, so no relative move can be trusted and the absolute
  // one goes out.
  if (pen.row == 0) {
    out += best;
    return;
  }
  // Only a strictly shorter candidate wins, so on a tie the earlier one stays, the absolute move
  // first of all.
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  // Each candidate pairs the same vertical part with another way to reach the column. From row 5,
  // column 10 to row 5, column 12, ESC[2C takes 4 bytes against 7 for ESC[5;12H. To row 6, column
  // 1, the two bytes of CR LF beat the four of ESC[6H.
  const int down = row - pen.row;
  std::string vertical;
  if (down > 0) vertical = Sequence(down, 'B');
  if (down < 0) vertical = Sequence(-down, 'A');
  const int right = column - pen.column;
  if (right == 0) consider(vertical);
  if (right > 0) consider(vertical + Sequence(right, 'C'));
  if (right < 0) consider(vertical + Sequence(-right, 'D'));
  consider(vertical + Sequence(column, 'G'));
  if (column == 1) consider(vertical + "\r");
  if (column > 1) consider(vertical + "\r" + Sequence(column - 1, 'C'));
  if (down == 1 && column == 1) consider("\r\n");
  out += best;
}

}  // namespace

// With the terminal's attribute unknown a reset comes first, so that
// nothing another program left set (bold, reverse) survives into the cells.
std::size_t FormatColours(int from, std::uint8_t attribute, char* out) {
  // From an unknown state, attribute 0x1E gives ESC[0;93;44m; going on from there to 0x1F gives
  // just ESC[97m. `from` must differ from `attribute`: with equal values no code is added, and the
  // bare ESC[m that remains is a full reset to a terminal.
  const int fg = attribute & 0x0F;
  const int bg = (attribute >> 4) & 0x07;
  const bool blink = (attribute & BlinkBit) != 0;
  const bool known = from != UnknownAttribute;
  const int ansiFg = AnsiColour[fg % 8];
  std::size_t n = 0;
  out[n++] = '\x1b';
  out[n++] = '[';
  bool first = true;
  auto code = [&](int v) {
    if (!first) out[n++] = ';';
    AppendNumber(out, n, v);
    first = false;
  };
  if (!known) code(0);
  if (!known || (from & 0x0F) != fg) code(fg >= 8 ? 90 + ansiFg : 30 + ansiFg);
  if (!known || ((from >> 4) & 0x07) != bg) code(40 + AnsiColour[bg]);
  // After an unknown state the leading reset has already ended any blink, so code 25 is needed
  // only when the known old attribute blinked.
  const bool blinked = known && (from & BlinkBit) != 0;
  if (blink && !blinked) code(5);
  if (!blink && blinked) code(25);
  out[n++] = 'm';
  return n;
}

// Copies without a terminator, so `out` needs room for MaxGlyphBytes and the caller advances by
// the length returned.
std::size_t EncodeGlyph(std::uint8_t code, char* out) {
  const GlyphBytes& glyph = glyphs[code];
  std::memcpy(out, glyph.bytes.data(), glyph.length);
  return glyph.length;
}

// Gives the text from `row`, `column` up to but not including `toRow`, `toColumn`, without
// colours, and moves `row` and `column` on so that the next call continues there. A target on an
// earlier row starts over at that row's first column; one further left on the same row gives
// nothing and leaves the position alone.
std::string RenderLines(const CellBuffer& cells, int& row, int& column, int toRow, int toColumn) {
  toRow = std::clamp(toRow, 1, ScreenRows);
  toColumn = std::clamp(toColumn, 1, PendingColumn);
  if (toRow < row) {
    row = toRow;
    column = 1;
  }
  std::string out;
  auto text = [&](int r, int from, int to) {
    char glyph[MaxGlyphBytes];
    for (int c = from; c <= to; ++c) {
      const auto code = cells[static_cast<std::size_t>((r - 1) * ScreenColumns + c - 1) * 2];
      out.append(glyph, EncodeGlyph(code == 0 ? ' ' : code, glyph));
    }
  };
  for (; row < toRow; ++row, column = 1) {
    // Trailing spaces are trimmed, but not past `column`, since what stands before it was given
    // out earlier. If only spaces remain, `last` ends below `column`, no text is added and the
    // line end still goes out.
    int last = ScreenColumns;
    while (last >= column &&
           cells[static_cast<std::size_t>((row - 1) * ScreenColumns + last - 1) * 2] == ' ') {
      --last;
    }
    text(row, column, last);
    out += "\r\n";
  }
  // The target row gets no line end, so later text can follow on the same line.
  if (toColumn > column) {
    text(row, column, toColumn - 1);
    column = toColumn;
  }
  return out;
}

// `encode` turns one Unicode character into the character set's bytes; an empty or overlong result
// becomes a question mark. Wide glyphs are switched off too, because RenderArea would send them as
// UTF-8.
void UseCharacterSet(const std::function<std::string(char32_t)>& encode) {
  beyondCodePage = false;
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const char32_t unicode = CodePage437[code];
    // The test is on the Unicode value, not the code: codes 1 to 31 and 127 stand for symbols here
    // and so go through `encode`, while real ASCII keeps its single byte.
    if (unicode < 0x80) {
      glyphs[code] = Utf8Of(unicode);
      continue;
    }
    const std::string bytes = encode(unicode);
    glyphs[code] = bytes.empty() || bytes.size() > MaxGlyphBytes ? Utf8Of(U'?') : GlyphBytes{};
    // Length 0 marks a usable result still to be copied; the question mark has length 1 and is
    // left as it is.
    if (glyphs[code].length == 0) {
      std::copy(bytes.begin(), bytes.end(), glyphs[code].bytes.begin());
      glyphs[code].length = static_cast<std::uint8_t>(bytes.size());
    }
  }
}

void UseUtf8() {
  glyphs = Utf8Glyphs();
  beyondCodePage = true;
}

// UseUtf8 and UseCharacterSet both set this flag, so a call here counts only after them. Cells
// already on the screen keep their look until they change or a full render comes, since the flag
// is not part of the comparison.
void ShowBeyondCodePage(bool shown) { beyondCodePage = shown; }

bool BeyondCodePageShows() { return beyondCodePage; }

namespace {

// A block of cells `width` wide at the terminal's column `left`, row by row
// from row 1: the character and attribute bytes and the glyphs, as shown and
// as now.
struct Area {
  const std::uint8_t* shown;
  const std::uint8_t* now;
  const char32_t* shownGlyphs;
  const char32_t* nowGlyphs;
  int width;
  int left;
  int rows = ScreenRows;
};

void RenderArea(std::string& out, const Area& a, bool full, Pen& pen) {
  const auto width = static_cast<std::size_t>(a.width);
  for (int row = 1; row <= a.rows; ++row) {
    // An idle browser presents unchanged rows after every wait.
    const std::size_t rowStart = static_cast<std::size_t>(row - 1) * width;  // in cells
    if (!full && std::memcmp(a.shown + rowStart * 2, a.now + rowStart * 2, width * 2) == 0 &&
        std::memcmp(a.shownGlyphs + rowStart, a.nowGlyphs + rowStart, width * sizeof(char32_t)) ==
            0) {
      continue;
    }
    for (int x = 1; x <= a.width; ++x) {
      const std::size_t cell = rowStart + static_cast<std::size_t>(x - 1);
      const std::size_t i = cell * 2;
      if (!full && a.shown[i] == a.now[i] && a.shown[i + 1] == a.now[i + 1] &&
          a.shownGlyphs[cell] == a.nowGlyphs[cell]) {
        continue;
      }
      const int column = a.left + x - 1;
      if (row != pen.row || column != pen.column) AppendMove(out, pen, row, column);
      if (a.now[i + 1] != pen.attribute) {
        AppendColours(out, pen.attribute, a.now[i + 1]);
        pen.attribute = a.now[i + 1];
      }
      const char32_t wide = a.nowGlyphs[cell];
      const GlyphBytes glyph = wide != 0 && beyondCodePage ? Utf8Of(wide) : glyphs[a.now[i]];
      out.append(glyph.bytes.data(), glyph.length);
      pen.row = row;
      // Without autowrap the cursor stays on the last column after writing there.
      pen.column = column < pen.lastColumn ? column + 1 : column;
    }
  }
}

}  // namespace

std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now,
                          const GlyphBuffer& shownGlyphs, const GlyphBuffer& nowGlyphs, bool full,
                          Pen& pen) {
  std::string out;
  // A full render trusts nothing about the terminal: the first cell gets an absolute move and
  // colours that begin with a reset. Only `lastColumn` is carried over.
  if (full) pen = Pen{0, 0, UnknownAttribute, pen.lastColumn};
  RenderArea(out,
             {shown.data(), now.data(), shownGlyphs.data(), nowGlyphs.data(), ScreenColumns, 1},
             full, pen);
  return out;
}

std::string RenderSideChanges(const SideArea& shown, const SideArea& now, bool full, Pen& pen,
                              int terminalRows) {
  std::string out;
  // Rows the area took or gave up since it was shown are sent whole.
  RenderArea(out,
             {shown.cells.data(), now.cells.data(), shown.glyphs.data(), now.glyphs.data(),
              SideColumns, SideFirstColumn, std::min(now.rows, terminalRows)},
             full || shown.rows != now.rows, pen);
  return out;
}

std::string RenderWideChanges(const WideArea& shown, const WideArea& now, bool full, Pen& pen) {
  std::string out;
  // An area of another size shares no cells with the one shown.
  const bool same = shown.columns == now.columns && shown.rows == now.rows;
  if (full || !same) pen = Pen{0, 0, UnknownAttribute, pen.lastColumn};
  RenderArea(
      out,
      {same ? shown.cells.data() : now.cells.data(), now.cells.data(),
       same ? shown.glyphs.data() : now.glyphs.data(), now.glyphs.data(), now.columns, 1, now.rows},
      full || !same, pen);
  return out;
}

std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full, Pen& pen) {
  // Zero glyphs on both sides compare equal and mean no wide glyph, so the cell bytes alone decide
  // what is sent.
  static const GlyphBuffer none{};
  return RenderChanges(shown, now, none, none, full, pen);
}

// The pen lives for this call only, so nothing about the cursor or colours carries over to the
// next.
std::string RenderChanges(const CellBuffer& shown, const CellBuffer& now, bool full) {
  Pen pen;
  return RenderChanges(shown, now, full, pen);
}

}  // namespace gl
