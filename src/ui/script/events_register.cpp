#include "ui/script/events_register.h"

#include <memory>
#include <string>

#include "ui/script/city_boards.h"
#include "ui/script/event_pages.h"
#include "ui/script/events_list.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterEventBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<RaceInfo>(registry, "raceinfo", game);
  Add<RaceInfoItem>(registry, "raceinfoitem", game);
  Add<RaceRoom>(registry, "raceroom", game);
  Add<RaceRank>(registry, "racerank", game);
  Add<Record>(registry, "record", game);
  Add<DuiHuan>(registry, "duihuan", game);
  Add<RankList>(registry, "ranklist", game);
  Add<RankItem>(registry, "rankitem", game);
  Add<Leaderboard>(registry, "leaderboard", game);
}

}  // namespace racecore
