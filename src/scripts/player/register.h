#pragma once
// Registers the behaviour of the racing cars.

#include "host/entity_world.h"

namespace racecore {

class Game;

void RegisterPlayerBehaviours(EntityBehaviourRegistry& registry, Game& game);

}  // namespace racecore
