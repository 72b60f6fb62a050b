#pragma once
// Registers the page behaviours of the race's intro, pause and result pages:
// the city tip, the start lights, the pause menu, the steering choice, the
// result table and the results page.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterRaceFlowBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
