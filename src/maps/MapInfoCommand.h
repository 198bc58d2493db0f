// The map facts and the plan on standard output, for scripts and the file
// managers' previewers: no terminal needed, no file written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maps/MapPlan.h"
#include "maps/MapSummary.h"

namespace gl {

// What standard output is, as the host tells it.
struct OutputSide {
  bool terminal = false;        // its size is the plan's box
  bool colours = false;         // a terminal that takes colour codes
  bool utf8 = false;            // and its fonts have braille: braille only then
  int columns = 80, rows = 24;  // the plan's box when no --size is given
};

struct MapCommandAnswer {
  int status = 0;
  std::string out;
  std::string err;
};

// --info or --preview first.
bool IsMapCommand(const std::vector<std::string_view>& arguments);

MapCommandAnswer AnswerMapCommand(const std::vector<std::string_view>& arguments,
                                  const OutputSide& side);

// One block of "Label: value" lines from the rows, each ended by a line
// feed; the file as it was named.
std::string InfoBlock(std::string_view file, const std::vector<FactRow>& rows);
// The same rows as one JSON object on one line, keyed by the rows' ids.
std::string InfoJson(std::string_view file, const std::vector<FactRow>& rows);

// The plan's used rows, with colour codes when `colours`.
std::string PreviewText(const MapPlan& plan, bool colours);

// "COLUMNSxROWS", each 1 to PlanSideLimit; false for anything else.
bool ParseBoxSize(std::string_view text, int& columns, int& rows);

// The box when no --size is given: the terminal's size when standard output
// is one, else fzf's preview window, else 80x24.
void DefaultBox(bool terminal, int terminalColumns, int terminalRows, const char* fzfColumns,
                const char* fzfLines, int& columns, int& rows);

// Standard output as the host has it now.
OutputSide QueryOutputSide();

}  // namespace gl
