// The settings file: what a player writes is read, and the first wrong line
// is named with its number and what is allowed there.
#include "host/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Fixtures.h"

namespace gl {
namespace {

// Text cases go straight to ReadSettings, which returns the settings together with an optional
// fault. File cases go through LoadSettingsFile, which reports trouble in an error string, and
// they run under a fixture that points XDG_CONFIG_HOME at a temporary folder. Fault texts are
// compared whole, so rewording a message or adding a key or game means changing the expected
// strings here too.
TEST(SettingsTest, ReadsEachKeyWithCommentsBlanksAndWindowsLineEnds) {
  // One text mixes a byte order mark, CRLF and LF ends, both comment signs, capitals, and spaces
  // around keys and values. The space inside the program path survives without quotes, while
  // arguments are split at spaces: the quoted "-j=/home/p/my mods" stays one argument and loses
  // its quotes, giving three in all.
  const SettingsReading r = ReadSettings(
      "\xEF\xBB\xBF; my settings\r\n"
      "\r\n"
      "  Game = NBlood  \r\n"
      "# the port is not on PATH\n"
      "program = /opt/my ports/nblood\n"
      "editor=mapster32\n"
      "arguments = -nosetup  \"-j=/home/p/my mods\" -quick\n");
  // The streamed text is evaluated only when the assertion fails, so the fault is dereferenced
  // only when there is one.
  ASSERT_FALSE(r.fault) << r.fault->text;
  EXPECT_EQ(r.settings.game, Game::NBlood);
  EXPECT_EQ(r.settings.program, "/opt/my ports/nblood");
  EXPECT_EQ(r.settings.editor, "mapster32");
  EXPECT_EQ(r.settings.arguments,
            (std::vector<std::string>{"-nosetup", "-j=/home/p/my mods", "-quick"}));

  // Empty text is valid and leaves the game unset, which differs from the fault that "game ="
  // gives.
  const SettingsReading empty = ReadSettings("");
  EXPECT_FALSE(empty.fault);
  EXPECT_FALSE(empty.settings.game);
  EXPECT_TRUE(empty.settings.arguments.empty());
}

TEST(SettingsTest, EveryGameKeyIsAccepted) {
  const std::vector<std::pair<std::string, Game>> games = {{"dos", Game::Dos},
                                                           {"nblood", Game::NBlood},
                                                           {"notblood", Game::NotBlood},
                                                           {"raze", Game::Raze},
                                                           {"blood", Game::Blood}};
  for (const auto& [key, game] : games) {
    const SettingsReading r = ReadSettings("game = " + key + "\n");
    EXPECT_FALSE(r.fault) << key;
    EXPECT_EQ(r.settings.game, game) << key;
  }
}

TEST(SettingsTest, TheFirstWrongLineIsNamedWithWhatIsAllowed) {
  struct Case {
    std::string text;
    int line;
    std::string fault;
  };
  // Lines count from 1, with comments and blanks included: "; ok", a blank, then the bad game
  // gives 3. A repeated key is reported at its second place. A program without a game is reported
  // at the program's own line, 2, although a further line follows it.
  const std::vector<Case> cases = {
      {"game = nblood\ngmae = raze\n", 2,
       "unknown key \"gmae\" (keys: game, program, editor, arguments)"},
      {"; ok\n\ngame = eduke32\n", 3,
       "unknown game \"eduke32\" (games: dos, nblood, notblood, raze, blood)"},
      {"game =\n", 1, "unknown game \"\" (games: dos, nblood, notblood, raze, blood)"},
      {"[gravelantern]\ngame = raze\n", 1,
       "sections are not used: write each setting as key = value (keys: game, program, editor, "
       "arguments)"},
      {"nblood\n", 1, "not a setting: write key = value (keys: game, program, editor, arguments)"},
      {"game = raze\nprogram = a\ngame = dos\n", 3, "game is set twice"},
      {"program = \n", 1, "program needs a program: its path, or a name on PATH"},
      {"arguments = -j \"/my mods\n", 1, "a double quote is not closed"},
      // A program alone would be started as which game? None is guessed.
      {"; mine\nprogram = /opt/nblood/nblood\neditor = mapster\n", 2,
       "program needs a game = line too, to say which game it is (games: dos, nblood, notblood, "
       "raze, blood)"},
      // Only the first fault counts.
      {"x = 1\ny = 2\n", 1, "unknown key \"x\" (keys: game, program, editor, arguments)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SettingsReading r = ReadSettings(c.text);
    // Must stop the test here, since the next lines dereference the fault.
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->line, c.line);
    EXPECT_EQ(r.fault->text, c.fault);
  }
}

// Sets XDG_CONFIG_HOME to a fresh folder for one test.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the XXXXXX in place, so the string has to be writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "gl-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  void TearDown() override {
    if (saved) {
      setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string Write(const std::string& text) const {
    const std::filesystem::path dir = std::filesystem::path(folder) / "gravelantern";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the path is returned. Opening truncates, so a second call replaces the first text.
    std::ofstream(dir / "gravelantern.ini", std::ios::binary) << text;
    return (dir / "gravelantern.ini").string();
  }
  std::string folder;
  // Empty when the variable was not set at all, which teardown restores by unsetting it rather
  // than by setting it to "".
  std::optional<std::string> saved;
};

TEST_F(SettingsFileTest, AMissingFileIsNoErrorAndAWrongOneNamesTheFileAndLine) {
  REQUIRE_POSIX_HOST("XDG_CONFIG_HOME names the settings folder");
  std::string error;
  Settings s = LoadSettingsFile(error);
  EXPECT_EQ(error, "");
  EXPECT_FALSE(s.game);

  const std::string path = Write("game = raze\n");
  s = LoadSettingsFile(error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.game, Game::Raze);
  EXPECT_EQ(s.source, path);

  Write("game = raze\n\nwhat = 1\n");
  s = LoadSettingsFile(error);
  EXPECT_EQ(error,
            path + ", line 3: unknown key \"what\" (keys: game, program, editor, arguments)");
  // The valid first line is not kept: one fault leaves the game unset.
  EXPECT_FALSE(s.game);
}

TEST_F(SettingsFileTest, AFolderInItsPlaceIsNamed) {
  REQUIRE_POSIX_HOST("XDG_CONFIG_HOME names the settings folder");
  const std::filesystem::path path =
      std::filesystem::path(folder) / "gravelantern" / "gravelantern.ini";
  // Creates a directory under the settings file's own name, so the path exists but cannot be read
  // as a file.
  std::filesystem::create_directories(path);
  std::string error;
  LoadSettingsFile(error);
  EXPECT_EQ(error, path.string() + ": is not a file");
}

}  // namespace
}  // namespace gl
