/*
 * Fills one registry with the behaviours of the screens: the logo is added directly, the rest by
 * one function per group of pages. The same registry and game pass through each call.
 */
#include "ui/script/register.h"

#include <memory>

#include "ui/script/ads_register.h"
#include "ui/script/events_register.h"
#include "ui/script/garage_register.h"
#include "ui/script/guide_register.h"
#include "ui/script/lan_register.h"
#include "ui/script/logo.h"
#include "ui/script/menus_register.h"
#include "ui/script/race_hud_register.h"
#include "ui/script/race_tutorial_register.h"
#include "ui/script/register_race_flow.h"
#include "ui/script/repair_register.h"
#include "ui/script/shop_register.h"

namespace racecore {

void RegisterUiScriptBehaviours(BehaviourRegistry& registry, Game& game) {
  // The factory captures the game by reference, so the game must still exist when a page is built,
  // long after this function has returned.
  registry.Add("logo", [&game] { return std::make_unique<Logo>(game); });
  RegisterMenuBehaviours(registry, game);
  RegisterRaceFlowBehaviours(registry, game);
  RegisterRaceHudBehaviours(registry, game);
  RegisterAdsAndSocialBehaviours(registry, game);
  RegisterGarageBehaviours(registry, game);
  RegisterRaceTutorialBehaviours(registry, game);
  RegisterRepairBehaviours(registry, game);
  RegisterEventBehaviours(registry, game);
  RegisterLanBehaviours(registry, game);
  RegisterShopBehaviours(registry, game);
  RegisterGuideBehaviours(registry, game);
}

}  // namespace racecore
