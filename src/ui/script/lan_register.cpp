/*
 * Ties the LAN page classes to the names the behaviour registry knows them by and hands each
 * registration the same Game, so one call makes them all available.
 */
#include "ui/script/lan_register.h"

#include <memory>

#include "ui/add_behaviour.h"
#include "ui/script/lan_pages.h"

namespace racecore {

void RegisterLanBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<RaceModel>(registry, "racemodel", game);
  AddGameBehaviour<RoomList>(registry, "lobby", game);
  AddGameBehaviour<RoomInfo>(registry, "roominfo", game);
  AddGameBehaviour<CreateLan>(registry, "createlan", game);
  AddGameBehaviour<LanRoom>(registry, "room", game);
  AddGameBehaviour<LanGameTip>(registry, "langametip", game);
}

}  // namespace racecore
