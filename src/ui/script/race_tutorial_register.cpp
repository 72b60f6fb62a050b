/*
 * Ties the name "tutorial" to a factory that builds the hint box around the shared game.
 */
#include "ui/script/race_tutorial_register.h"

#include <memory>

#include "ui/script/tutorial.h"

namespace racecore {

void RegisterRaceTutorialBehaviours(BehaviourRegistry& registry, Game& game) {
  registry.Add("tutorial", [&game] { return std::make_unique<Tutorial>(game); });
}

}  // namespace racecore
