#include "ui/script/menus_register.h"

#include <memory>

#include "ui/script/career.h"
#include "ui/script/levelitem.h"
#include "ui/script/lobby.h"
#include "ui/script/option.h"
#include "ui/script/small_pages.h"
#include "ui/script/title.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterMenuBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<StartGame>(registry, "startgame", game);
  Add<GameLobby>(registry, "gamelobby", game);
  Add<Career>(registry, "career", game);
  Add<UnlockLevel>(registry, "unlocklevel", game);
  Add<LevelItem>(registry, "levelitem", game);
  Add<CarConfirm>(registry, "carconfirm", game);
  Add<Option>(registry, "option", game);
  Add<HelpList>(registry, "helplist", game);
  Add<About>(registry, "about", game);
  Add<Agreement>(registry, "agreement", game);
  Add<DxAbout>(registry, "dxabout", game);
  Add<Exit>(registry, "exit", game);
}

}  // namespace racecore
