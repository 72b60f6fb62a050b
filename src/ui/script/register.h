#pragma once
// Registers the page behaviours of the screens.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterUiScriptBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
