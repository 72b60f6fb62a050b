#pragma once
// Registers the behaviours of the online events and the city boards.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterEventBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
