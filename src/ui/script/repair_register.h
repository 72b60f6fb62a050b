#pragma once
// The garage's repair and info pages and the crystal exchange, registered by name.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterRepairBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
