#pragma once
// Registers the event-graph nodes of the menu guides (the menu tutorial, the
// continue, repair, maintenance and ranking guides).

#include "host/entity_world.h"

namespace racecore {

class Game;

void RegisterGuideNodes(EntityBehaviourRegistry& registry, Game& game);

}  // namespace racecore
