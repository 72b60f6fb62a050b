#pragma once
// Registers the behaviours of the placed track entities.

#include "host/entity_world.h"

namespace racecore {

class Game;

void RegisterEntityBehaviours(EntityBehaviourRegistry& registry, Game& game);

}  // namespace racecore
