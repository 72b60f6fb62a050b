#include "ui/script/shop_register.h"

#include <memory>
#include <string>
#include <utility>

#include "ui/script/promotion_pages.h"
#include "ui/script/reward_pages.h"
#include "ui/script/shop.h"
#include "ui/script/test_drive.h"

namespace racecore {

namespace {

template <class Behaviour>
void Add(BehaviourRegistry& registry, std::string name, Game& game) {
  registry.Add(std::move(name), [&game] { return std::make_unique<Behaviour>(game); });
}

// A gift-pack dialog with its own pack and its purchase notice number.
void AddPack(BehaviourRegistry& registry, std::string name, Game& game, int offer, int notice) {
  registry.Add(std::move(name),
               [&game, offer, notice] { return std::make_unique<GiftPackDialog>(game, offer, notice); });
}

}  // namespace

void RegisterShopBehaviours(BehaviourRegistry& registry, Game& game) {
  Add<AchvTip>(registry, "achvtip", game);
  Add<DailyCheckPage>(registry, "dailycheck", game);
  Add<RewardDialog>(registry, "dialog_get_crystal", game);
  Add<CarSale>(registry, "carsale", game);
  Add<TestDriveData>(registry, "test_drive_data", game);
  Add<TestDriverPop>(registry, "testdriver_pop", game);
  Add<Shop>(registry, "shop", game);
  Add<VipUpgrade>(registry, "vipupgrade", game);
  Add<CarPackage>(registry, "carpackage", game);
  AddPack(registry, "gift_lv1", game, 3, 2);
  AddPack(registry, "gift_lv2", game, 4, 3);
  AddPack(registry, "gift_lv3", game, 2, 1);
  Add<PromotionPage>(registry, "promotionpage", game);
  Add<Tencent>(registry, "tencent", game);
}

}  // namespace racecore
