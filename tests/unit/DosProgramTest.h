// A fixture for the DOS programs under DOSBox: a bin directory of its own for
// a stand-in dosbox, a display, and the environment put back afterwards.
#pragma once

#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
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
    display = OpenDisplay();
    setenv("DISPLAY", display.c_str(), 1);
    bin = dir + "/bin";
    std::filesystem::create_directory(bin);
    REQUIRE_POSIX_HOST("a stand-in dosbox that is an executable file on a PATH split at colons");
  }
  void TearDown() override {
#ifndef _WIN32
    if (server >= 0) close(server);
#endif
    server = -1;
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

#ifndef _WIN32
  // A display that answers as an X server does, its connections never
  // accepted: "127.0.0.1:N" listening on TCP port 6000 + N.
  std::string OpenDisplay() {
    for (int n = 100 + getpid() % 400; n < 1000; ++n) {
      server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
          listen(server, SOMAXCONN) == 0) {
        return "127.0.0.1:" + std::to_string(n);
      }
      close(server);
      server = -1;
    }
    ADD_FAILURE() << "no free port for a display";
    return ":0";
  }

  // A display whose port nobody listens on any more.
  static std::string ClosedDisplay() {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (int n = 600 + getpid() % 300; n < 1000; ++n) {
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        close(s);
        return "127.0.0.1:" + std::to_string(n);
      }
    }
    close(s);
    return "127.0.0.1:999";
  }

#else
  // Windows has no display to reach: every window has its desktop.
  std::string OpenDisplay() { return ":0"; }
  static std::string ClosedDisplay() { return ":0"; }
#endif

  std::string bin;
  std::string display;
  int server = -1;
  std::map<std::string, std::string> saved;

 private:
  static constexpr const char* SavedVariables[] = {"PATH", "DISPLAY", "WAYLAND_DISPLAY",
                                                   "SDL_VIDEODRIVER"};
};

}  // namespace gl
