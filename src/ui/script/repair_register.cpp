#include "ui/script/repair_register.h"

#include <memory>
#include <string>

#include "ui/script/exchange.h"
#include "ui/script/fix.h"
#include "ui/script/infopage.h"
#include "ui/script/maintain.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterRepairBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<Maintain>(registry, "maintain", game);
  Add<FixState>(registry, "fixstate", game);
  Add<Fix>(registry, "fix", game);
  Add<InfoPage>(registry, "infopage", game);
  Add<Exchange>(registry, "exchange", game);
  Add<MarketPop>(registry, "market_pop", game);
}

}  // namespace racecore
