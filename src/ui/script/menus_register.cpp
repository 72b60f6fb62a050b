/*
 * Ties twelve menu behaviour classes to the lower-case names under which the registry knows them,
 * passing the same game to each. The pages derive from MenuBehaviour, which keeps the game by
 * reference rather than by copy, so the game has to outlive the behaviours made from these
 * entries.
 */
#include "ui/script/menus_register.h"

#include <memory>

#include "ui/add_behaviour.h"
#include "ui/script/career.h"
#include "ui/script/levelitem.h"
#include "ui/script/lobby.h"
#include "ui/script/option.h"
#include "ui/script/small_pages.h"
#include "ui/script/title.h"

namespace racecore {

void RegisterMenuBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<StartGame>(registry, "startgame", game);
  AddGameBehaviour<GameLobby>(registry, "gamelobby", game);
  AddGameBehaviour<Career>(registry, "career", game);
  AddGameBehaviour<UnlockLevel>(registry, "unlocklevel", game);
  AddGameBehaviour<LevelItem>(registry, "levelitem", game);
  AddGameBehaviour<CarConfirm>(registry, "carconfirm", game);
  AddGameBehaviour<Option>(registry, "option", game);
  AddGameBehaviour<HelpList>(registry, "helplist", game);
  AddGameBehaviour<About>(registry, "about", game);
  AddGameBehaviour<Agreement>(registry, "agreement", game);
  AddGameBehaviour<DxAbout>(registry, "dxabout", game);
  AddGameBehaviour<Exit>(registry, "exit", game);
}

}  // namespace racecore
