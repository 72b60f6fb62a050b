/*
 * Fills the behaviour registry, tying each behaviour name to the class that is built for it. Most
 * entries go through one template; the gift packs need a factory of their own, because their
 * constructor takes two more numbers.
 */
#include "ui/script/shop_register.h"

#include <memory>
#include <string>
#include <utility>

#include "ui/add_behaviour.h"
#include "ui/script/promotion_pages.h"
#include "ui/script/reward_pages.h"
#include "ui/script/shop.h"
#include "ui/script/test_drive.h"

namespace racecore {

namespace {

// A gift-pack dialog with its own pack and its purchase notice number.
void AddPack(BehaviourRegistry& registry, std::string name, Game& game, int offer, int notice) {
  // The game is captured by reference and must outlive the registered factory; the two numbers are
  // copied, since these parameters end with this call.
  registry.Add(std::move(name),
               [&game, offer, notice] { return std::make_unique<GiftPackDialog>(game, offer, notice); });
}

}  // namespace

void RegisterShopBehaviours(BehaviourRegistry& registry, Game& game) {
  AddGameBehaviour<AchvTip>(registry, "achvtip", game);
  AddGameBehaviour<DailyCheckPage>(registry, "dailycheck", game);
  AddGameBehaviour<RewardDialog>(registry, "dialog_get_crystal", game);
  AddGameBehaviour<CarSale>(registry, "carsale", game);
  AddGameBehaviour<TestDriveData>(registry, "test_drive_data", game);
  AddGameBehaviour<TestDriverPop>(registry, "testdriver_pop", game);
  AddGameBehaviour<Shop>(registry, "shop", game);
  AddGameBehaviour<VipUpgrade>(registry, "vipupgrade", game);
  AddGameBehaviour<CarPackage>(registry, "carpackage", game);
  // The numbers do not follow the name: "gift_lv1" sells pack 3 with notice 2.
  AddPack(registry, "gift_lv1", game, 3, 2);
  AddPack(registry, "gift_lv2", game, 4, 3);
  AddPack(registry, "gift_lv3", game, 2, 1);
  AddGameBehaviour<PromotionPage>(registry, "promotionpage", game);
  AddGameBehaviour<Tencent>(registry, "tencent", game);
}

}  // namespace racecore
