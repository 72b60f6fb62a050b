/*
 * Ties the names of the pages before, during and after a race to factories for their behaviours. A
 * factory runs when its page needs a behaviour, not at registration, and refers to the one shared
 * game, which must outlive the registry.
 */
#include "ui/script/register_race_flow.h"

#include <memory>

#include "ui/script/cityinfo.h"
#include "ui/script/endgame.h"
#include "ui/script/pause.h"
#include "ui/script/prepare.h"
#include "ui/script/winlose.h"

namespace racecore {

void RegisterRaceFlowBehaviours(BehaviourRegistry& registry, Game& game) {
  registry.Add("cityinfo", [&game] { return std::make_unique<CityTip>(game); });
  registry.Add("prepare", [&game] { return std::make_unique<StartLights>(game); });
  registry.Add("pause", [&game] { return std::make_unique<PauseMenu>(game); });
  registry.Add("choosectrl", [&game] { return std::make_unique<ChooseCtrl>(game); });
  registry.Add("endgame", [&game] { return std::make_unique<EndGame>(game); });
  registry.Add("winlose", [&game] { return std::make_unique<WinLose>(game); });
}

}  // namespace racecore
