/*
 * Builds the padded texts and cell buffers that tests compare with, reads the screen back as text,
 * and turns the exception that ends the program into a status. Stopped queues its input first,
 * lets EndStatus catch the exception, and then reads the screen with ScreenText. The cell helpers
 * share one layout, a character byte followed by its attribute byte.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "FakeTerminal.h"
#include "browser/BrowserState.h"
#include "console/Stop.h"
#include "console/terminal/TextScreen.h"

namespace gl {

std::string MapName(int i) {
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
std::string PaddedTo(std::string text, std::size_t width) {
  // A text that is too long is reported but not stopped here: resize then cuts it, so the result
  // has the asked width either way.
  EXPECT_LE(text.size(), width) << text;
  text.resize(width, ' ');
  return text;
}
}  // namespace

std::string Entry(const std::string& name) {
  return PaddedTo(name, static_cast<std::size_t>(EntryLength));
}

std::string Padded(const std::string& text) {
  return PaddedTo(text, static_cast<std::size_t>(ScreenColumns));
}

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
  // The key has to be queued before the call, which waits for it before ending.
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
