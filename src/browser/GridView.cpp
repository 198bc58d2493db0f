// The grid's view of the listing: the map table rebuilt in the order shown
// from a copy of the listing, which is kept only while the view is not the
// default, so that a start in the listing's order costs nothing more.
#include "browser/GridView.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <unordered_set>
#include <vector>

#include "browser/BrowserState.h"
#include "browser/PageLayout.h"
#include "browser/PageView.h"
#include "console/drive/HostFiles.h"
#include "console/terminal/Terminal.h"
#include "host/UserFolders.h"
#include "host/WaitAfterMessage.h"

namespace gl {

GridView View;
PlayHistory History;

namespace {

bool historyLoaded = false;

// The table as the start-up listed it, while `arranged`; Maps then holds the
// shown maps, entry k + 1 being listed entry shown[k] + 1.
bool arranged = false;
MapTable listed;
std::vector<std::uint32_t> shown;
// What the orders look at, made when first needed for this listing.
std::vector<OrderFacts> facts;
std::vector<std::string> nameKeys;

const MapTable& Listing() { return arranged ? listed : Maps; }

int ListedCount() { return static_cast<int>(Listing().mapCount); }

// The listing's names, made when first asked for: a map read anew is looked
// up here for every record of its CRC, which a folder of copies has many of.
std::unordered_set<std::string_view> listedNames;
const std::string* listedNamesOf = nullptr;  // the entries the set was made from
std::size_t listedNamesCount = 0;

bool InListing(std::string_view name) {
  const MapTable& table = Listing();
  if (listedNamesOf != table.entries.data() || listedNamesCount != table.entries.size()) {
    listedNames.clear();
    listedNames.reserve(table.entries.size());
    for (std::size_t i = 1; i < table.entries.size(); ++i) listedNames.insert(table.entries[i]);
    listedNamesOf = table.entries.data();
    listedNamesCount = table.entries.size();
  }
  return listedNames.contains(name);
}

const MapPresent Present = [](std::string_view name) { return InListing(name); };

void ForgetFacts() {
  facts.clear();
  nameKeys.clear();
  listedNames.clear();
  listedNamesOf = nullptr;
}

template <typename T>
T At(const std::vector<T>& values, std::size_t i) {
  return i < values.size() ? values[i] : T{};
}

void GatherFacts() {
  const int count = ListedCount();
  if (static_cast<int>(facts.size()) != count) {
    ForgetFacts();
    facts.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < facts.size(); ++i) {
      facts[i].name = listed.entries[i + 1];
      facts[i].size = At(listed.sizes, i + 1);
      facts[i].modified = At(listed.written, i + 1);
    }
  }
  // The history changes between two arrangements; looked up every time.
  for (OrderFacts& f : facts) {
    const PlayRecord* r = FindPlayRecord(History, f.name);
    f.played = r != nullptr && IsPlayed(*r);
    f.lastPlayed = r != nullptr ? r->lastPlayed : 0;
  }
}

// Maps rebuilt from the listing in the view's order.
void Arrange() {
  GatherFacts();
  if (View.order == MapOrder::Name && nameKeys.size() != facts.size()) {
    nameKeys.clear();
    nameKeys.reserve(facts.size());
    for (const OrderFacts& f : facts) nameKeys.push_back(NameOrderKey(f.name));
  }
  shown = ArrangeMaps(facts, View.order, View.unplayedOnly, nameKeys);
  Maps.entries.assign(1, std::string());
  Maps.dosNames.assign(1, std::string());
  Maps.sizes.assign(1, 0);
  Maps.written.assign(1, 0);
  for (const std::uint32_t p : shown) {
    Maps.entries.push_back(listed.entries[p + 1]);
    Maps.dosNames.push_back(At(listed.dosNames, p + 1));
    Maps.sizes.push_back(At(listed.sizes, p + 1));
    Maps.written.push_back(At(listed.written, p + 1));
  }
  Maps.mapCount = static_cast<float>(shown.size());
  Maps.notShown = listed.notShown;
}

// The 0-based place in the grid of a cursor place, -1 for an empty cell.
int GridPlace(float column, float row, float page, float count) {
  const float index = IndexAt(page, row, column);
  if (!(index >= 1 && index <= count) || std::floor(index) != index) return -1;
  return static_cast<int>(index) - 1;
}

void PlaceAt(int place, float& column, float& row, float& page) {
  const int onPage = place % EntriesPerPage;
  const int pages = place / EntriesPerPage;
  const int rows = onPage / GridColumns;
  page = static_cast<float>(pages);
  row = static_cast<float>(rows);
  column = static_cast<float>(place % GridColumns);
}

}  // namespace

void ResetGridView() {
  View = GridView{};
  History = PlayHistory{};
  historyLoaded = false;
  arranged = false;
  listed = MapTable{};
  shown.clear();
  ForgetFacts();
}

std::string LoadPlayHistory() {
  if (historyLoaded) return {};
  historyLoaded = true;
  const std::string folder = HostCurrentDirectory();
  std::string message;
  History = LoadHistory(StateFolderPath(), folder, message);
  return message;
}

void ArrangeTable() {
  arranged = false;
  listed = MapTable{};
  shown.clear();
  ForgetFacts();
  if (View == GridView{}) return;
  listed = std::move(Maps);
  arranged = true;
  Arrange();
}

const MapTable& ListedMaps() { return Listing(); }

void ChangeView(GridView view) {
  // The map under the cursor, by its place in the listing.
  int place = GridPlace(State.cursorColumn, State.cursorRow, State.page, Maps.mapCount);
  if (place >= 0 && arranged) place = static_cast<int>(shown[static_cast<std::size_t>(place)]);
  if (place < 0) place = ListedCount();  // an empty cell: after the last map
  if (!arranged) {
    listed = Maps;
    arranged = true;
    ForgetFacts();
  }
  View = view;
  if (View == GridView{}) {
    Maps = std::move(listed);
    listed = MapTable{};
    arranged = false;
    shown.clear();
    ForgetFacts();
    place = std::min(place, std::max(ListedCount() - 1, 0));
  } else {
    Arrange();
    place = std::max(ShownPlaceOf(shown, static_cast<std::uint32_t>(place)), 0);
  }
  PlaceAt(place, State.cursorColumn, State.cursorRow, State.page);
}

void ListingPlace(float& column, float& row, float& page) {
  if (!arranged) return;
  const int place = GridPlace(column, row, page, Maps.mapCount);
  if (place < 0) return;
  PlaceAt(static_cast<int>(shown[static_cast<std::size_t>(place)]), column, row, page);
}

void ViewPlace(float& column, float& row, float& page) {
  if (!arranged) return;
  const int place = GridPlace(column, row, page, listed.mapCount);
  if (place < 0) return;
  PlaceAt(std::max(ShownPlaceOf(shown, static_cast<std::uint32_t>(place)), 0), column, row, page);
}

char PlayMark(const std::string& entry, bool plain) {
  const PlayRecord* r = FindPlayRecord(History, entry);
  if (r == nullptr || !IsPlayed(*r)) return ' ';
  if (r->finished) return plain ? PlainFinishedMark : FinishedMark;
  return plain ? PlainPlayedMark : PlayedMark;
}

bool NotePlay(const std::string& entry, PlayWay way) {
  LoadPlayHistory();
  const std::string& name = entry;
  RecordPlay(History, name, ReadMapCrc(name), way, static_cast<std::int64_t>(std::time(nullptr)),
             Present);
  return SaveHistory(MakeStateFolder(), History);
}

LaunchStart NoteLaunchStart() { return {PausesShown(), TerminalClockMs()}; }

void NoteLaunchEnd(const LaunchStart& start, const std::string& entry, PlayWay way) {
  if (PausesShown() != start.pauses || TerminalClockMs() - start.ms < LeastPlayMs) return;
  NotePlay(entry, way);
}

std::string ToggleFinishedMark(const std::string& entry) {
  LoadPlayHistory();
  const std::string& name = entry;
  const bool finished = ToggleFinished(History, name, ReadMapCrc(name), Present);
  if (History.leaveFile) return "  Marked for this run only: the play history file is left alone";
  if (!SaveHistory(MakeStateFolder(), History)) {
    return "  The play history could not be written: " + std::string(std::strerror(errno));
  }
  return finished ? "  " + name + " marked finished" : "  " + name + " no longer marked finished";
}

std::optional<PlayRecord> PlaysOf(const std::string& entry) {
  const PlayRecord* r = FindPlayRecord(History, entry);
  return r != nullptr ? std::optional<PlayRecord>(*r) : std::nullopt;
}

void NoteMapRead(const std::string& entry, std::optional<std::uint32_t> crc) {
  LoadPlayHistory();
  if (RecogniseMap(History, entry, crc, Present)) {
    SaveHistory(MakeStateFolder(), History);
  }
}

}  // namespace gl
