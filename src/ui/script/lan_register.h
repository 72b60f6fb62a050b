#pragma once
// Registers the LAN pages' behaviours: "racemodel", "lobby", "roominfo",
// "createlan", "room" and "langametip".

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterLanBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
