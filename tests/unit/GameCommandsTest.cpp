// Each game's command line for P, M and \, checked against the games' own
// rules: NBlood and NotBlood take "/" as a switch character and give
// -nodudes an argument, Raze reaches outside maps only through -file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/GameCommands.h"

namespace gl {

namespace {

using Words = std::vector<std::string>;

struct Case {
  std::string what;
  Game game;
  Launch launch;
  LaunchPlace place;
  Words extra;
  Words arguments;
  std::string log;
};

const LaunchPlace Plain{"ARENA.MAP", "zok!temp.ini", "/home/p/blood", "", 0, 0, ""};
const LaunchPlace LongName{
    "Haunted Castle.map", "Haunted Castle.INI", "/home/p/my games/blood", "", 0, 0, ""};
const LaunchPlace Dashed{"-x.map", "-x.ini", "/home/p/blood", "", 0, 0, ""};
// A read-only game folder: the generated episode file is in the state folder.
const LaunchPlace StateEpisode{"ARENA.MAP", "/home/p/.local/state/gravelantern/zok!temp.ini",
                               "/srv/maps", "/home/p/.local/state/gravelantern/raze.log",
                               0,           0,
                               ""};
// Enter on map 2 of episode 3 of a pack, which names it in a sub-folder; the
// games without a flag for it get an episode file of the program's own.
const LaunchPlace InPack{"", "ZDAYS.INI", "/home/p/blood", "", 3, 2, "PACK\\E1M1ZDF"};
const LaunchPlace FromHere{"", "zok!temp.ini", "/home/p/blood", "", 3, 2, "PACK\\E1M1ZDF"};

TEST(GameCommandsTest, EachGameGetsTheCommandLineOfItsOwnRules) {
  const std::vector<Case> cases = {
      // NBlood: the names in the -switch=value form, so no argument starts
      // with "/" or "-"; -nodudes last; -s 2 for quick play.
      {"nblood P", Game::NBlood, Launch::Play, Plain, {}, {"-ini=zok!temp.ini"}, "nblood.log"},
      {"nblood M",
       Game::NBlood,
       Launch::PlayWithoutMonsters,
       Plain,
       {},
       {"-ini=zok!temp.ini", "-nodudes"},
       "nblood.log"},
      {"nblood \\",
       Game::NBlood,
       Launch::QuickPlay,
       Plain,
       {},
       {"-map=ARENA.MAP", "-s", "2"},
       "nblood.log"},
      {"nblood long name",
       Game::NBlood,
       Launch::QuickPlay,
       LongName,
       {},
       {"-map=Haunted Castle.map", "-s", "2"},
       "nblood.log"},
      {"nblood dashed",
       Game::NBlood,
       Launch::PlayWithoutMonsters,
       Dashed,
       {},
       {"-ini=-x.ini", "-nodudes"},
       "nblood.log"},
      {"nblood state folder",
       Game::NBlood,
       Launch::PlayWithoutMonsters,
       StateEpisode,
       {},
       {"-ini=/home/p/.local/state/gravelantern/zok!temp.ini", "-nodudes"},
       "nblood.log"},
      {"nblood extra words first",
       Game::NBlood,
       Launch::PlayWithoutMonsters,
       Plain,
       {"-nosetup", "-quick"},
       {"-nosetup", "-quick", "-ini=zok!temp.ini", "-nodudes"},
       "nblood.log"},
      {"notblood M",
       Game::NotBlood,
       Launch::PlayWithoutMonsters,
       LongName,
       {},
       {"-ini=Haunted Castle.INI", "-nodudes"},
       "notblood.log"},
      {"notblood \\",
       Game::NotBlood,
       Launch::QuickPlay,
       Dashed,
       {},
       {"-map=-x.map", "-s", "2"},
       "notblood.log"},
      // Raze: the game folder by -file, -iwad for no picker, no difficulty.
      {"raze P",
       Game::Raze,
       Launch::Play,
       Plain,
       {},
       {"-iwad", "BLOOD.RFF", "-file", "/home/p/blood", "-ini", "zok!temp.ini"},
       ""},
      {"raze M with blanks",
       Game::Raze,
       Launch::PlayWithoutMonsters,
       LongName,
       {},
       {"-iwad", "BLOOD.RFF", "-file", "/home/p/my games/blood", "-ini", "Haunted Castle.INI",
        "-nomonsters"},
       ""},
      {"raze \\ dashed",
       Game::Raze,
       Launch::QuickPlay,
       Dashed,
       {},
       {"-iwad", "BLOOD.RFF", "-file", "/home/p/blood", "-map", "./-x.map"},
       ""},
      {"raze state folder and log",
       Game::Raze,
       Launch::PlayWithoutMonsters,
       StateEpisode,
       {"-nosetup"},
       {"-nosetup", "-iwad", "BLOOD.RFF", "-file", "/srv/maps", "-file",
        "/home/p/.local/state/gravelantern/zok!temp.ini", "-ini", "zok!temp.ini", "-nomonsters",
        "+logfile", "/home/p/.local/state/gravelantern/raze.log"},
       "/home/p/.local/state/gravelantern/raze.log"},
      // A wrapper named blood: the DOS game's words, the names real.
      {"blood P", Game::Blood, Launch::Play, LongName, {}, {"-ini", "Haunted Castle.INI"}, ""},
      {"blood M",
       Game::Blood,
       Launch::PlayWithoutMonsters,
       Plain,
       {},
       {"-nodudes", "-ini", "zok!temp.ini"},
       ""},
      {"blood \\ dashed", Game::Blood, Launch::QuickPlay, Dashed, {}, {"-map", "./-x.map"}, ""},
      // Enter: NotBlood and Raze start the map inside the pack's episode by
      // their flags, the others take the episode file that opens with it.
      {"notblood Enter",
       Game::NotBlood,
       Launch::PlayInEpisode,
       InPack,
       {},
       {"-ini=ZDAYS.INI", "-level", "3", "2"},
       "notblood.log"},
      {"raze Enter",
       Game::Raze,
       Launch::PlayInEpisode,
       InPack,
       {},
       {"-iwad", "BLOOD.RFF", "-file", "/home/p/blood", "-ini", "ZDAYS.INI", "-map",
        "PACK\\E1M1ZDF"},
       ""},
      {"nblood Enter",
       Game::NBlood,
       Launch::PlayInEpisode,
       FromHere,
       {},
       {"-ini=zok!temp.ini"},
       "nblood.log"},
      {"blood Enter",
       Game::Blood,
       Launch::PlayInEpisode,
       FromHere,
       {},
       {"-ini", "zok!temp.ini"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameCommand command = BuildGameCommand(c.game, c.launch, c.place, c.extra);
    EXPECT_EQ(command.arguments, c.arguments);
    EXPECT_EQ(command.log, c.log);
    // The rule of NBlood and NotBlood: no separate argument is a path from "/".
    if (c.game == Game::NBlood || c.game == Game::NotBlood) {
      for (const std::string& a : command.arguments) EXPECT_NE(a.front(), '/') << a;
    }
  }
}

TEST(GameCommandsTest, TheDosGameGetsTheLinesOfTheDosGame) {
  EXPECT_EQ(DosCommandLine(Launch::Play, "ARENA.MAP       ", "ARENA.INI"), "blood -ini ARENA.INI");
  EXPECT_EQ(DosCommandLine(Launch::PlayWithoutMonsters, "ARENA.MAP       ", "zok!temp.ini"),
            "blood -nodudes -ini zok!temp.ini");
  EXPECT_EQ(DosCommandLine(Launch::PlayInEpisode, "", "zok!temp.ini"), "blood -ini zok!temp.ini");
  EXPECT_EQ(DosCommandLine(Launch::QuickPlay, "ARENA.MAP       ", ""),
            "BLOOD -map ARENA.MAP       ");
}

}  // namespace

}  // namespace gl
