// A fixture for the DOS programs under DOSBox: a bin directory of its own for
// a stand-in dosbox, a display, and the environment put back afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameDirectoryTest.h"

namespace gl {

class DosProgramTest : public GameDirectoryTest {
 protected:
  void SetUp() override {
    GameDirectoryTest::SetUp();
    for (const char* name : SavedVariables) {
      if (const char* value = std::getenv(name)) saved[name] = value;
    }
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    setenv("DISPLAY", ":0", 1);
    bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    REQUIRE_POSIX_HOST("a stand-in dosbox that is an executable file on a PATH split at colons");
  }
  void TearDown() override {
    for (const char* name : SavedVariables) {
      if (saved.count(name) != 0) {
        setenv(name, saved[name].c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    GameDirectoryTest::TearDown();
  }

  void MakeExecutable(const std::string& relative, const std::string& bytes) const {
    WriteFile(relative, bytes);
    std::filesystem::permissions(std::filesystem::path(dir) / relative,
                                 std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }
  // A stand-in dosbox on PATH; the recorder never starts it.
  void AddDosBox() const {
    MakeExecutable("bin/dosbox", "#!/bin/sh\nexit 0\n");
    setenv("PATH", bin.c_str(), 1);
  }

  static std::vector<std::string> DosBoxVector(const std::string& game, const std::string& run) {
    return {"dosbox", "-c", "mount -u c", "-c",  "mount c \"" + game + "\"", "-c", "c:",
            "-c",     run,  "-c",         "exit"};
  }

  std::string bin;
  std::map<std::string, std::string> saved;

 private:
  static constexpr const char* SavedVariables[] = {"PATH", "DISPLAY", "WAYLAND_DISPLAY",
                                                   "SDL_VIDEODRIVER"};
};

}  // namespace gl
