// A fixture that runs the program in a fresh temporary directory on the fake
// terminal, with every piece of shared state reset.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FakeTerminal.h"
#include "Fixtures.h"
#include "ProgramStartRecorder.h"

namespace gl {

class GameDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Each case of a table on a fresh directory and fresh state, as a test of
  // its own would start.
  void StartOver() {
    TearDown();
    SetUp();
  }

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // Files MAP0001.MAP ... of `bytes` bytes each.
  void AddMaps(int count, std::size_t bytes = 100) const;
  // Executable stand-ins "blood" and "mapedit" in the directory, so the
  // interpreter finds them; the recorder never really starts them.
  void AddStandIns() const;
  // An executable stand-in named by COMSPEC, so every command line reaches
  // a program whole, as its third argument; returns its path.
  std::string AddInterpreter() const;

  // The cursor on grid column `column`, row `row` of page `page`.
  static void Place(float column, float row, float page);

  // Runs the program until it ends; returns its exit status, or -1 when the
  // scripted input ran out while it was still polling.
  int Run();

  std::string dir;
  // The base of the state folder while the test runs (XDG_STATE_HOME, on
  // Windows LOCALAPPDATA), so that no test reaches the player's own.
  std::string stateHome;
  // The program's state folder in it.
  std::string StateFolder() const;

 private:
  std::optional<std::string> oldStateHome;
  std::string home;
};

}  // namespace gl
