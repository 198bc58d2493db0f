// The writing rules of the 80x25 screen, applied to the cell buffer alone:
// fit rule, pending column 81, wrap, scroll of rows 1-24 and the number forms.
#include "console/terminal/TextScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "console/Stop.h"

namespace gl {

namespace {

constexpr int WindowTop = 1;
constexpr int TabWidth = 8;
constexpr int LastZoneStart = 67;  // a zone needs 14 columns left from its start
constexpr int SignificantDigits = 7;
constexpr std::uint8_t Blank = ' ';

void PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  const std::size_t i = CellIndex(row, column);
  Screen.cells[i] = character;
  Screen.cells[i + 1] = attribute;
}

void BlankRows(int first, int last, std::uint8_t attribute) {
  for (int r = first; r <= last; ++r) {
    for (int c = 1; c <= ScreenColumns; ++c) PutCell(r, c, Blank, attribute);
  }
}

void ScrollWindow() {
  const std::size_t rowBytes = ScreenColumns * 2;
  for (std::size_t i = 0; i < (WindowBottom - 1) * rowBytes; ++i) {
    Screen.cells[i] = Screen.cells[i + rowBytes];
  }
  BlankRows(WindowBottom, WindowBottom, CurrentAttribute());
}

// Row 25 sits outside the window: a line end there scrolls the window and
// lands on row 24, leaving row 25 itself untouched.
void MakeLineEnd() {
  Screen.column = 1;
  if (Screen.row < WindowBottom) {
    ++Screen.row;
    return;
  }
  ScrollWindow();
  Screen.row = WindowBottom;
}

void PutGlyph(std::uint8_t character) {
  if (Screen.column == PendingColumn) MakeLineEnd();
  PutCell(Screen.row, Screen.column, character, CurrentAttribute());
  ++Screen.column;
}

void WriteBlanks(int count) {
  for (int i = 0; i < count; ++i) PutGlyph(Blank);
}

void PutCharacter(std::uint8_t character) {
  switch (character) {
    case 7:  // the beep has no cell to show
      return;
    case 9: {
      if (Screen.column == PendingColumn) MakeLineEnd();
      const int stop = ((Screen.column - 1) / TabWidth + 1) * TabWidth + 1;
      do {
        PutGlyph(Blank);
      } while (Screen.column < stop && Screen.column <= ScreenColumns);
      return;
    }
    case 10:
    case 13: MakeLineEnd(); return;
    case 11:
      Screen.row = WindowTop;
      Screen.column = 1;
      return;
    case 12:
      BlankRows(WindowTop, WindowBottom, CurrentAttribute());
      Screen.row = WindowTop;
      Screen.column = 1;
      return;
    case 28:
      if (Screen.column < ScreenColumns) ++Screen.column;
      return;
    case 29:
      if (Screen.column > 1) Screen.column = std::min(Screen.column - 1, ScreenColumns);
      return;
    case 30:
      if (Screen.row > WindowTop) --Screen.row;
      return;
    case 31:
      if (Screen.row < WindowBottom) ++Screen.row;
      return;
    default: PutGlyph(character);
  }
}

void WriteItem(std::string_view text) {
  const int n = static_cast<int>(text.size());
  const int k = Screen.column;
  if (n > 0 && k != 1 && n > PendingColumn - k) MakeLineEnd();
  for (char ch : text) PutCharacter(static_cast<std::uint8_t>(ch));
}

[[noreturn]] void StopIllegal(std::source_location at) {
  StopWithError("Illegal function call", at);
}

// The size of a value as D x 10^e, D holding at most seven digits with no
// trailing zero. A dropped first digit of 5 or more rounds up.
struct Digits {
  std::string d;
  int e = 0;
};

Digits SignificantDigitsOf(double size) {
  // Whole values of up to seven digits, all that the program shows, are
  // their own digits: nothing to round.
  if (size < 1e7 && size == std::floor(size)) {
    std::string d = std::to_string(static_cast<long>(size));
    int e = 0;
    while (d.size() > 1 && d.back() == '0') {
      d.pop_back();
      ++e;
    }
    return {d, e};
  }
  // 40 digits after the point show the exact decimal expansion far enough
  // that printf's own rounding never reaches the eighth digit.
  char text[64];
  std::snprintf(text, sizeof text, "%.40e", size);
  const std::string s = text;
  const std::size_t ePos = s.find('e');
  std::string all = s.substr(0, 1) + s.substr(2, ePos - 2);
  int exponent = std::stoi(s.substr(ePos + 1));

  std::string d = all.substr(0, SignificantDigits);
  if (all[SignificantDigits] >= '5') {
    int i = SignificantDigits - 1;
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      d = "1" + d.substr(0, SignificantDigits - 1);
      ++exponent;
    } else {
      ++d[static_cast<std::size_t>(i)];
    }
  }
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int m = static_cast<int>(d.size());
  return {d, exponent - (m - 1)};
}

std::string DigitText(float value) {
  double size = std::fabs(static_cast<double>(value));
  if (size == 0.0) return "0";
  if (!std::isfinite(size)) size = std::numeric_limits<float>::max();
  const Digits digits = SignificantDigitsOf(size);
  const std::string& d = digits.d;
  const int m = static_cast<int>(d.size());
  const int e = digits.e;

  if (e >= -7 && e <= 7 && m + e <= SignificantDigits) {
    if (e >= 0) return d + std::string(static_cast<std::size_t>(e), '0');
    const int whole = m + e;  // digits before the point
    if (whole > 0) {
      return d.substr(0, static_cast<std::size_t>(whole)) + "." +
             d.substr(static_cast<std::size_t>(whole));
    }
    return "." + std::string(static_cast<std::size_t>(-whole), '0') + d;
  }

  std::string text = d.substr(0, 1);
  if (m > 1) text += "." + d.substr(1);
  const int power = e + m - 1;
  const std::string magnitude = std::to_string(power < 0 ? -power : power);
  text += power < 0 ? "E-" : "E+";
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

// Blanks in light grey from the start, so that a present before the first
// clear shows an empty screen rather than black on black.
TextScreen BlankScreen() {
  TextScreen s;
  for (std::size_t i = 0; i < s.cells.size(); i += 2) {
    s.cells[i] = Blank;
    s.cells[i + 1] = 7;
  }
  return s;
}

}  // namespace

TextScreen Screen = BlankScreen();

void ResetTextScreen() {
  Screen.foreground = 7;
  Screen.background = 0;
  BlankRows(1, ScreenRows, CurrentAttribute());
  Screen.row = 1;
  Screen.column = 1;
}

std::uint8_t AttributeFor(int foreground, int background) {
  int attribute = (background % 8) * 16 + foreground % 16;
  if (foreground >= 16) attribute += 128;
  return static_cast<std::uint8_t>(attribute);
}

std::uint8_t CurrentAttribute() { return AttributeFor(Screen.foreground, Screen.background); }

void ClearScreen() {
  BlankRows(1, ScreenRows, CurrentAttribute());
  Screen.row = 1;
  Screen.column = 1;
}

void Locate(int row, std::source_location at) {
  if (row < 1 || row > ScreenRows) StopIllegal(at);
  Screen.row = row;
}

void Locate(int row, int column, std::source_location at) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) StopIllegal(at);
  Screen.row = row;
  Screen.column = column;
}

void SetColor(int foreground, int background, std::source_location at) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) StopIllegal(at);
  Screen.foreground = foreground;
  Screen.background = background;
}

void Write(std::string_view text) { WriteItem(text); }

void WriteLine(std::string_view text) {
  WriteItem(text);
  MakeLineEnd();
}

void WriteNumber(float value) { WriteItem(PrintFormat(value)); }

void NextZone() {
  const int zone = ((Screen.column - 1) / PrintZoneWidth + 1) * PrintZoneWidth + 1;
  if (zone > LastZoneStart) {
    MakeLineEnd();
    return;
  }
  WriteBlanks(zone - Screen.column);
}

void TabTo(int column) {
  const int target = (std::max(column, 1) - 1) % LineWidth + 1;
  if (Screen.column <= target) {
    WriteBlanks(target - Screen.column);
    return;
  }
  MakeLineEnd();
  WriteBlanks(target - 1);
}

void SetAttribute(int row, int column, int attribute, std::source_location at) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns || attribute < 0 ||
      attribute > 255) {
    StopIllegal(at);
  }
  Screen.cells[CellIndex(row, column) + 1] = static_cast<std::uint8_t>(attribute);
}

std::uint8_t CharacterAt(int row, int column) { return Screen.cells[CellIndex(row, column)]; }

std::uint8_t AttributeAt(int row, int column) { return Screen.cells[CellIndex(row, column) + 1]; }

std::string RowText(int row) {
  std::string text;
  text.reserve(ScreenColumns);
  for (int c = 1; c <= ScreenColumns; ++c) text.push_back(static_cast<char>(CharacterAt(row, c)));
  return text;
}

std::string PrintFormat(float value) { return (value < 0 ? "-" : " ") + DigitText(value) + " "; }

std::string DataForm(float value) { return (value < 0 ? "-" : "") + DigitText(value); }

}  // namespace gl
