// One row per game: everything else asks this table for a game's names.
#include "host/Games.h"

#include <array>

namespace gl {

namespace {

// The order matters twice: GameKeys lists the rows as they stand, and FactsOf falls back to the
// last one, Blood.
constexpr std::array<GameFacts, 5> Table = {{
    {Game::Dos, "dos", "DOS Blood", "blood"},
    {Game::NBlood, "nblood", "NBlood", "nblood"},
    {Game::NotBlood, "notblood", "NotBlood", "notblood"},
    {Game::Raze, "raze", "Raze", "raze"},
    {Game::Blood, "blood", "Blood", "blood"},
}};

}  // namespace

const GameFacts& FactsOf(Game game) {
  for (const GameFacts& f : Table) {
    if (f.game == game) return f;
  }
  return Table.back();
}

// The match is exact, case included: "nblood" gives Game::NBlood, "NBlood" gives nullopt.
std::optional<Game> GameByKey(std::string_view key) {
  for (const GameFacts& f : Table) {
    if (f.key == key) return f.game;
  }
  return std::nullopt;
}

std::string GameKeys() {
  std::string keys;
  for (const GameFacts& f : Table) {
    if (!keys.empty()) keys += ", ";
    keys += f.key;
  }
  return keys;
}

// Built on the first call and shared by later ones. Dos and Blood are not in it; FindGame tries
// "blood" before these.
const std::vector<Game>& PortsInLookupOrder() {
  static const std::vector<Game> ports{Game::NBlood, Game::NotBlood, Game::Raze};
  return ports;
}

}  // namespace gl
