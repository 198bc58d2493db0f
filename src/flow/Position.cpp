// The cursor's column, row and page carried across runs and restarts in
// "position.zok": three bare numbers and a comment block nobody reads back.
#include "flow/Position.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "console/FileChannels.h"
#include "flow/BrowserState.h"

namespace {

constexpr int PositionChannel = 1;
constexpr std::string_view PositionFile = "position.zok";
constexpr std::size_t DashRun = 60;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal: sign, digits with an optional point, optional exponent.
// The empty field of an empty line counts as 0, as the channel reads it.
bool ParseDecimal(std::string_view field, float& value) {
  if (field.empty()) {
    value = 0;
    return true;
  }
  std::size_t p = 0;
  if (field[p] == '+' || field[p] == '-') ++p;
  std::size_t digits = 0;
  while (p < field.size() && IsDigit(field[p])) ++p, ++digits;
  if (p < field.size() && field[p] == '.') {
    ++p;
    while (p < field.size() && IsDigit(field[p])) ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < field.size() && (field[p] == 'e' || field[p] == 'E')) {
    ++p;
    if (p < field.size() && (field[p] == '+' || field[p] == '-')) ++p;
    std::size_t exponentDigits = 0;
    while (p < field.size() && IsDigit(field[p])) ++p, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (p != field.size()) return false;
  const std::string text(field);
  value = std::strtof(text.c_str(), nullptr);
  return std::isfinite(value);
}

// Walks the bytes with the field rules of a channel's number read, so that a
// short file or text where a number belongs is found before the channel
// would stop the program over it.
bool HoldsThreeNumbers(const std::string& bytes) {
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < bytes.size() && bytes[p] == ' ') ++p;
  };
  const auto consumeLineEnd = [&] {
    ++p;
    if (p < bytes.size() && bytes[p] == '\n') ++p;
  };
  for (int n = 0; n < 3; ++n) {
    skipBlanks();
    if (p >= bytes.size()) return false;
    const std::size_t start = p;
    while (p < bytes.size() && bytes[p] != ' ' && bytes[p] != ',' && bytes[p] != '\r') ++p;
    float value = 0;
    if (!ParseDecimal(std::string_view(bytes).substr(start, p - start), value)) return false;
    if (p >= bytes.size()) continue;
    if (bytes[p] == ',') {
      ++p;
    } else if (bytes[p] == '\r') {
      consumeLineEnd();
    } else {
      skipBlanks();
      if (p < bytes.size() && bytes[p] == ',') {
        ++p;
      } else if (p < bytes.size() && bytes[p] == '\r') {
        consumeLineEnd();
      }
    }
  }
  return true;
}

bool ReadHostBytes(std::string& bytes) {
  std::string dosName;
  if (!ApplyDosNameRule(PositionFile, dosName)) return false;
  std::ifstream in(HostNameFor(dosName), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

void LoadPosition() {
  // A first run in a directory, or a file that is unreadable, cut short or
  // edited into text, starts on the first cell of the first page.
  State.cursorColumn = 0;
  State.cursorRow = 0;
  State.page = 0;
  if (!TryOpenFile(PositionChannel, PositionFile, FileMode::Input)) return;
  std::string bytes;
  if (!ReadHostBytes(bytes) || !HoldsThreeNumbers(bytes)) {
    CloseFile(PositionChannel);
    return;
  }
  const float column = ReadNumber(PositionChannel);
  const float row = ReadNumber(PositionChannel);
  const float page = ReadNumber(PositionChannel);
  CloseFile(PositionChannel);
  if (!std::isfinite(column) || !std::isfinite(row) || !std::isfinite(page)) return;
  // Out-of-range values are kept: the passes wrap them, and a page past the
  // last one shows empty cells until the user pages.
  State.cursorColumn = column;
  State.cursorRow = row;
  State.page = page;
}

void SavePosition() {
  const std::string dashes(DashRun, '-');
  OpenFile(PositionChannel, PositionFile, FileMode::Output);
  WriteDataLine(PositionChannel, State.cursorColumn);
  WriteDataLine(PositionChannel, State.cursorRow);
  WriteDataLine(PositionChannel, State.page);
  WriteLine(PositionChannel);
  WriteLine(PositionChannel, dashes);
  WriteLine(PositionChannel, "  GRAVELANTERN v" + versionText + " browser position");
  WriteLine(PositionChannel, dashes);
  WriteLine(PositionChannel, "  Do NOT modify this file, it is parsed by the map browser!");
  CloseFile(PositionChannel);
}
