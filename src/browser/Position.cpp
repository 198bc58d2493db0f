// The cursor's column, row and page carried across runs and restarts in
// "position.zok": three bare numbers and a comment block nobody reads back.
#include "browser/Position.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Version.h"
#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "console/NumberText.h"
#include "console/drive/FileChannels.h"
#include "console/drive/HostFiles.h"
#include "host/UserFolders.h"

namespace gl {

namespace {

constexpr int PositionChannel = 1;
constexpr std::string_view PositionFile = "position.zok";
constexpr std::size_t DashRun = 60;
// From here on a single-precision real cannot step by 1, so no key could
// move a value this large.
constexpr float Unsteppable = 16777216;  // 2^24

// A cell between cells would be shown on one and acted on at another: the
// value goes to the whole number nearest to it, halves to the even one, as
// the cursor bar places such a value.
float Whole(float value) { return std::nearbyint(value) + 0.0f; }  // + 0: no "-0"

// The data form keeps 7 digits, which would round a value read from 10^7 up
// to 2^24 on the way back; every whole value below 2^24 goes out whole.
std::string ExactText(float value) {
  if (value != std::nearbyint(value) || std::fabs(value) >= Unsteppable) return DataForm(value);
  return std::to_string(static_cast<long>(value));
}

// The cursor as loaded: whole values, or the first cell for values no key
// could step.
void TakeLoaded(float column, float row, float page) {
  column = Whole(column);
  row = Whole(row);
  page = Whole(page);
  for (float value : {column, row, page}) {
    if (std::fabs(value) >= Unsteppable) return;
  }
  // Other out-of-range values are kept: the passes wrap them, and a page past
  // the last one shows empty cells until the user pages.
  // The file holds the place in the listing's own order.
  ViewPlace(column, row, page);
  State.cursorColumn = column;
  State.cursorRow = row;
  State.page = page;
}

// The lines of the position file, each to be ended by CR LF.
std::vector<std::string> PositionLines() {
  const std::string dashes(DashRun, '-');
  // In another order the map under the cursor is saved where the listing
  // has it: the next run starts in the listing's order, on the same map.
  float column = State.cursorColumn;
  float row = State.cursorRow;
  float page = State.page;
  ListingPlace(column, row, page);
  return {ExactText(column),
          ExactText(row),
          ExactText(page),
          "",
          dashes,
          "  GRAVELANTERN v" + std::string(VersionText) + " browser position",
          dashes,
          "  Do NOT modify this file, it is parsed by the map browser!"};
}

// A folder the player may not write keeps its position in the state
// folder, in a file of its own named by the folder's path, which its last
// line holds.
constexpr std::string_view FolderLine = "  Folder: ";
constexpr std::size_t KeptReach = 4096;  // more than any position file written

std::string KeptPositionName(const std::string& folder) {
  // FNV-1a: one length of name for every folder.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char Hex[] = "0123456789abcdef";
  std::string name = "position-";
  for (int shift = 60; shift >= 0; shift -= 4) name += Hex[(hash >> shift) & 15];
  return name + ".zok";
}

std::string InStateFolder(const std::string& stateFolder, const std::string& name) {
#ifdef _WIN32
  return stateFolder + "\\" + name;
#else
  return stateFolder + "/" + name;
#endif
}

// A damaged file, or another folder's under the same name, is set aside
// under a new name, never removed.
void SetAside(const std::string& path) {
  for (int n = 1; n < 100; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    if (HostEntryExists(aside)) continue;
    ReplaceHostEntry(path, aside);
    return;
  }
}

bool ReadKeptPosition(const std::string& path, const std::string& folder);

void LoadKeptPosition() {
  const std::string stateFolder = StateFolderPath();
  const std::string folder = HostCurrentDirectory();
  if (stateFolder.empty() || folder.empty()) return;
  const std::string path = InStateFolder(stateFolder, KeptPositionName(folder));
  if (HostEntryExists(path) && !ReadKeptPosition(path, folder)) SetAside(path);
}

// Whether the file holds this folder's position, which it then loads.
bool ReadKeptPosition(const std::string& path, const std::string& folder) {
  const HostFile file = OpenHostFile(path, HostAccess::Read);
  if (file == NoHostFile) return false;
  std::string text(KeptReach, '\0');
  std::uintmax_t length = 0;
  const std::ptrdiff_t n = IsRegularHostFile(file, length) && length <= KeptReach
                               ? ReadHostFileAt(file, text.data(), text.size(), 0)
                               : -1;
  CloseHostFile(file);
  if (n < 0) return false;
  text.resize(static_cast<std::size_t>(n));
  if (text.find("\r\n" + std::string(FolderLine) + folder + "\r\n") == std::string::npos) {
    return false;
  }
  std::size_t next = 0;
  float values[3] = {};
  for (float& value : values) {
    const auto field = NextNumberField(text, next, true);
    const auto number = field ? ReadNumberField(*field) : std::nullopt;
    if (!number) return false;
    value = *number;
  }
  TakeLoaded(values[0], values[1], values[2]);
  return true;
}

// Written beside and then put in place, never through a link; a position
// that cannot be kept there is only lost, for the browsing goes on.
void SaveKeptPosition() {
  const std::string stateFolder = MakeStateFolder();
  const std::string folder = HostCurrentDirectory();
  if (stateFolder.empty() || folder.empty()) return;
  const std::string name = KeptPositionName(folder);
  std::string text;
  for (const std::string& line : PositionLines()) text += line + "\r\n";
  text += std::string(FolderLine) + folder + "\r\n";
  std::string temporary;
  HostFile file = NoHostFile;
  for (int attempt = 0; attempt < 100 && file == NoHostFile; ++attempt) {
    temporary = InStateFolder(stateFolder, "." + name + "." + std::to_string(attempt));
    file = CreateNewHostFile(temporary);
    if (file == NoHostFile && errno != EEXIST) return;
  }
  if (file == NoHostFile) return;
  const bool written = WriteHostFile(file, text);
  if (!CloseHostFile(file) || !written ||
      !ReplaceHostEntry(temporary, InStateFolder(stateFolder, name))) {
    RemoveHostFile(temporary);
  }
}

}  // namespace

void LoadPosition() {
  // A first run in a directory, or a file that is unreadable, cut short or
  // edited into text, starts on the first cell of the first page.
  State.cursorColumn = 0;
  State.cursorRow = 0;
  State.page = 0;
  if (Maps.readOnly) {
    LoadKeptPosition();
    return;
  }
  if (!TryOpenFile(PositionChannel, PositionFile, FileMode::Input)) return;
  float column = 0;
  float row = 0;
  float page = 0;
  const bool complete = TryReadNumber(PositionChannel, column) &&
                        TryReadNumber(PositionChannel, row) && TryReadNumber(PositionChannel, page);
  CloseFile(PositionChannel);
  if (complete) TakeLoaded(column, row, page);
}

void SavePosition() {
  if (Maps.readOnly) {
    SaveKeptPosition();
    return;
  }
  OpenFile(PositionChannel, PositionFile, FileMode::Output);
  for (const std::string& line : PositionLines()) WriteLine(PositionChannel, line);
  CloseFile(PositionChannel);
}

}  // namespace gl
