#pragma once
// Registers the behaviours of the title, lobby, career and settings pages
// and of the small dialogs around the title.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterMenuBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
