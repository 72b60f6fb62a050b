/*
 * Maps node type names to factories, each making a new node that its caller owns.
 */
#include "entity/guide_register.h"

#include <memory>

#include "entity/menu_guides.h"
#include "entity/rank_guide.h"
#include "entity/repair_guides.h"

namespace racecore {

// The factories hold game by reference and run after this function returns, so game must outlive
// their last use by the registry.
void RegisterGuideNodes(EntityBehaviourRegistry& registry, Game& game) {
  registry.Add("tutorial_buy_car", [&game] { return std::make_unique<TutorialBuyCar>(game); });
  registry.Add("guide_continue", [&game] { return std::make_unique<GuideContinue>(game); });
  registry.Add("guide_continue_listener", [&game] { return std::make_unique<GuideContinueListener>(game); });
  // The before and after nodes share one class, told apart by the flag alone.
  registry.Add("tutorial_fix_before", [&game] { return std::make_unique<TutorialFixText>(game, false); });
  registry.Add("tutorial_fix_after", [&game] { return std::make_unique<TutorialFixText>(game, true); });
  registry.Add("tutorial_fix_listener", [&game] { return std::make_unique<TutorialFixListener>(game); });
  registry.Add("tutorial_maintain_guide", [&game] { return std::make_unique<TutorialMaintainGuide>(game); });
  registry.Add("tutorial_rank_guide", [&game] { return std::make_unique<TutorialRankGuide>(game); });
}

}  // namespace racecore
