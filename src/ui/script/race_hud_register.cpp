/*
 * Ties four names to factories that build the matching behaviour when called. The factories hold
 * the game by reference, so it must outlive the registry that stores them.
 */
#include "ui/script/race_hud_register.h"

#include <memory>

#include "ui/script/hud.h"
#include "ui/script/loading.h"
#include "ui/script/race_controls.h"

namespace racecore {

void RegisterRaceHudBehaviours(BehaviourRegistry& registry, Game& game) {
  registry.Add("loading", [&game] { return std::make_unique<Loading>(game); });
  registry.Add("hud", [&game] { return std::make_unique<Hud>(game); });
  registry.Add("map", [&game] { return std::make_unique<Map>(game); });
  registry.Add("carbreak", [&game] { return std::make_unique<CarBreak>(game); });
}

}  // namespace racecore
