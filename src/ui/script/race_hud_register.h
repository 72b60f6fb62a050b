#pragma once
// Registers the behaviours of the loading page and the head-up display:
// "loading", "hud", and the head-up display's controls "map" and "carbreak".

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterRaceHudBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
