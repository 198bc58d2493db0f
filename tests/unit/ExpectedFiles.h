// File contents that the action tests expect on disk, spelled out once:
// CR LF after every line, nothing after the last one.
#pragma once

#include <initializer_list>
#include <string>

namespace gl {

inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline std::string PositionFileBytes(int column, int row, int page) {
  const std::string dashes(60, '-');
  return CrLfLines({std::to_string(column), std::to_string(row), std::to_string(page), "", dashes,
                    "  GRAVELANTERN v1.0 browser position", dashes,
                    "  Do NOT modify this file, it is parsed by the map browser!"});
}

}  // namespace gl
