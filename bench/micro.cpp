// Micro-benchmarks of the paths that decide start-up, key answer and idle
// cost: the listing, its cut, a full redraw, an idle pass and one flush.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchTerminal.h"
#include "MapWriter.h"
#include "browser/BrowserState.h"
#include "browser/FindLine.h"
#include "browser/MapOrder.h"
#include "browser/MapPanel.h"
#include "browser/PageView.h"
#include "console/drive/DosNames.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/Renderer.h"
#include "console/terminal/TextScreen.h"
#include "flow/Pass.h"
#include "flow/StartUp.h"
#include "host/BuiltIns.h"
#include "maps/MapPlan.h"
#include "maps/MapReader.h"
#include "maps/PlayHistory.h"

using namespace gl;

namespace {

namespace fs = std::filesystem;

// A directory of MAP0001.MAP ... (8.3 names, 100,000 bytes each, as the
// table's file sets) made once per count, the working directory while a
// benchmark runs.
void EnterMapDirectory(int count) {
  static std::map<int, fs::path> made;
  auto found = made.find(count);
  if (found == made.end()) {
    std::string pattern = (fs::temp_directory_path() / "gravelantern-micro-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = pattern;
    const int digits = count > 9999 ? 5 : 4;
    for (int i = 1; i <= count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "MAP%0*d.MAP", digits, i);
      std::ofstream(dir / name, std::ios::binary).close();
      fs::resize_file(dir / name, 100000);
    }
    found = made.emplace(count, dir).first;
    std::atexit([] {
      std::error_code ignored;
      for (const auto& [n, d] : made) fs::remove_all(d, ignored);
    });
  }
  fs::current_path(found->second);
}

// The listing file as the start-up leaves it, and the table listed from
// the folder.
void PrepareBrowser(int count) {
  EnterMapDirectory(count);
  std::ofstream("test.zok", std::ios::binary) << WideListing("*.map");
  Maps = MapTable{};
  State = BrowserState{};
  EnterMaps(ListMapFiles());
  ResetTextScreen();
}

void BM_WideListing(benchmark::State& state) {
  EnterMapDirectory(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(WideListing("*.map"));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WideListing)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The start-up's table: every map file of the folder, listed and entered.
void BM_ListMaps(benchmark::State& state) {
  PrepareBrowser(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    Maps = MapTable{};  // a fresh start's empty table, not one to overwrite
    state.ResumeTiming();
    EnterMaps(ListMapFiles());
  }
  if (Maps.mapCount != static_cast<float>(std::min<long>(state.range(0), MapTableLast)))
    state.SkipWithError("the listing did not yield every map");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListMaps)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Every file the program opens is first looked up case-insensitively; the
// status line does so in every pass for the selected map.
void BM_HostNameFor(benchmark::State& state) {
  EnterMapDirectory(static_cast<int>(state.range(0)));
  const char* first = state.range(0) > 9999 ? "MAP00001.MAP" : "MAP0001.MAP";
  for (auto _ : state) benchmark::DoNotOptimize(HostNameFor(first));
}
BENCHMARK(BM_HostNameFor)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// What the status line does to learn the selected map's size.
void BM_OpenSelectedMap(benchmark::State& state) {
  EnterMapDirectory(2000);
  for (auto _ : state) {
    const int channel = FreeChannel();
    OpenFile(channel, "MAP0001.MAP", FileMode::Input);
    benchmark::DoNotOptimize(FileLength(channel));
    CloseFile(channel);
  }
}
BENCHMARK(BM_OpenSelectedMap)->Unit(benchmark::kMicrosecond);

void BM_RedrawPage(benchmark::State& state) {
  PrepareBrowser(2000);
  for (auto _ : state) {
    RedrawPage();
    benchmark::DoNotOptimize(Screen.cells.data());
  }
}
BENCHMARK(BM_RedrawPage)->Unit(benchmark::kMicrosecond);

// One pass of the browser with no key waiting: the idle browser makes one
// after every wait (about one a second), so this times most of its work.
void BM_RunPassWithoutKey(benchmark::State& state) {
  PrepareBrowser(2000);
  RedrawPage();
  for (auto _ : state) {
    if (RunPass() != PassEnd::Next) {
      state.SkipWithError("a pass without a key left the pass");
      break;
    }
  }
}
BENCHMARK(BM_RunPassWithoutKey)->Unit(benchmark::kMicrosecond);

// The frame after one Down between two map cells: the cell left gets its
// colour back and the new one the bar.
void BM_FlushAfterCursorMove(benchmark::State& state) {
  PrepareBrowser(2000);
  RedrawPage();
  RunPass();
  const CellBuffer before = Screen.cells;
  State.cursorRow = 1;
  RunPass();
  const CellBuffer after = Screen.cells;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = RenderChanges(before, after, false);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FlushAfterCursorMove);

// An idle present: nothing changed, nothing to send, but every cell compared.
void BM_FlushUnchanged(benchmark::State& state) {
  PrepareBrowser(2000);
  RedrawPage();
  RunPass();
  const CellBuffer now = Screen.cells;
  for (auto _ : state) {
    std::string out = RenderChanges(now, now, false);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FlushUnchanged);

// The find line's matching over `count` names MAP00001.MAP ... in grid order,
// for a text that no name starts with and only the last one holds: every
// name is tested both ways, the most a typed character can cost.
void BM_FindFirstMatch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "MAP%05d.MAP     ", i);
    names.emplace_back(name);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%05d", count);
  for (auto _ : state) benchmark::DoNotOptimize(FirstMatch(names, text));
  if (FirstMatch(names, text) != count - 1) state.SkipWithError("not the last name");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindFirstMatch)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One key as the browser takes it: the pass that reads it, the redraw when
// it turned the page, and the passes after it until the screen has gone out
// whole. Returns the bytes sent for it.
std::size_t TakeKeyWhole(std::string_view key) {
  const std::size_t before = BenchBytesSent();
  QueueBenchInput(key);
  PassEnd end = RunPass();
  for (;;) {
    if (end == PassEnd::Redraw) RedrawPage();
    const std::size_t sent = BenchBytesSent();
    end = RunPass();
    if (end == PassEnd::Next && BenchBytesSent() == sent) break;
  }
  return BenchBytesSent() - before;
}

// A typed character of the find line and the Backspace after it, on the
// table of a directory of 20,000 maps (the browser keeps the first 2000):
// from "0000" (MAP00001.MAP, the first cell) to "00005" (MAP00005.MAP on the
// same row) and back; or from "0200" (MAP00200.MAP, page 3) to "02000"
// (MAP02000.MAP, the last map, held by no name before it: page 25) and back.
// Time and bytes are per key.
void BM_FindKey(benchmark::State& state) {
  const bool turning = state.range(0) != 0;
  PrepareBrowser(20000);
  RedrawPage();
  RunPass();
  TakeKeyWhole("/");
  for (char c : std::string(turning ? "0200" : "0000")) TakeKeyWhole(std::string(1, c));
  const float from = State.page;
  const std::string typed = turning ? "0" : "5";
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = TakeKeyWhole(typed);
    bytes += TakeKeyWhole("\x7f");
  }
  if (!State.find.open || State.page != from) state.SkipWithError("the find line went astray");
  state.counters["bytes"] = static_cast<double>(bytes) / 2;
  state.counters["per_key"] = benchmark::Counter(
      2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindKey)->ArgName("turns_page")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same measure for the keys that the find line's must not outdo: Down
// and Up between two map cells (a cursor move), Page Down and Page Up between
// the pages 3 and 4 (a page redraw).
void BM_BrowserKey(benchmark::State& state) {
  const bool paging = state.range(0) != 0;
  PrepareBrowser(20000);
  State.page = 2;
  RedrawPage();
  RunPass();
  const std::string there = paging ? "\x1b[6~" : "\x1b[B";
  const std::string back = paging ? "\x1b[5~" : "\x1b[A";
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = TakeKeyWhole(there);
    bytes += TakeKeyWhole(back);
  }
  if (State.page != 2 || State.cursorRow != 0) state.SkipWithError("the cursor went astray");
  state.counters["bytes"] = static_cast<double>(bytes) / 2;
  state.counters["per_key"] = benchmark::Counter(
      2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrowserKey)->ArgName("pages")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A large user map: 500 rooms of four walls in a grid, each sharing its
// walls with its neighbours (2,000 walls), at five floor heights mixed so
// that every wall between two rooms steps (the most the plan draws), and
// 800 monsters with their extra records; about 160 KB.
std::string LargeMap() {
  WrittenMap map;
  constexpr int Side = 25, Across = 20, Size = 512;
  auto wall = [](int room, int k) { return static_cast<std::int16_t>(room * 4 + k); };
  for (int room = 0; room < Side * Across; ++room) {
    const int x = room % Across * Size, y = room / Across * Size;
    map.sectors.push_back(
        {wall(room, 0), 4, true, -65536, -1024 * ((room * 7 + room / Across * 3) % 5), false});
    const int right = room % Across + 1 < Across ? room + 1 : -1;
    const int below = room + Across < Side * Across ? room + Across : -1;
    const int left = room % Across > 0 ? room - 1 : -1;
    const int above = room >= Across ? room - Across : -1;
    // Walls top, right, bottom, left; the other side's wall by its number.
    map.walls.push_back({x, y, wall(room, 1), above < 0 ? std::int16_t(-1) : wall(above, 2)});
    map.walls.push_back(
        {x + Size, y, wall(room, 2), right < 0 ? std::int16_t(-1) : wall(right, 3)});
    map.walls.push_back(
        {x + Size, y + Size, wall(room, 3), below < 0 ? std::int16_t(-1) : wall(below, 0)});
    map.walls.push_back({x, y + Size, wall(room, 0), left < 0 ? std::int16_t(-1) : wall(left, 1)});
  }
  for (int i = 0; i < 800; ++i) {
    map.sprites.push_back({i * 13 % 10240, i * 7 % 12800, 6, 201, true, i % 32, false});
  }
  map.sprites[0].type = 1;
  return WriteMap(map);
}

// What the map page and the side panel do for the map under the cursor:
// the facts read from the bytes in memory and the plan drawn into its box,
// the page's at 80x25 or one of 200x60 (braille or plain, then the box).
void BM_ReadAndDrawMap(benchmark::State& state) {
  const std::string bytes = LargeMap();
  const PlanStyle style = state.range(0) ? PlanStyle::Braille : PlanStyle::Ascii;
  const bool large = state.range(1) != 0;
  for (auto _ : state) {
    const MapReading reading = ReadMap(bytes);
    const MapPlan plan = DrawPlan(reading, large ? 196 : 48, large ? 57 : 23, style);
    benchmark::DoNotOptimize(plan.cells.data());
    if (!reading.facts.fault.empty()) state.SkipWithError(reading.facts.fault.c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadAndDrawMap)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

// The side panel after a move: the next map's file found, read, checked and
// drawn into the panel's cells, two maps taking turns.
void BM_SidePanelMove(benchmark::State& state) {
  EnterMapDirectory(2000);
  const std::string bytes = LargeMap();
  for (const char* name : {"MAP0001.MAP", "MAP0002.MAP"}) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  const std::string entries[] = {"MAP0001.MAP     ", "MAP0002.MAP     "};
  int turn = 0;
  for (auto _ : state) {
    DrawMapPanel(entries[turn], static_cast<float>(bytes.size()), true);
    turn = 1 - turn;
  }
  for (const char* name : {"MAP0001.MAP", "MAP0002.MAP"}) fs::resize_file(name, 100000);
}
BENCHMARK(BM_SidePanelMove)->Unit(benchmark::kMicrosecond);

}  // namespace

// A history of `count` played maps, some finished, as years of play leave it.
PlayHistory PlayedHistory(int count) {
  PlayHistory h;
  h.folder = "/home/player/games/blood";
  const MapPresent none = [](std::string_view) { return false; };
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "MAP%05d.MAP", i);
    RecordPlay(h, name, static_cast<std::uint32_t>(i) * 2654435761u,
               static_cast<PlayWay>(1 + i % 4), 1798977600 + i * 60, none);
    if (i % 3 == 0) ToggleFinished(h, name, std::nullopt, none);
  }
  return h;
}

// A state folder of its own for the history benchmarks.
std::string BenchStateFolder() {
  static std::string made;
  if (made.empty()) {
    std::string pattern = (fs::temp_directory_path() / "gravelantern-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    made = pattern;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
  }
  return made;
}

// The start-up's reading of the history file.
void BM_LoadHistory(benchmark::State& state) {
  const std::string folder = BenchStateFolder();
  const PlayHistory h = PlayedHistory(static_cast<int>(state.range(0)));
  if (!SaveHistory(folder, h)) state.SkipWithError("the history was not written");
  for (auto _ : state) {
    std::string message;
    const PlayHistory back = LoadHistory(folder, h.folder, message);
    if (back.records.size() != h.records.size()) state.SkipWithError("the history did not load");
    benchmark::DoNotOptimize(back.records.data());
  }
}
BENCHMARK(BM_LoadHistory)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// One play counted and the whole file written anew through its replacement.
void BM_RecordOnePlay(benchmark::State& state) {
  const std::string folder = BenchStateFolder();
  // As a run has it: read from its file at the start.
  const PlayHistory made = PlayedHistory(static_cast<int>(state.range(0)));
  if (!SaveHistory(folder, made)) state.SkipWithError("the history was not written");
  std::string message;
  PlayHistory h = LoadHistory(folder, made.folder, message);
  const MapPresent all = [](std::string_view) { return true; };
  std::int64_t now = 1830000000;
  for (auto _ : state) {
    RecordPlay(h, "MAP00042.MAP", 42, PlayWay::Play, ++now, all);
    if (!SaveHistory(folder, h)) state.SkipWithError("the history was not written");
  }
}
BENCHMARK(BM_RecordOnePlay)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A change of the grid's order or filter over the listing, without the keys
// made beforehand (the first change after a start-up).
void BM_ArrangeMaps(benchmark::State& state) {
  const int count = 20000;
  std::vector<std::string> names;
  std::vector<OrderFacts> facts;
  names.reserve(count);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    // Mixed case and numbers out of step with the listing.
    std::snprintf(name, sizeof name, i % 2 ? "Map%d.map" : "MAP%05d.MAP", (i * 7919) % count);
    names.emplace_back(name);
  }
  for (int i = 0; i < count; ++i) {
    const auto u = static_cast<std::uint32_t>(i) * 2654435761u;
    facts.push_back({names[static_cast<std::size_t>(i)], static_cast<std::int64_t>(u % 100000),
                     u % 300000, i % 5 ? 0 : static_cast<std::int64_t>(u % 7777), i % 5 == 0});
  }
  const auto order = static_cast<MapOrder>(state.range(0));
  const bool unplayed = state.range(1) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(ArrangeMaps(facts, order, unplayed).data());
}
BENCHMARK(BM_ArrangeMaps)
    ->ArgNames({"order", "unplayed"})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
