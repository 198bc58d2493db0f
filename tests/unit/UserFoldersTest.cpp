// The settings file and the state folder follow the XDG variables, fall back
// to the home directory, and the state folder is made on demand.
#include "host/UserFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "Fixtures.h"

namespace gl {
namespace {

// Sets an environment variable for one test and puts the old value back.
class Variable {
 public:
  Variable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Variable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserFoldersTest, FollowTheXdgVariablesElseTheHome) {
  REQUIRE_POSIX_HOST("the XDG variables and $HOME");
  struct Case {
    const char* home;
    const char* config;
    const char* state;
    std::string settingsFile;
    std::string stateFolder;
  };
  const Case cases[] = {
      {"/home/p", nullptr, nullptr, "/home/p/.config/gravelantern/gravelantern.ini",
       "/home/p/.local/state/gravelantern"},
      {"/home/p/", "/c", "/s", "/c/gravelantern/gravelantern.ini", "/s/gravelantern"},
      // A relative value is not a base directory.
      {"/home/p", "rel", "", "/home/p/.config/gravelantern/gravelantern.ini",
       "/home/p/.local/state/gravelantern"},
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const Case& c : cases) {
    Variable home("HOME", c.home), config("XDG_CONFIG_HOME", c.config),
        state("XDG_STATE_HOME", c.state);
    EXPECT_EQ(SettingsFilePath(), c.settingsFile) << (c.home ? c.home : "no home");
    EXPECT_EQ(StateFolderPath(), c.stateFolder) << (c.home ? c.home : "no home");
  }
}

TEST(UserFoldersTest, MakesTheStateFolderWithItsParents) {
  REQUIRE_POSIX_HOST("the XDG variables");
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("gl-state-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  Variable state("XDG_STATE_HOME", (base / "a" / "b").string().c_str());
  const std::string made = MakeStateFolder();
  EXPECT_EQ(made, (base / "a" / "b" / "gravelantern").string());
  EXPECT_TRUE(std::filesystem::is_directory(made));
  EXPECT_EQ(MakeStateFolder(), made);  // a second time finds it
  struct stat info {};
  ASSERT_EQ(::stat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove_all(base);

  // A file where the folder should be is no folder.
  std::filesystem::create_directories(base);
  {
    std::FILE* f = std::fopen((base / "gravelantern").string().c_str(), "w");
    std::fclose(f);
  }
  Variable other("XDG_STATE_HOME", base.string().c_str());
  EXPECT_EQ(MakeStateFolder(), "");
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace gl
