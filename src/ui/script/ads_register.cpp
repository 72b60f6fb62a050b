#include "ui/script/ads_register.h"

#include <memory>
#include <string>

#include "host/behaviour.h"
#include "ui/adpop/pop_pages.h"
#include "ui/adpop/reward_item.h"
#include "ui/script/promo_pages.h"
#include "ui/script/social_pages.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

}  // namespace

void RegisterAdsAndSocialBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<adpop::PopMain>(registry, "pop_main", game);
  Add<adpop::PopGet>(registry, "pop_get", game);
  Add<adpop::PopMoreGame>(registry, "pop_moregame", game);
  Add<adpop::RewardItem>(registry, "rewarditem", game);
  Add<AdBanner>(registry, "adbanner", game);
  Add<AdMoreGame>(registry, "admoregame", game);
  Add<MoreGame>(registry, "moregame", game);
  Add<SnsVideo>(registry, "sns_video", game);
  Add<Rate>(registry, "rate", game);
  Add<RateStar>(registry, "ratestar", game);
  Add<GooglePlus>(registry, "googleplus", game);
  Add<FacebookLogin>(registry, "facebooklogin", game);
  Add<ICloud>(registry, "icloud", game);
  Add<Support>(registry, "support", game);
}

}  // namespace racecore
