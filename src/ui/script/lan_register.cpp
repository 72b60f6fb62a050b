#include "ui/script/lan_register.h"

#include <memory>

#include "ui/script/lan_pages.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterLanBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<RaceModel>(registry, "racemodel", game);
  Add<RoomList>(registry, "lobby", game);
  Add<RoomInfo>(registry, "roominfo", game);
  Add<CreateLan>(registry, "createlan", game);
  Add<LanRoom>(registry, "room", game);
  Add<LanGameTip>(registry, "langametip", game);
}

}  // namespace racecore
