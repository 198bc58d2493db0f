// The games P, M and \ can start: the program found as "blood" (a wrapper,
// or BLOOD.EXE under DOSBox), the DOS game itself, and the source ports,
// each known by the key a player writes in the settings or after --game.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gl {

enum class Game { Blood, Dos, NBlood, NotBlood, Raze };

struct GameFacts {
  Game game;
  std::string_view key;      // as the settings and --game spell it
  std::string_view title;    // as the screen names it
  std::string_view program;  // the program's name on PATH, before the host's suffix
};

const GameFacts& FactsOf(Game game);
std::optional<Game> GameByKey(std::string_view key);
// "dos, nblood, notblood, raze, blood": the keys in the order they are offered.
std::string GameKeys();
// The source ports, in the order they are looked for when nothing is set.
const std::vector<Game>& PortsInLookupOrder();

}  // namespace gl
