#pragma once
// Registers the control behaviours of the widget library.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterControlBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
