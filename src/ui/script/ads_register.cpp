/*
 * Binds the behaviour names of the pop-up, promotion, rating and social pages to their classes,
 * each through AddGameBehaviour with the shared game.
 */
#include "ui/script/ads_register.h"

#include <memory>
#include <string>

#include "host/behaviour.h"
#include "ui/add_behaviour.h"
#include "ui/adpop/pop_pages.h"
#include "ui/adpop/reward_item.h"
#include "ui/script/promo_pages.h"
#include "ui/script/social_pages.h"

namespace racecore {

// The first four classes live in the nested adpop namespace and are written qualified; the others
// are visible from racecore. Similar names stand for separate classes: "pop_moregame",
// "admoregame" and "moregame" are three, "rate" and "ratestar" two, so one can't replace another.
void RegisterAdsAndSocialBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<adpop::PopMain>(registry, "pop_main", game);
  AddGameBehaviour<adpop::PopGet>(registry, "pop_get", game);
  AddGameBehaviour<adpop::PopMoreGame>(registry, "pop_moregame", game);
  AddGameBehaviour<adpop::RewardItem>(registry, "rewarditem", game);
  AddGameBehaviour<AdBanner>(registry, "adbanner", game);
  AddGameBehaviour<AdMoreGame>(registry, "admoregame", game);
  AddGameBehaviour<MoreGame>(registry, "moregame", game);
  AddGameBehaviour<SnsVideo>(registry, "sns_video", game);
  AddGameBehaviour<Rate>(registry, "rate", game);
  AddGameBehaviour<RateStar>(registry, "ratestar", game);
  AddGameBehaviour<GooglePlus>(registry, "googleplus", game);
  AddGameBehaviour<FacebookLogin>(registry, "facebooklogin", game);
  AddGameBehaviour<ICloud>(registry, "icloud", game);
  AddGameBehaviour<Support>(registry, "support", game);
}

}  // namespace racecore
