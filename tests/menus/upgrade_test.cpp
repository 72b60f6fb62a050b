// The garage's upgrade page: rows and prices through the VIP and sale
// factors, one step, upgrade-all, a short wallet and a price of nothing.

#include "ui/script/upgrade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "menus/menus_support.h"
#include "scripts/system_event.h"

namespace racecore::menus_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Indices into the car table and the car records, which count from 1.
constexpr int kAudiTT = 1;
constexpr int kPorsche = 2;

// The lobby frame on the garage with the car owned, set up, and its upgrade page open.
std::unique_ptr<Session> AtUpgrade(int car, int vip = 0, double modify = -1, int speedLevel = 1) {
  MenuOptions options;
  options.channel = "ios";
  auto s = AtLobby(options);
  // VIP level, ownership and speed are written before the car is chosen and the page opened, so
  // the rows are built from them. Changing them later needs the page opened again.
  s->game.currency.m_vip_lv = vip;
  s->game.record_car.BuyCar(car);
  s->game.record_car.GetRecord(car)->speed = speedLevel;
  const std::string name(s->game.property_car.Row(car)->name);
  // A negative modify means that no sale is set at all. Zero has to pass this test, because a sale
  // of 0 is a case of its own with a price of 0.
  if (modify >= 0) s->bridge.SetPromotionValue("modify", name, modify);
  dynamic_cast<GarageViewOps*>(Control(*s, "Shenya", "garage")->GetBehaviour())->SetCarByIndex(car);
  Tap(*s, "Shenya", "btn_upgrade_car");
  return s;
}

struct RowCase {
  // Also used as the generated test name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* label;
  int vip;
  double modify;
  int level;
  // Price and icon are compared only below level 5; at the top the row shows the maximum mark
  // instead, so both may be empty.
  const char* price;
  const char* icon;
  const char* listBeside;  // "" when hidden
  const char* all;
  const char* allBeside;
  // GoogleTest finds this by argument lookup and prints the label, where it would otherwise dump
  // the bytes of the struct.
  friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.label; }
};

class UpgradeRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(UpgradeRows, TheTopSpeedRowAndUpgradeAllOfTheAudiTT) {
  const RowCase& c = GetParam();
  auto s = AtUpgrade(kAudiTT, c.vip, c.modify, c.level);
  EXPECT_EQ(TextOf(*s, "page_upgrade", "st_level1"), "Lv" + std::to_string(c.level));
  // Five is the top level: the price and the new value give way to the maximum mark.
  const bool below = c.level < 5;
  EXPECT_EQ(Shown(*s, "page_upgrade", "st_price1"), below);
  EXPECT_EQ(Shown(*s, "page_upgrade", "st_max1"), !below);
  EXPECT_EQ(Shown(*s, "page_upgrade", "st_new1"), below);
  if (below) {
    EXPECT_EQ(TextOf(*s, "page_upgrade", "st_price1"), c.price);
    EXPECT_EQ(KeyOf(*s, "page_upgrade", "st_currency1"), c.icon);
  }
  // The conversion to std::string is needed, since comparing the const char* with a literal would
  // compare addresses and not text.
  EXPECT_EQ(Shown(*s, "page_upgrade", "st_origin_price1"), std::string(c.listBeside) != "");
  if (std::string(c.listBeside) != "") {
    EXPECT_EQ(TextOf(*s, "page_upgrade", "st_origin_price1"), c.listBeside);
  }
  // Checked at level 5 as well: only the speed row is at its top there, so upgrade-all still has a
  // price.
  EXPECT_EQ(TextOf(*s, "page_upgrade", "st_price_all"), c.all);
  EXPECT_EQ(Shown(*s, "page_upgrade", "st_origin_price_all"), std::string(c.allBeside) != "");
  if (std::string(c.allBeside) != "") {
    EXPECT_EQ(TextOf(*s, "page_upgrade", "st_origin_price_all"), c.allBeside);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, UpgradeRows,
    ::testing::Values(RowCase{"Level1Cash300", 0, -1, 1, "300", "dot_money", "", "5", ""},
                      RowCase{"Level2Cash500", 0, -1, 2, "500", "dot_money", "", "5", ""},
                      RowCase{"Level3Cash900", 0, -1, 3, "900", "dot_money", "", "5", ""},
                      RowCase{"Level4FourCrystals", 0, -1, 4, "4", "dot_suij", "", "5", ""},
                      RowCase{"Level5TheMaximumMark", 0, -1, 5, "", "", "", "5", ""},
                      RowCase{"Vip5UpgradeAllForTwo", 5, -1, 1, "120", "dot_money", "300", "2", "5"},
                      RowCase{"Vip3ModifyHalfOn500", 3, 0.5, 2, "150", "dot_money", "500", "1", "5"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(UpgradePage, OneTopSpeedStepPaysRaisesTheCarAndTellsEveryone) {
  auto s = AtUpgrade(kPorsche);
  const double cash = s->game.currency.m_cash;
  // The price is read from the page before the tap, so the check ties what is paid to what was
  // shown, and it must be read now because the row moves on to the next step.
  const std::string price = TextOf(*s, "page_upgrade", "st_price1");
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_upgrade", "btn_speed_upgrade");
  EXPECT_EQ(s->game.record_car.GetRecord(kPorsche)->speed, 2);
  EXPECT_EQ(s->game.currency.m_cash, cash - std::stod(price));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("upgrade porsche_speed_2"));
  EXPECT_THAT(NamesSince(*s, mark, "world effect"), ElementsAre("scene/effects/car_effects/dec_car_upgrade.zdx"));
  EXPECT_THAT(NamesSince(*s, mark, "sound"), Contains(s->game.ui_sound.ui_button_upgrade_car));
  EXPECT_EQ(TextOf(*s, "page_upgrade", "st_score_upgrade"), "77");
  EXPECT_EQ(TextOf(*s, "page_upgrade", "st_level1"), "Lv2");
  // Keys in the stored record count cars from 0, so car 2 is saved under c1.
  EXPECT_EQ(s->Stored().at("record_car").GetNumber("c1speed"), 2);
}

TEST(UpgradePage, TheLastStepCostsCrystalsAndLeavesUpgradeAllWhileOthersAreBelow) {
  auto s = AtUpgrade(kAudiTT, 0, -1, 4);
  ASSERT_TRUE(s->Click("page_upgrade", "btn_speed_upgrade"));
  EXPECT_EQ(s->game.record_car.GetRecord(kAudiTT)->speed, 5);
  // The session starts with 99999 crystals, and the step from 4 to 5 costs 4 of them; earlier
  // steps are paid in cash.
  EXPECT_EQ(s->game.currency.m_crystal, 99999 - 4);
  EXPECT_TRUE(Shown(*s, "page_upgrade", "st_max1"));
  // Speed is at the top but the other properties are not, so there is still something for
  // upgrade-all to raise.
  EXPECT_TRUE(Shown(*s, "page_upgrade", "pane_upgrade_all"));
  const std::size_t mark = Mark(*s);
  ASSERT_TRUE(s->Click("page_upgrade", "btn_speed_upgrade"));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre()) << "at the top the button does nothing";
}

TEST(UpgradePage, UpgradeAllRaisesEveryPropertyToTheTop) {
  auto s = AtUpgrade(kAudiTT);
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_upgrade", "btn_update_all");
  EXPECT_TRUE(s->game.record_car.IsUpgradeTop(kAudiTT));
  // The whole upgrade costs 5 crystals without VIP or sale, the same figure the row table expects.
  EXPECT_EQ(s->game.currency.m_crystal, 99999 - 5);
  EXPECT_FALSE(Shown(*s, "page_upgrade", "pane_upgrade_all"));
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(Shown(*s, "page_upgrade", "st_max" + std::to_string(r))) << r;
  // One notice for the whole upgrade, not one for each property raised.
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("upgrade_full audi_tt"));
}

TEST(UpgradePage, AShortWalletOrAPriceOfNothingBuysNothing) {
  {
    SCOPED_TRACE("short wallet");
    auto s = AtUpgrade(kAudiTT);
    // One less than the 300 that the first step costs, so a comparison that is off by one would
    // let the purchase through.
    s->game.currency.m_cash = 299;
    const std::size_t mark = Mark(*s);
    ASSERT_TRUE(s->Click("page_upgrade", "btn_speed_upgrade"));
    EXPECT_EQ(s->game.record_car.GetRecord(kAudiTT)->speed, 1);
    EXPECT_EQ(s->game.currency.m_cash, 299);
    EXPECT_THAT(NamesSince(*s, mark, "log"), Contains("mini_iap"));
  }
  {
    SCOPED_TRACE("priced 0 after a sale of 0");
    // VIP 0 with a sale of 0 gives 300 * 0 = 0. Such a price must not count as free: both buttons
    // accept the click, yet nothing is raised and no notice goes out.
    auto s = AtUpgrade(kAudiTT, 0, 0);
    EXPECT_EQ(TextOf(*s, "page_upgrade", "st_price1"), "0");
    const std::size_t mark = Mark(*s);
    ASSERT_TRUE(s->Click("page_upgrade", "btn_speed_upgrade"));
    ASSERT_TRUE(s->Click("page_upgrade", "btn_update_all"));
    EXPECT_EQ(s->game.record_car.GetRecord(kAudiTT)->speed, 1);
    EXPECT_FALSE(s->game.record_car.IsUpgradeTop(kAudiTT));
    EXPECT_THAT(NoticesSince(*s, mark), ElementsAre());
  }
}

TEST(UpgradePage, TheVideoButtonShowsOnlyWhereTheBuildOffersIt) {
  auto s = AtUpgrade(kAudiTT);
  EXPECT_FALSE(Shown(*s, "page_upgrade", "btn_video_upgrade"));
  s->game.channel.m_bVideoCrystal = true;
  s->game.channel.EnableVideoBtn(4);
  // The page was built before the flags changed, so it is left and opened again to show the
  // button.
  Tap(*s, "Racing_model", "btn_return_lobby");
  Tap(*s, "Shenya", "btn_upgrade_car");
  ASSERT_TRUE(Shown(*s, "page_upgrade", "btn_video_upgrade"));
  const std::size_t mark = Mark(*s);
  // The answer is set before the click, so that it is in place when the request goes out.
  s->bridge.Answers().SetVideoAnswer(headless::VideoAnswer::Crystal);
  ASSERT_TRUE(s->Click("page_upgrade", "btn_video_upgrade"));
  EXPECT_EQ(s->game.currency.ArmedVideoAnswers(), 1);
  EXPECT_THAT(RequestsSince(*s, mark), Contains(static_cast<int>(SystemEvent::SE_VIDEO)));
  // The click only arms the answer. The crystal is credited when a frame runs, so without this
  // line the balance would still be 99999.
  s->Frame(1.0 / 60);
  EXPECT_EQ(s->game.currency.m_crystal, 99999 + 1) << "the crystal of the watched video";
}

}  // namespace
}  // namespace racecore::menus_test
