#pragma once
// The one way the screens register a behaviour that is made from the game.

#include <memory>
#include <string>
#include <utility>

#include "host/behaviour.h"

namespace racecore {

class Game;

// Registers `Behaviour`, made from the game, under `name`.
template <class Behaviour>
void AddGameBehaviour(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace racecore
