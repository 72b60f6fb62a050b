// The timed offers and the guide-tip keys.

#include "scripts/promotion_data.h"

#include <array>

namespace racecore {

namespace {

// The packs hold spans into these arrays, which therefore need static storage.
constexpr std::array<std::string_view, 1> kPack1{"audi"};
constexpr std::array<std::string_view, 3> kPack2{"bugatti", "pagani", "koenigsegg"};
constexpr std::array<std::string_view, 3> kPack3{"aston", "m6", "maserati"};
constexpr std::array<std::string_view, 2> kPack4{"bentley", "ferrari"};
constexpr std::array<std::string_view, 2> kPack5{"p1", "lamborghini"};

// Values follow the field order crystal, time, active, finish, car, window. 5400 seconds is 90
// minutes and 4200 is 70.
constexpr std::array<GiftPack, 5> kPacks{{
    {0, 5400, false, false, kPack1, "chuxiao"},
    {0, 5400, false, false, kPack2, "gift_lv3"},
    {0, 4200, false, false, kPack3, "gift_lv1"},
    {0, 5400, false, false, kPack4, "gift_lv2"},
    {0, 5400, false, false, kPack5, "gift_lv3"},
}};

// Here the car comes before the time, unlike in the packs; 1800 seconds is 30 minutes.
constexpr std::array<TestDrive, 2> kTestDrives{{
    {300, "lamborghini", 1800, false, false},
    {900, "koenigsegg", 2800, false, false},
}};

// The order must match the GUIDE_ and REWARD_ constants: REWARD_M6 is 12 and reads entry 11,
// "reward_m6". A key inserted in the middle shifts all later tips.
constexpr std::array<std::string_view, 14> kGuideTips{
    "guide_task",      "guide_vip",        "guide_pack",     "guide_upgrade",    "guide_paint",
    "guide_rank",      "guide_paint_free", "guide_maintain", "guide_maintain_1", "guide_maintain_2",
    "guide_upgrade_2", "reward_m6",        "guide_3_win",    "guide_3_lose",
};

// Every offer runs for a while and grants a car; packs name their dialog.
constexpr bool OffersAreSound() {
  for (const GiftPack& pack : kPacks) {
    if (pack.time <= 0 || pack.crystal < 0 || pack.car.empty() || pack.window.empty()) return false;
    // A pack shipped as active or finished would be passed over by Promotion::Active and never
    // started.
    if (pack.active || pack.finish) return false;
  }
  for (const TestDrive& offer : kTestDrives) {
    if (offer.time <= 0 || offer.crystal < 0 || offer.car.empty() || offer.active || offer.finish) return false;
  }
  return true;
}
// A bad table entry stops the build instead of surfacing in play.
static_assert(OffersAreSound());

}  // namespace

std::span<const GiftPack> PromotionData() { return kPacks; }
std::span<const TestDrive> TestdriveData() { return kTestDrives; }
std::span<const std::string_view> GuideTipKeys() { return kGuideTips; }

}  // namespace racecore
