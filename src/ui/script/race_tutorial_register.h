#pragma once
// Registers the page behaviours of the beginner tutorial in the race: the
// hint box `tutorial` ("studybox").

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterRaceTutorialBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
