/*
 * Gives each test a game folder and a state folder of its own under the temporary directory, and
 * makes the game folder the current one. SetUp remembers the old directory and state variable, and
 * TearDown puts them back before the next test. The file helpers resolve names against the game
 * folder, so they work wherever the current directory points. Run drives the whole program and
 * turns the exceptions that end it into a number.
 */
#include "GameDirectoryTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/BrowserState.h"
#include "browser/GridView.h"
#include "console/drive/FileChannels.h"
#include "console/terminal/TextScreen.h"
#include "flow/MainLoop.h"
#include "host/Settings.h"

namespace gl {

namespace fs = std::filesystem;

namespace {

// What names the base of the state folder on the host.
#ifdef _WIN32
constexpr const char* StateVariable = "LOCALAPPDATA";
constexpr const char* StateFolderName = "\\GRAVELANTERN";
#else
constexpr const char* StateVariable = "XDG_STATE_HOME";
constexpr const char* StateFolderName = "/gravelantern";
#endif

}  // namespace

std::string GameDirectoryTest::StateFolder() const { return stateHome + StateFolderName; }

void GameDirectoryTest::SetUp() {
  home = fs::current_path().string();
  // Empty means the variable was not set, which TearDown must tell apart from one set to an empty
  // text.
  oldStateHome.reset();
  if (const char* old = std::getenv(StateVariable)) oldStateHome = old;
  std::string pattern = (fs::temp_directory_path() / "gl-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in place, so the pattern is the folder's
  // path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  // The player's state goes to a folder of the test's own, never the real one.
  std::string statePattern = (fs::temp_directory_path() / "gl-state-XXXXXX").string();
  ASSERT_NE(mkdtemp(statePattern.data()), nullptr);
  stateHome = statePattern;
  setenv(StateVariable, stateHome.c_str(), 1);
  ResetGridView();
  fs::current_path(dir);
  // Each test starts without an interpreter; AddInterpreter sets the variable again for those that
  // need one.
  unsetenv("COMSPEC");
  // The settings are the defaults.
  CurrentSettings = {};
  ResetTextScreen();
  Restart();
  fake::Reset();
  StartedPrograms.clear();
  WhileProgramRuns = nullptr;
}

void GameDirectoryTest::TearDown() {
  CloseAllFiles();
  // Leave the folder before deleting it, or the next SetUp would ask for a current directory that
  // is gone.
  fs::current_path(home);
  std::error_code ignored;
  // A test may have made its folder read-only, and then its files could not be removed.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(dir, ignored);
  fs::remove_all(stateHome, ignored);
  if (oldStateHome) {
    setenv(StateVariable, oldStateHome->c_str(), 1);
  } else {
    unsetenv(StateVariable);
  }
  CurrentSettings = {};
}

void GameDirectoryTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(fs::path(dir) / name, std::ios::binary);
  out << bytes;
}

// A missing file reads as an empty text; use Exists to tell the two apart.
std::string GameDirectoryTest::ReadFile(const std::string& name) const {
  std::ifstream in(fs::path(dir) / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool GameDirectoryTest::Exists(const std::string& name) const {
  return fs::exists(fs::path(dir) / name);
}

void GameDirectoryTest::Remove(const std::string& name) const { fs::remove(fs::path(dir) / name); }

void GameDirectoryTest::AddMaps(int count, std::size_t bytes) const {
  for (const std::string& name : MapNames(count)) WriteFile(name, std::string(bytes, 'x'));
}

// The scripts succeed at once; a newly written file lacks the execute permission, so it is added
// here.
void GameDirectoryTest::AddStandIns() const {
  for (const char* name : {"blood", "mapedit"}) {
    WriteFile(name, "#!/bin/sh\nexit 0\n");
    fs::permissions(fs::path(dir) / name, fs::perms::owner_all, fs::perm_options::add);
  }
}

std::string GameDirectoryTest::AddInterpreter() const {
  const std::string shell = dir + "/shell";
  WriteFile("shell", "#!/bin/sh\nexit 0\n");
  fs::permissions(shell, fs::perms::owner_all, fs::perm_options::add);
  setenv("COMSPEC", shell.c_str(), 1);
  return shell;
}

// Sets the state only, drawing nothing. Columns, rows and pages count from 0: column 4, row 3,
// page 0 is entry 1 + 4 + 5 * 3 = 20.
void GameDirectoryTest::Place(float column, float row, float page) {
  State.cursorColumn = column;
  State.cursorRow = row;
  State.page = page;
}

int GameDirectoryTest::Run() {
  try {
    RunProgram();
  } catch (const ProgramEnded& end) {
    return end.status;
  } catch (const OutOfInput&) {
    return -1;
  }
}

}  // namespace gl
