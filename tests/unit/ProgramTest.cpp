/*
 * Gives each test an empty temporary directory as its working directory and runs the whole program
 * there. SetUp also resets the screen, the fakes and the record of starts, which outlive a single
 * test; TearDown leaves the directory and deletes it. The file helpers resolve names against dir.
 */
#include "ProgramTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/FileChannels.h"
#include "console/TextScreen.h"
#include "flow/MainLoop.h"

namespace fs = std::filesystem;

void ProgramTest::SetUp() {
  home = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "gl-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern is the real path only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  fs::current_path(dir);
  unsetenv("COMSPEC");
  ResetTextScreen();
  Restart();
  fake::Reset();
  StartedPrograms.clear();
  WhileProgramRuns = nullptr;
}

void ProgramTest::TearDown() {
  CloseAllFiles();
  fs::current_path(home);
  std::error_code ignored;
  // A test may have taken permissions away; without them the owner could not empty the directory.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(dir, ignored);
}

void ProgramTest::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(fs::path(dir) / name, std::ios::binary);
  out << bytes;
}

std::string ProgramTest::ReadFile(const std::string& name) const {
  std::ifstream in(fs::path(dir) / name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool ProgramTest::Exists(const std::string& name) const { return fs::exists(fs::path(dir) / name); }

void ProgramTest::Remove(const std::string& name) const { fs::remove(fs::path(dir) / name); }

void ProgramTest::AddMaps(int count, std::size_t bytes) const {
  for (const std::string& name : MapNames(count)) WriteFile(name, std::string(bytes, 'x'));
}

void ProgramTest::AddStandIns() const {
  for (const char* name : {"blood", "mapedit"}) {
    WriteFile(name, "#!/bin/sh\nexit 0\n");
    fs::permissions(fs::path(dir) / name, fs::perms::owner_all, fs::perm_options::add);
  }
}

// RunProgram is left by an exception: ProgramEnded hands over its status, OutOfInput becomes -1.
int ProgramTest::Run() {
  try {
    RunProgram();
  } catch (const ProgramEnded& end) {
    return end.status;
  } catch (const OutOfInput&) {
    return -1;
  }
}
