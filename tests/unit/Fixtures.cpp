/*
 * Supplies expected values for tests and turns program behaviour into plain values they can
 * compare. The padded names and cell buffers are built by value, so tests share nothing through
 * them. The screen readers go through RowText and see whatever the last call left there. Stopped
 * joins both sides: it queues input, runs a call through EndStatus and returns the resulting
 * screen.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "FakeTerminal.h"
#include "browser/BrowserState.h"
#include "console/AsciiText.h"
#include "console/Stop.h"
#include "console/terminal/TextScreen.h"

namespace gl {

std::string MapName(int i) {
  // Zero padding keeps name order equal to number order up to 9999; MAP10000.MAP would sort before
  // MAP2000.MAP.
  char name[16];
  std::snprintf(name, sizeof name, "MAP%04d.MAP", i);
  return name;
}

std::vector<std::string> MapNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(MapName(i));
  return names;
}

namespace {
// A text that is too long fails the expectation and is then cut to the width, so callers still get
// the full-size field.
std::string PaddedTo(std::string text, std::size_t width) {
  EXPECT_LE(text.size(), width) << text;
  text.resize(width, ' ');
  return text;
}
}  // namespace

std::string Entry(const std::string& name) { return PaddedTo(name, 16); }

std::vector<std::string> CutListing(const std::string& file) {
  // A DOS program writes the name in upper case.
  std::ifstream in(file, std::ios::binary);
  if (!in) in.open(UpperCase(file), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t lineFeed = bytes.find('\n');
  std::vector<std::string> fields;
  if (lineFeed == std::string::npos) return fields;
  // Signed, so that a file shorter than 117 bytes makes the bound below negative or zero and
  // yields no fields instead of wrapping.
  const long length = static_cast<long>(bytes.size());
  // With 149 bytes the bound is 33, so k runs over 0, 1 and 2: three fields.
  for (long k = 0; 16 * k + 1 <= length - 116; ++k) {
    std::string field(16, '\0');
    for (std::size_t b = 0; b < 16; ++b) {
      const std::size_t at = lineFeed + 1 + 16 * static_cast<std::size_t>(k) + b;
      if (at < bytes.size()) field[b] = bytes[at];
    }
    if (field.substr(0, 12).find('~') == std::string::npos) fields.push_back(field);
  }
  return fields;
}

std::string Padded(const std::string& text) {
  return PaddedTo(text, static_cast<std::size_t>(ScreenColumns));
}

// Catches ProgramEnded alone; any other exception passes on to the caller.
int EndStatus(const std::function<void()>& call) {
  try {
    call();
  } catch (const ProgramEnded& end) {
    return end.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

std::string Stopped(const std::function<void()>& call) {
  fake::QueueIdle(1);
  fake::QueueBytes("x");
  EXPECT_EQ(EndStatus(call), FailureStatus);
  return ScreenText();
}

std::string ScreenText() {
  std::string rows;
  for (int r = 1; r <= ScreenRows; ++r) rows += RowText(r) + "\n";
  return rows;
}

bool ScreenShows(const std::string& text) {
  for (int r = 1; r <= ScreenRows; ++r) {
    if (RowText(r).find(text) != std::string::npos) return true;
  }
  return false;
}

CellBuffer BlankCells(std::uint8_t attribute) {
  CellBuffer cells{};
  for (std::size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  return cells;
}

void PutCell(CellBuffer& cells, int row, int column, std::uint8_t character,
             std::uint8_t attribute) {
  const std::size_t i = CellIndex(row, column);
  cells[i] = character;
  cells[i + 1] = attribute;
}

}  // namespace gl
