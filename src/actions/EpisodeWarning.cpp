// The faults of an episode file named on the launch's screen under the line
// that names the file, then the one key wait of the pages.
#include "actions/EpisodeWarning.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "browser/PageColours.h"
#include "console/FileText.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/TextScreen.h"
#include "maps/EpisodeFiles.h"

namespace gl {

namespace {

// A launch's screen has room for this many; the rest are counted.
constexpr std::size_t FaultsShown = 8;

// Names from the file reach the cells by the rule for texts from files.
void WriteFileText(std::string_view text) {
  std::string bytes;
  for (char32_t c : FileTextCharacters(text)) bytes.push_back(CellFor(c).byte);
  Write(bytes.substr(0, ScreenColumns - 3));
}

}  // namespace

void WarnOfEpisodeFaults(const std::string& hostName, const std::string& shownName) {
  const std::vector<std::string> faults = CheckEpisodeFile(hostName, shownName);
  if (faults.empty()) return;
  SetColor(MapDamageColours);
  for (std::size_t k = 0; k < faults.size() && k < FaultsShown; ++k) {
    Write("  ");
    WriteFileText(faults[k]);
    WriteLine();
  }
  if (faults.size() > FaultsShown) {
    WriteLine("  and " + std::to_string(faults.size() - FaultsShown) + " more");
  }
  SetColor(PlainColours);
  Write("  The game may stop on this. Press any key to start it . . .");
  WaitKey();
  WriteLine();
  WriteLine();
}

}  // namespace gl
