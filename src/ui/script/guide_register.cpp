/*
 * Registers factories that hold the game by reference, so the game must outlive every use of them.
 */
#include "ui/script/guide_register.h"

#include <memory>

#include "ui/script/guide_pages.h"

namespace racecore {

void RegisterGuideBehaviours(BehaviourRegistry& registry, Game& game) {
  registry.Add("buycar", [&game] { return std::make_unique<BuyCar>(game); });
  registry.Add("guide_pop", [&game] { return std::make_unique<GuidePop>(game); });
}

}  // namespace racecore
