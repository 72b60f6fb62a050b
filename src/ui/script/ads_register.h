#pragma once
// Registers the ad pop-up (src/ui/adpop/), its row control, the
// cross-promotion banner and exit dialogs and the social, rating and video
// dialogs.

#include "host/behaviour.h"

namespace racecore {

class Game;

void RegisterAdsAndSocialBehaviours(BehaviourRegistry& registry, Game& game);

}  // namespace racecore
