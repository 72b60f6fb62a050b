/*
 * Ties six names to the repair, info and exchange behaviours through the shared AddGameBehaviour
 * template. The string is the link to a type, so renaming one here also means renaming it wherever
 * it is looked up.
 */
#include "ui/script/repair_register.h"

#include <memory>
#include <string>

#include "ui/add_behaviour.h"
#include "ui/script/exchange.h"
#include "ui/script/fix.h"
#include "ui/script/infopage.h"
#include "ui/script/maintain.h"

namespace racecore {

void RegisterRepairBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<Maintain>(registry, "maintain", game);
  AddGameBehaviour<FixState>(registry, "fixstate", game);
  AddGameBehaviour<Fix>(registry, "fix", game);
  AddGameBehaviour<InfoPage>(registry, "infopage", game);
  AddGameBehaviour<Exchange>(registry, "exchange", game);
  AddGameBehaviour<MarketPop>(registry, "market_pop", game);
}

}  // namespace racecore
