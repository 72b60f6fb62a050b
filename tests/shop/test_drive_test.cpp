// After a test drive: the offer to buy the test car with its second chance,
// the car sheet, and the dialog that starts the next test drive.

#include "ui/script/test_drive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "race/race_support.h"
#include "scripts/game.h"
#include "shop/shop_support.h"

namespace racecore::shop_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The first car of the catalogue sold for gold and the first sold for crystals.
int GoldCar(const Game& game) {
  // Car indices run from 1 to GetCarCount() inclusive, which leaves 0 free to mean that no such
  // car was found.
  for (int i = 1; i <= game.property_car.GetCarCount(); ++i) {
    if (game.property_car.Row(i)->gold > 0) return i;
  }
  return 0;
}
int CrystalCar(const Game& game) {
  for (int i = 1; i <= game.property_car.GetCarCount(); ++i) {
    // Gold takes precedence: a car with a price in both currencies counts as a gold car and is
    // passed over here.
    if (game.property_car.Row(i)->gold <= 0 && game.property_car.Row(i)->cry > 0) return i;
  }
  return 0;
}

// Runs the offer from the title, without a race scene. A test picks a car, sets its record and the
// wallet, and only then calls Offer.
class CarSaleTest : public ::testing::Test {
 protected:
  // The title page is closed so that it does not appear among the page changes the tests compare.
  CarSaleTest() : s(AtTitle()) { s->game.ui.Close("startgame"); }

  // The test-drive level selected with `car` as its test car, the offer open.
  void Offer(int car) {
    // Type 0, index 2 is the level of the first test-drive offer. It must be selected first, since
    // the next lines change the data of the selected level.
    s->game.levelinfo.SelectLevel(0, 2);
    // In a helper, a failed ASSERT returns from the helper only; the test that called it goes on.
    ASSERT_TRUE(s->game.levelinfo.m_levelData.has_value());
    // Must be set before the window opens, because the offer is built for the car it finds here.
    s->game.levelinfo.m_levelData->m_testDrive = car;
    s->game.ui.OpenWindow("buycar");
  }
  // Dereferences the result of GetRecord, so the car index must be one that has a record; the 0
  // that GoldCar and CrystalCar return for "none" is not a car.
  CarRecord& Record(int car) { return *s->game.record_car.GetRecord(car); }
  std::string Price() { return TextOf(*s, "buycar", "st_price_sale"); }

  std::unique_ptr<Session> s;
};

// The record's sale field carries the state: 0 gives the discounted first offer, and continuing
// from it sets 1 and shows the second chance at the same price. An offer that opens with 1 has the
// full price and no second chance.
TEST_F(CarSaleTest, FirstOfferIsDiscountedSecondChanceKeepsItLaterOffersAreFull) {
  const int car = GoldCar(s->game);
  const double list = s->game.property_car.Row(car)->gold;
  // The discount is a fifth, rounded down: a list price of 999 gives 799.2 and is shown as 799.
  const std::string discounted = NumberText(std::floor(list * 0.8));
  Record(car).unlock = false;
  Record(car).sale = 0;
  s->game.currency.m_cash = 0;

  Offer(car);
  EXPECT_TRUE(s->IsOpen("test_drive_data"));
  EXPECT_TRUE(Shown(*s, "buycar", "st_half"));
  EXPECT_TRUE(Shown(*s, "buycar", "pane_buycar"));
  EXPECT_FALSE(Shown(*s, "buycar", "pane_promotion_sale"));
  EXPECT_EQ(Price(), discounted);
  EXPECT_EQ(TextOf(*s, "buycar", "st_price2_sale"), discounted);
  EXPECT_EQ(KeyOf(*s, "buycar", "st_currency_sale"), "dot_money");
  EXPECT_THAT(Control(*s, "buycar", "st_price_sale")->TextColor(), ElementsAre(1, 1, 0.341));

  // On a first offer, continue does not leave yet. It swaps the buying pane for the second-chance
  // pane and hides itself.
  Tap(*s, "buycar", "btn_continue_sale");
  EXPECT_TRUE(Shown(*s, "buycar", "pane_promotion_sale"));
  EXPECT_FALSE(Shown(*s, "buycar", "pane_buycar"));
  EXPECT_FALSE(Shown(*s, "buycar", "btn_continue_sale"));
  EXPECT_EQ(TextOf(*s, "buycar", "st_price2_sale"), discounted);
  EXPECT_EQ(Record(car).sale, 1);

  // The back key on the second-chance pane leaves.
  const std::size_t mark = Mark(*s);
  Key(*s, 27);
  // The order is checked as well: both offer windows close before the lobby opens.
  EXPECT_THAT(PageChangesSince(*s, mark),
              ElementsAre("close test_drive_data", "close buycar", "open window Racing_model", "open window Shenya",
                          "open dialog regbox"));
  EXPECT_EQ(s->game.property_car.GetCurCarIndex(), car) << "the test car is the current car";
  EXPECT_THAT(NamesSince(*s, mark, "music"), ElementsAre(s->game.ui_sound.music_main_page));
  // Closes the lobby pages that leaving has opened. Otherwise the check near the end that
  // Racing_model is open would pass without continue doing anything.
  s->game.ui.Close("regbox");
  s->game.ui.Close("Racing_model");

  // The record's sale is 1 from the first round and is left so on purpose; that is what makes this
  // a later offer.
  Offer(car);
  EXPECT_FALSE(Shown(*s, "buycar", "st_half"));
  EXPECT_EQ(Price(), NumberText(list));
  const std::size_t later = Mark(*s);
  Tap(*s, "buycar", "btn_continue_sale");
  EXPECT_FALSE(s->IsOpen("buycar")) << "no second chance: continue goes to the lobby";
  EXPECT_TRUE(s->IsOpen("Racing_model"));
  EXPECT_THAT(PageChangesSince(*s, later), Contains("close buycar"));
}

// The crystal offer uses the same discount and rounding as the gold one, but another currency icon
// and text colour.
TEST_F(CarSaleTest, ACrystalCarIsOfferedInCyanCrystalsFloored) {
  const int car = CrystalCar(s->game);
  ASSERT_NE(car, 0);
  Record(car).sale = 0;
  Offer(car);
  const double list = s->game.property_car.Row(car)->cry;
  EXPECT_EQ(Price(), NumberText(std::floor(list * 0.8)));
  EXPECT_EQ(KeyOf(*s, "buycar", "st_currency2_sale"), "dot_suij");
  EXPECT_THAT(Control(*s, "buycar", "st_price2_sale")->TextColor(), ElementsAre(0.627, 1, 1));
  auto* sale = BehaviourOf<CarSale>(*s, "buycar");
  ASSERT_NE(sale, nullptr);
  // The gold price stays 0 for a crystal car, so that only one currency can be charged.
  EXPECT_EQ(sale->m_gold, 0);
}

TEST_F(CarSaleTest, BuyingOwnsTheCarWithFullLifeOnceAndContinueLeavesAtOnce) {
  const int car = GoldCar(s->game);
  Record(car).unlock = false;
  Record(car).sale = 0;
  // Set low so that the refill to max_life, which comes with the purchase, can be seen.
  Record(car).life = 10;
  s->game.currency.m_cash = 100000;
  Offer(car);
  const double price = std::floor(s->game.property_car.Row(car)->gold * 0.8);
  const std::size_t mark = Mark(*s);
  // Buying at the first offer charges the discounted price, sets unlock, refills the life and
  // hides both buying panes. Only continue remains.
  Tap(*s, "buycar", "btn_buy_sale");
  EXPECT_TRUE(Record(car).unlock);
  EXPECT_EQ(Record(car).life, s->game.property_car.Row(car)->max_life);
  EXPECT_EQ(s->game.currency.GetCash(), 100000 - price);
  EXPECT_THAT(NoticesSince(*s, mark),
              ElementsAre("purchase_car_test " + std::string(s->game.property_car.Row(car)->name)));
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_buy_car), 1u);
  EXPECT_FALSE(Shown(*s, "buycar", "pane_buycar"));
  EXPECT_FALSE(Shown(*s, "buycar", "pane_promotion_sale"));
  EXPECT_TRUE(Shown(*s, "buycar", "btn_continue_sale"));
  // No race scene here: the effect is skipped with one line.
  EXPECT_THAT(LogSince(*s, mark), Contains("carsale: no car \"Player\" in the race scene for the purchase effect"));

  // Whatever still reaches a buy button buys nothing more.
  s->Click("buycar", "btn_buynow_sale");
  // The click before this goes to the buy button of the second-chance pane, which is hidden by
  // now. The cash must still be short by one price only.
  EXPECT_EQ(s->game.currency.GetCash(), 100000 - price);

  // The sale field is still 0, which for a car not bought would bring up the second chance. As the
  // car is owned, continue leaves at once and the field stays 0.
  Tap(*s, "buycar", "btn_continue_sale");
  EXPECT_FALSE(s->IsOpen("buycar"));
  EXPECT_EQ(Record(car).sale, 0) << "a bought car needs no second chance";
}

// With 1 in cash the purchase is refused: no cash is taken, the car stays locked and the top-up
// dialog opens over an offer that can still be accepted.
TEST_F(CarSaleTest, AShortWalletOpensTheTopUpAndBuysNothing) {
  const int car = GoldCar(s->game);
  Record(car).unlock = false;
  s->game.currency.m_cash = 1;
  Offer(car);
  Tap(*s, "buycar", "btn_buy_sale");
  EXPECT_FALSE(Record(car).unlock);
  EXPECT_EQ(s->game.currency.GetCash(), 1);
  EXPECT_TRUE(s->IsOpen("mini_iap"));
  EXPECT_TRUE(Shown(*s, "buycar", "pane_buycar")) << "the offer stays as it was";
}

TEST_F(CarSaleTest, TheWalletIsShownFlooredEveryFrame) {
  Offer(GoldCar(s->game));
  // Changed after the window is open, so the new amounts can reach the text only through the frame
  // below. 1234.9 must read 1234, which rounding to the nearest would turn into 1235.
  s->game.currency.m_cash = 1234.9;
  s->game.currency.m_crystal = 5.5;
  s->Frame(1.0 / 60);
  EXPECT_EQ(TextOf(*s, "buycar", "st_cash_sale"), "1234");
  EXPECT_EQ(TextOf(*s, "buycar", "st_crystal_sale"), "5");
}

// Runs a real race instead of using the fixture, because the purchase effect needs the player's
// car in the scene. The fixture's tests take the other path, where the effect is skipped with a
// log line.
TEST(CarSaleRace, BuyingInTheRaceScenePlaysTheEffectOnThePlayersCar) {
  Session s;
  s.Boot();
  s.game.record_racer.m_tutorial_beginner = true;
  ASSERT_TRUE(race_test::RunToRaceBegin(s, 0, 2));
  // The car comes from the level as it is, so the test does not know which currency it is sold
  // for. Both wallets are therefore filled below.
  const int car = s.game.levelinfo.GetCurLevel()->m_testDrive;
  s.game.record_car.GetRecord(car)->unlock = false;
  s.game.currency.m_cash = 1e6;
  s.game.currency.m_crystal = 1e6;
  s.game.ui.OpenWindow("buycar");
  const std::size_t mark = Mark(s);
  ASSERT_TRUE(s.Click("buycar", "btn_buy_sale"));
  EXPECT_THAT(NamesSince(s, mark, "effect"), ElementsAre(CarSale::kBuyEffect));
  ASSERT_TRUE(s.Click("buycar", "btn_continue_sale"));
  // The level manager must be gone once the lobby is open, so that no race goes on behind it.
  EXPECT_EQ(s.game.levelinfo.m_levelManager, nullptr) << "leaving ends the race scene";
  EXPECT_TRUE(s.IsOpen("Racing_model"));
}

// --- Car sheet ---

TEST(CarSheet, BarsFillByTheBoundsOfEachProperty) {
  const auto s = AtTitle();
  s->game.levelinfo.SelectLevel(0, 2);
  s->game.ui.OpenWindow("test_drive_data");
  auto* sheet = BehaviourOf<TestDriveData>(*s, "test_drive_data");
  ASSERT_NE(sheet, nullptr);
  struct Case {
    double speed, accl, ctrl, nos;
    double speedFill, acclFill, ctrlFill, nosFill;
  };
  // Values outside the bounds are kept to 0 or 1. The accl bar runs the other way, so 2 fills it
  // while 7 and 9 leave it empty. For ctrl, 6 is empty and 15 gives (15 - 6) / 19, while 30 is
  // past the top and gives 1.
  for (const Case& c : {Case{300, 7, 15, 23, 0.5, 0, 9.0 / 19, 0.5}, Case{450, 2, 6, 36, 1, 1, 0, 1},
                        Case{100, 9, 30, 5, 0, 0, 1, 0}}) {
    // A new mark on each pass, so that only the four bar calls of this SetData are collected.
    const std::size_t mark = Mark(*s);
    sheet->SetData(c.speed, c.accl, c.ctrl, c.nos);
    std::vector<std::string> to;
    std::vector<double> at;
    // Each bar is filled by a "clip to" call whose parameter is the filled part from 0 to 1. Names
    // and values go into two lists so that the order and the numbers can be checked apart.
    for (const HostCall& call : CallsSince(*s, mark, "clip to")) {
      to.push_back(call.name);
      at.push_back(std::get<double>(call.param));
    }
    EXPECT_THAT(to, ElementsAre("test_drive_data.bar_speed", "test_drive_data.bar_accl", "test_drive_data.bar_ctrl",
                                "test_drive_data.bar_nos"));
    // Stops before the indexing below if a bar call is missing.
    ASSERT_EQ(at.size(), 4u);
    EXPECT_DOUBLE_EQ(at[0], c.speedFill);
    EXPECT_DOUBLE_EQ(at[1], c.acclFill);
    EXPECT_DOUBLE_EQ(at[2], c.ctrlFill);
    EXPECT_DOUBLE_EQ(at[3], c.nosFill);
    // The text shows the value as given, even where the bar is at its limit: 30 is written as 30
    // with the bar at 1.
    EXPECT_EQ(TextOf(*s, "test_drive_data", "dt_value_ctrl"), NumberText(c.ctrl));
  }
  // The clip names do not follow the bar names: bar_ctrl runs ani_mask_nos.
  EXPECT_THAT(Control(*s, "test_drive_data", "bar_ctrl")->RunningClips(), ElementsAre("ani_mask_nos"));
  EXPECT_THAT(Control(*s, "test_drive_data", "bar_accl")->RunningClips(), ElementsAre("ani_mask_jiashu"));
}

TEST(CarSheet, OpeningShowsTheTestCarsLevelOneValuesClassAndName) {
  const auto s = AtTitle();
  s->game.levelinfo.SelectLevel(0, 2);
  const int car = s->game.levelinfo.GetCurLevel()->m_testDrive;
  const CarRow& row = *s->game.property_car.Row(car);
  s->game.ui.OpenWindow("test_drive_data");
  // Entry 0 of each property array is the value at level one, which the sheet shows whatever
  // upgrades the player's own car has.
  EXPECT_EQ(TextOf(*s, "test_drive_data", "dt_value_speed"), NumberText(row.topSpeed[0]));
  EXPECT_EQ(TextOf(*s, "test_drive_data", "dt_value_accl"), NumberText(row.accelerate[0]));
  // Name and class are compared by key and not by text, so the check does not depend on the
  // language.
  EXPECT_EQ(KeyOf(*s, "test_drive_data", "dt_car_name"), row.name);
  EXPECT_EQ(KeyOf(*s, "test_drive_data", "img_car_rank"), PropertyCar::GetCarRankIcon(row.level));
  char rating[32];
  // The rating always has one decimal, so a rate of 7 must read 7.0.
  std::snprintf(rating, sizeof rating, "%.1f", s->game.property_car.GetCarRate(car));
  EXPECT_EQ(TextOf(*s, "test_drive_data", "dt_score"), rating);
}

// --- Test-drive offer dialog ---

TEST(TestDriverPop, OkStartsTheOfferedDriveOnItsLevelAndMarksItActive) {
  // The dialog offers the first drive that is not finished. Offer 1 needs no setup, while offer 2
  // comes up only once the first is marked finished.
  for (const int offer : {1, 2}) {
    SCOPED_TRACE(offer);
    const auto s = AtLobby();
    if (offer == 2) s->game.promotion.testdrive_data[0].finish = true;
    s->game.ui.OpenDialog("testdriver_pop");
    const std::size_t mark = Mark(*s);
    Tap(*s, "testdriver_pop", "btn_ok_testdriver");
    EXPECT_EQ(s->game.levelinfo.m_type, 0);
    // Offer 1 is on level index 2 and offer 2 on index 3, while their entries in testdrive_data
    // are at 0 and 1.
    EXPECT_EQ(s->game.levelinfo.m_index, offer + 1);
    EXPECT_TRUE(s->game.promotion.testdrive_data[static_cast<std::size_t>(offer - 1)].active);
    // Starting a drive leaves the lobby for the start page, as any race does.
    EXPECT_FALSE(s->IsOpen("Racing_model"));
    EXPECT_TRUE(s->IsOpen("start_page"));
    EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_button_start), 1u);
  }
}

TEST(TestDriverPop, WithEveryOfferOverOkOnlyCloses) {
  const auto s = AtLobby();
  // Loops by reference, because a copy would leave the game's own drives unfinished.
  for (TestDrive& drive : s->game.promotion.testdrive_data) drive.finish = true;
  s->game.ui.OpenDialog("testdriver_pop");
  const std::size_t mark = Mark(*s);
  Tap(*s, "testdriver_pop", "btn_ok_testdriver");
  // The exact list shows that OK did nothing but close the dialog: no start page opens and the
  // lobby stays.
  EXPECT_THAT(PageChangesSince(*s, mark), ElementsAre("close testdriver_pop"));
  EXPECT_TRUE(s->IsOpen("Racing_model"));
  for (const TestDrive& drive : s->game.promotion.testdrive_data) EXPECT_FALSE(drive.active);
}

TEST(TestDriverPop, CancelAndBackKeyClose) {
  const auto s = AtLobby();
  s->game.ui.OpenDialog("testdriver_pop");
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("testdriver_pop"));
  s->game.ui.OpenDialog("testdriver_pop");
  Tap(*s, "testdriver_pop", "btn_cancel_testdriver");
  EXPECT_FALSE(s->IsOpen("testdriver_pop"));
  EXPECT_TRUE(s->IsOpen("Racing_model"));
  // Checked after both ways of closing, so neither the back key nor the cancel button may have
  // started the offered drive.
  EXPECT_FALSE(s->game.promotion.testdrive_data[0].active);
}

}  // namespace
}  // namespace racecore::shop_test
