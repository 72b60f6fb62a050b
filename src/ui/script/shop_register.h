#pragma once
// Registers the shop, offer and reward dialogs' behaviours.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterShopBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
