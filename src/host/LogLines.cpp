// Lines of a program's output cut for the screen, from the end backwards.
#include "host/LogLines.h"

#include "console/terminal/TextScreen.h"

namespace gl {

// A fall-back video driver of SDL draws with terminal sequences: they go
// whole, not as stray letters.
std::string PlainLine(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size() && out.size() < LineWidth; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0x1b && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && (line[i] < 0x40 || line[i] > 0x7e)) ++i;
    } else if (c == 0x1b && i + 1 < line.size() && line[i + 1] == ']') {
      while (i < line.size() && line[i] != '\a') ++i;
    } else if (c >= 0x80) {
      out += '?';
    } else if (c >= 32 && c != 127) {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::vector<std::string> LastLines(std::string_view log, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t end = log.size();
  while (end > 0 && lines.size() < count) {
    const std::size_t start = log.rfind('\n', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    std::string line = PlainLine(log.substr(from, end - from));
    if (line.find_first_not_of(' ') != std::string::npos) lines.insert(lines.begin(), line);
    end = start == std::string_view::npos ? 0 : start;
  }
  return lines;
}

}  // namespace gl
