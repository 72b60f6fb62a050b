#pragma once
// Registers the guides' pages: the gift box and the guide tips dialog.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterGuideBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
