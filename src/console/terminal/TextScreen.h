// The 80x25 colour text screen: one cell buffer in the B800 layout (character
// byte, attribute byte), a writing position and the current colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace gl {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int LineWidth = 80;
constexpr int PrintZoneWidth = 14;
constexpr int WindowBottom = 24;  // rows 1 to 24 scroll, row 25 never does
constexpr int PendingColumn = 81;

using CellBuffer = std::array<std::uint8_t, ScreenRows * ScreenColumns * 2>;
// A glyph that code page 437 lacks (a braille cell of the map plan), shown in
// place of a cell's character byte; 0 in a cell shows its byte. Every write
// into a cell clears its glyph, so only the drawing that set it keeps it.
using GlyphBuffer = std::array<char32_t, ScreenRows * ScreenColumns>;

// Where a cell's character byte lies in a CellBuffer; its attribute byte
// follows it. Rows and columns count from 1.
constexpr std::size_t CellIndex(int row, int column) {
  return static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1) * 2;
}

struct TextScreen {
  CellBuffer cells{};  // filled with blanks in attribute 7 by ResetTextScreen
  GlyphBuffer glyphs{};
  int row = 1;         // 1..25
  int column = 1;      // 1..81, 81 being the pending column
  int foreground = 7;  // 0..31
  int background = 0;  // 0..15
};

extern TextScreen Screen;

// Back to the state at program start: blanks in 7 on 0, position 1,1.
void ResetTextScreen();

std::uint8_t CurrentAttribute();
std::uint8_t AttributeFor(int foreground, int background);

void ClearScreen();
void Locate(int row, std::source_location at = std::source_location::current());
void Locate(int row, int column, std::source_location at = std::source_location::current());
void SetColor(int foreground, int background,
              std::source_location at = std::source_location::current());
void Write(std::string_view text);
void WriteLine(std::string_view text = {});
void WriteNumber(float value);
void NextZone();
void TabTo(int column);
void SetAttribute(int row, int column, int attribute,
                  std::source_location at = std::source_location::current());

// The glyph shown in place of the character byte that a write just put into
// the cell; the byte stays for where the glyph cannot show (the print-back).
void SetGlyph(int row, int column, char32_t glyph,
              std::source_location at = std::source_location::current());
char32_t GlyphAt(int row, int column);  // 0: the character byte shows

// The character and attribute of one cell, for drawing code and tests.
std::uint8_t CharacterAt(int row, int column);
std::uint8_t AttributeAt(int row, int column);
std::string RowText(int row);  // the 80 characters of a row

}  // namespace gl
