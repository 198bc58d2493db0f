// Any bytes as the names of a directory's files, one a line: the map
// listing never stops the program, lists each file whose name ends in
// ".map" in any case (no dot file) exactly once, and keeps the listing's
// order, and gives no 8.3 name to two maps. Which names and in what order, exactly, the unit tests
// pin on literal directories.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzStandIns.h"
#include "console/AsciiText.h"
#include "console/drive/DosNames.h"

using namespace gl;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& name) {
  std::fprintf(stderr, "map listing: %s (%s)\n", what, name.c_str());
  std::abort();
}

bool EndsInMap(const std::string& name) {
  if (name.size() < 5 || name[0] == '.') return false;
  const std::string end = UpperCase(name.substr(name.size() - 4));
  return end == ".MAP";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchDirectory();
  namespace fs = std::filesystem;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) fs::remove_all(e.path());

  // The names a host directory can hold: no slash, no NUL, not "." or "..".
  std::set<std::string> made;
  std::string name;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t i = 0; i <= bytes.size() && made.size() < 64; ++i) {
    if (i < bytes.size() && bytes[i] != '\n') {
      name += bytes[i];
      continue;
    }
    const bool usable = !name.empty() && name.size() < 200 && name != "." && name != ".." &&
                        name.find_first_of(std::string("/\0", 2)) == std::string::npos;
    if (usable && made.insert(name).second) std::ofstream(name, std::ios::binary) << "m";
    name.clear();
  }
  // A directory named like a map is no map.
  std::error_code ignored;
  if (!made.count("DIR.MAP")) fs::create_directory("DIR.MAP", ignored);

  std::vector<std::string> listed;
  std::set<std::string> dosNames;
  for (const ListedMap& map : ListMapFiles()) {
    listed.push_back(map.name);
    // DOS reaches each file by its own 8.3 name, never two files by one.
    if (map.dosName.empty()) continue;
    if (map.dosName != UpperCase(map.name)) Fail("an 8.3 name of another file", map.name);
    if (!dosNames.insert(map.dosName).second) Fail("one 8.3 name for two maps", map.name);
  }
  // What the directory holds: a host that ignores case keeps one of twins,
  // and one that refuses a name makes no file of it.
  std::vector<std::string> expected;
  for (const fs::directory_entry& e : fs::directory_iterator(".")) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file() && EndsInMap(n)) expected.push_back(n);
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> sorted = listed;
  std::sort(sorted.begin(), sorted.end());
  if (sorted != expected) Fail("not every map listed once", listed.empty() ? "" : listed[0]);
  for (std::size_t i = 1; i < listed.size(); ++i) {
    const std::string a = UpperCase(listed[i - 1]);
    const std::string b = UpperCase(listed[i]);
    if (a > b || (a == b && listed[i - 1] >= listed[i])) Fail("out of order", listed[i]);
  }
  return 0;
}
