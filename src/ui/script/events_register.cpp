/*
 * Ties nine behaviour classes to the lower-case names under which they are looked up in the
 * registry, handing each the same Game to work on; the caller owns both the registry and the game,
 * which come in by reference.
 */
#include "ui/script/events_register.h"

#include <memory>
#include <string>

#include "ui/add_behaviour.h"
#include "ui/script/city_boards.h"
#include "ui/script/event_pages.h"
#include "ui/script/events_list.h"

namespace racecore {

void RegisterEventBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<RaceInfo>(registry, "raceinfo", game);
  AddGameBehaviour<RaceInfoItem>(registry, "raceinfoitem", game);
  AddGameBehaviour<RaceRoom>(registry, "raceroom", game);
  AddGameBehaviour<RaceRank>(registry, "racerank", game);
  AddGameBehaviour<Record>(registry, "record", game);
  AddGameBehaviour<DuiHuan>(registry, "duihuan", game);
  AddGameBehaviour<RankList>(registry, "ranklist", game);
  AddGameBehaviour<RankItem>(registry, "rankitem", game);
  AddGameBehaviour<Leaderboard>(registry, "leaderboard", game);
}

}  // namespace racecore
