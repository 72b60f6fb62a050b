#pragma once
// Registers the garage and its paint and upgrade pages.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterGarageBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
