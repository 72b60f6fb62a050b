// The garage's rules in the player state: car, upgrade and paint prices
// through the VIP and sale factors, what a paint slot puts on a car, the
// repair model of a damaged car, and the guide chooser's decision table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/economy_support.h"
#include "scripts/garage_guide.h"
#include "scripts/promotion.h"

namespace racecore::economy_test {
namespace {

// Checks garage prices, paint slots, car repair and the guide's decisions. The price, paint and
// repair tests start a session, write the VIP level, a sale factor, the channel flag or a car
// record straight into its state, and then query property_car or record_car, so that state has to
// be in place before the query. The tables share one shape: a case struct, a fixture, a test body
// and a name generator. The guide table needs no session, because ChooseGarageGuide works on
// inputs and counters built by hand; the last test checks that GarageGuideInputs reads such inputs
// out of a game.
constexpr int kAudiTT = 1;
constexpr int kPorsche = 2;
constexpr int kCamaro = 3;
constexpr int kP1 = 16;

// The price is what the player pays after the factors, and list is the catalogue price before
// them. The cash flag tells whether both are gold or crystals.
struct CarPriceCase {
  std::string label;
  int car;
  int vip;
  double sale;  // -1: no sale factor set
  bool cash;
  double price;
  double list;
};

class CarPriceTable : public ::testing::TestWithParam<CarPriceCase> {};

// The row PorscheVip2Sale05 shows the order: 5500 becomes 4400 through the VIP factor, then 2200
// through the sale factor 0.5, while the list price stays 5500.
TEST_P(CarPriceTable, VipFactorFirstThenTheSaleFactorEachFloored) {
  const CarPriceCase& c = GetParam();
  auto s = Started(OnChannel("ios"));
  s->game.currency.m_vip_lv = c.vip;
  const std::string name(s->game.property_car.Row(c.car)->name);
  // The sale is keyed by the car's name from its catalogue row, not by its number. The test
  // against -0.5 tells the marker -1 from a real factor without comparing doubles for equality,
  // and a factor of 0 would still be set.
  if (c.sale >= -0.5) s->bridge.SetPromotionValue("sales", name, c.sale);
  const std::optional<ShownPrice> price = s->game.property_car.GetCarPrice(c.car);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->cash, c.cash);
  EXPECT_EQ(price->price, c.price);
  EXPECT_EQ(price->list, c.list);
  EXPECT_EQ(price->Discounted(), c.price != c.list);
  EXPECT_EQ(c.cash ? price->gold : price->crystal, c.price) << "the payment takes the shown price";
}

// A sale factor of 1 or above leaves the VIP price as it is: with 1.5 the Porsche still costs 4400
// and not 6600. The P1 is priced in crystals, and VIP 5 halves its 300 to 150.
INSTANTIATE_TEST_SUITE_P(Garage, CarPriceTable,
                         ::testing::Values(CarPriceCase{"PorscheVip0", kPorsche, 0, -1, true, 5500, 5500},
                                           CarPriceCase{"PorscheVip2Sale05", kPorsche, 2, 0.5, true, 2200, 5500},
                                           CarPriceCase{"PorscheVip2SaleOne", kPorsche, 2, 1, true, 4400, 5500},
                                           CarPriceCase{"PorscheVip2SaleAboveOne", kPorsche, 2, 1.5, true, 4400, 5500},
                                           CarPriceCase{"P1Crystals", kP1, 0, -1, false, 300, 300},
                                           CarPriceCase{"P1Vip5", kP1, 5, -1, false, 150, 300}),
                         [](const auto& info) { return info.param.label; });

TEST(CarPrice, AnUnknownCarHasNoPriceAndSaysSo) {
  auto s = Started();
  // Counted after the start, so that lines logged while starting don't count against the query.
  const std::size_t before = s->LogLines().size();
  EXPECT_FALSE(s->game.property_car.GetCarPrice(99));
  EXPECT_EQ(LogsWith(*s, "GetCarPrice"), 1);
  EXPECT_EQ(s->LogLines().size(), before + 1) << "one line, nothing else";
}

// The row picks one of the four upgrade properties, counted from 0, and level is the level the car
// has now, so the price is that of the step to the next one.
struct StepCase {
  std::string label;
  int vip;
  double modify;  // -1: none
  int row;
  int level;
  bool cash;
  double price;
  double list;
};

class UpgradeStepTable : public ::testing::TestWithParam<StepCase> {};

// For the Audi, levels 1 to 3 are paid in gold and level 4 in crystals. Both factors apply here as
// well: Vip3Modify05 takes 500 to 300 through the VIP factor and to 150 through the factor 0.5.
TEST_P(UpgradeStepTable, PaysCashWhileTheCashListHasAnEntryElseCrystals) {
  const StepCase& c = GetParam();
  auto s = Started(OnChannel("ios"));
  s->game.currency.m_vip_lv = c.vip;
  if (c.modify >= -0.5) s->bridge.SetPromotionValue("modify", "audi_tt", c.modify);
  const std::optional<ShownPrice> price = s->game.property_car.GetUpgradeStepPrice(kAudiTT, c.row, c.level);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->cash, c.cash);
  EXPECT_EQ(price->price, c.price);
  EXPECT_EQ(price->list, c.list);
}

// The list prices rise with the level: 300, 500 and 900 gold for levels 1, 2 and 3, then 4
// crystals for level 4. At VIP 5 those 4 crystals cost 1, so the fraction is dropped and not
// rounded up.
INSTANTIATE_TEST_SUITE_P(Garage, UpgradeStepTable,
                         ::testing::Values(StepCase{"SpeedLv1", 0, -1, 0, 1, true, 300, 300},
                                           StepCase{"AcclLv2", 0, -1, 1, 2, true, 500, 500},
                                           StepCase{"NosLv3", 0, -1, 2, 3, true, 900, 900},
                                           StepCase{"CtrlLv4Crystals", 0, -1, 3, 4, false, 4, 4},
                                           StepCase{"Vip3Modify05", 3, 0.5, 0, 2, true, 150, 500},
                                           StepCase{"Vip5Crystals", 5, -1, 0, 4, false, 1, 4}),
                         [](const auto& info) { return info.param.label; });

// Levels run from 1 and rows from 0 to 3, so level 0, row 4 and row -1 lie just outside. Each
// gives an empty result rather than a price of 0, which would read as a free upgrade.
TEST(UpgradePrice, NoStepFromTheTopLevelNorForARowOrCarThatDoesNotExist) {
  auto s = Started();
  const PropertyCar& cars = s->game.property_car;
  EXPECT_FALSE(cars.GetUpgradeStepPrice(kAudiTT, 0, MAX_UPGRADE_LEVLE));
  EXPECT_FALSE(cars.GetUpgradeStepPrice(kAudiTT, 0, 0));
  EXPECT_FALSE(cars.GetUpgradeStepPrice(kAudiTT, 4, 1));
  EXPECT_FALSE(cars.GetUpgradeStepPrice(kAudiTT, -1, 1));
  EXPECT_FALSE(cars.GetUpgradeStepPrice(99, 0, 1));
}

TEST(UpgradePrice, UpgradeAllIsCrystalsThroughTheVipFactor) {
  auto s = Started(OnChannel("ios"));
  const PropertyCar& cars = s->game.property_car;
  EXPECT_EQ(cars.GetUpgradeAllPrice(kAudiTT)->price, 5);
  EXPECT_FALSE(cars.GetUpgradeAllPrice(kAudiTT)->cash);
  // The level is read on each query, so changing it in the running session is enough: the same car
  // drops from 5 to 2 crystals, floored, while the list price stays 5.
  s->game.currency.m_vip_lv = 5;
  EXPECT_EQ(cars.GetUpgradeAllPrice(kAudiTT)->price, 2);
  EXPECT_EQ(cars.GetUpgradeAllPrice(kAudiTT)->list, 5);
}

// An upgrade row holds pointers to members: one to the level in the player's CarRecord and one to
// the value list in the catalogue's CarRow. The test uses them to catch a row wired to the wrong
// field.
TEST(UpgradeRows, TheRowsReadTheirOwnRecordFieldAndValueList) {
  auto s = Started();
  // A copy, so raising a level below changes the rate computed from it but not the record held by
  // the session.
  CarRecord record = *s->game.record_car.GetRecord(kPorsche);
  const CarRow& row = *s->game.property_car.Row(kPorsche);
  EXPECT_NEAR(s->game.property_car.GetCarRate(kPorsche, record), 75.7, 1e-9);
  // Row 0 has to reach the speed field: it goes from 1 to 2, and the car's rate rises by 1.3, from
  // 75.7 to 77.
  record.*PropertyCar::kUpgradeRows[0].level += 1;
  EXPECT_EQ(record.speed, 2);
  EXPECT_NEAR(s->game.property_car.GetCarRate(kPorsche, record), 77, 1e-9);
  const std::vector<double> bars{0.3333, 0.36, 0.1923, 0.4947};
  for (std::size_t r = 0; r < 4; ++r) {
    const UpgradeRow& property = PropertyCar::kUpgradeRows[r];
    // Index 0 is the first entry of the property's value list. It is set against the row's bound
    // to give the length of the bar.
    const double value = (row.*property.value)[0];
    EXPECT_NEAR(PropertyCar::GetPropertyRatio(value, property.bound), bars[r], 1e-4) << property.word;
  }
}

// Layer values may exceed 1. The last layer's red is 355 / 255 = 1.392157, and its green and blue
// are 151 / 255 and 212 / 255. Clamping happens in PaintSwatch, so code that reads the layers
// directly must expect values above 1.
TEST(PaintSlot, AColourIsItsThreeLayersOverTwoHundredFiftyFiveUnclamped) {
  auto s = Started();
  const std::optional<CarPaint> pink = s->game.property_car.GetPaintOfSlot("porsche", 3);
  ASSERT_TRUE(pink);
  EXPECT_FALSE(pink->decal);
  EXPECT_NEAR(pink->layers[2][0], 1.392157, 1e-6);
  EXPECT_NEAR(pink->layers[2][1], 0.592157, 1e-6);
  EXPECT_NEAR(pink->layers[2][2], 0.831373, 1e-6);
  const std::array<double, 3> swatch = PaintSwatch(*pink);
  EXPECT_EQ(swatch[0], 1) << "the red mix is clamped";
  EXPECT_NEAR(swatch[1], 0.49766, 1e-5);
  EXPECT_NEAR(swatch[2], 0.77791, 1e-5);
}

// Slots count from 1. Slot 9 gives the picture ending in 02, so decal pictures have a numbering of
// their own that doesn't follow the slot number. Slots 0 and 11 are refused with one line each,
// which makes the 2 counted at the end, and the decal slot adds none.
TEST(PaintSlot, SlotsPastTheColoursAreDecalsAndMissingSlotsAreRefusedWithALine) {
  auto s = Started();
  const PropertyCar& cars = s->game.property_car;
  const std::optional<CarPaint> decal = cars.GetPaintOfSlot("porsche", 9);
  ASSERT_TRUE(decal);
  EXPECT_TRUE(decal->decal);
  EXPECT_EQ(decal->image, "obj/porsche_911/porsche_911_tz02.jpg");
  EXPECT_FALSE(cars.GetPaintOfSlot("porsche", 11));
  EXPECT_FALSE(cars.GetPaintOfSlot("porsche", 0));
  EXPECT_EQ(LogsWith(*s, "property_car: car porsche has no"), 2);
}

// An empty price stands for a slot that doesn't exist, which is different from 0, the price of a
// free colour.
struct PaintPriceCase {
  std::string label;
  std::string channel;
  int vip;
  double sale;  // -1: none
  int slot;
  std::optional<double> price;
};

class PaintPriceTable : public ::testing::TestWithParam<PaintPriceCase> {};

// The price is compared as an optional, so a missing slot that came back as 0 would fail, and so
// would a free colour that came back empty.
TEST_P(PaintPriceTable, ColoursPassTheVipRuleDecalsOnlyTheSale) {
  const PaintPriceCase& c = GetParam();
  auto s = Started(OnChannel(c.channel));
  s->game.currency.m_vip_lv = c.vip;
  if (c.sale >= -0.5) s->bridge.SetPromotionValue("painting", "porsche", c.sale);
  EXPECT_EQ(s->game.property_car.GetPaintSlotPrice("porsche", c.slot), c.price);
}

INSTANTIATE_TEST_SUITE_P(Garage, PaintPriceTable,
                         ::testing::Values(PaintPriceCase{"Colour", "ios", 0, -1, 3, 2},
                                           PaintPriceCase{"ColourSale05", "ios", 0, 0.5, 1, 1},
                                           PaintPriceCase{"DecalSale05", "ios", 0, 0.5, 8, 2},
                                           PaintPriceCase{"ColourVip2", "ios", 2, -1, 2, 2},
                                           PaintPriceCase{"ColourVip3Free", "ios", 3, -1, 2, 0},
                                           PaintPriceCase{"DecalVip3", "ios", 3, -1, 10, 4},
                                           PaintPriceCase{"NoSlot11", "ios", 0, -1, 11, std::nullopt},
                                           PaintPriceCase{"NoSlot0", "ios", 0, -1, 0, std::nullopt}),
                         [](const auto& info) { return info.param.label; });

TEST(PaintPrice, AChinaStoreBuildPricesEveryColourByTheCarsOwnPrice) {
  PlatformOptions options;
  auto s = Started(options);
  // Set on the running game, so the price has to look at the flag when it is asked. With it a
  // colour costs 4 on the P1 and 2 on the Porsche.
  s->game.channel.m_bIapChina = true;
  EXPECT_EQ(s->game.property_car.GetPaintSlotPrice("p1", 2), 4);
  EXPECT_EQ(s->game.property_car.GetPaintSlotPrice("porsche", 5), 2);
}

// The car name goes into the test's name alone; the index is what selects the record.
struct RepairCase {
  std::string car;
  int index;
  double life;
  double T;
  double C;
};

class RepairTable : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairTable, TimeAndCostFollowTheLifeStep) {
  const RepairCase& c = GetParam();
  auto s = Started();
  // The life is written into the live record and no repair is started, so the state describes a
  // damaged car that is still waiting for one.
  s->game.record_car.GetRecord(c.index)->life = c.life;
  const std::optional<RepairState> state = s->game.record_car.GetRepairState(c.index);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->T, c.T);
  EXPECT_EQ(state->C, c.C);
  EXPECT_FALSE(state->due) << "no timed repair runs";
}

// Test names must be unique within a suite. Life 0 occurs for both cars, so the name joins the
// two, as in audi_tt_0 and camaro_0.
INSTANTIATE_TEST_SUITE_P(
    Garage, RepairTable,
    ::testing::Values(RepairCase{"audi_tt", kAudiTT, 250, 36, 0}, RepairCase{"audi_tt", kAudiTT, 499, 12, 0},
                      RepairCase{"audi_tt", kAudiTT, 0, 60, 0}, RepairCase{"audi_tt", kAudiTT, 500, 0, 0},
                      RepairCase{"camaro", kCamaro, 0, 120, 100}),
    [](const auto& info) { return info.param.car + "_" + std::to_string(static_cast<int>(info.param.life)); });

// The hour count is the whole hours plus one: 3599 seconds give 1 hour and 2 crystals, exactly
// 3600 already give 2 hours and 4 crystals, and 7201 give 3 hours and 6. Even 0 seconds left cost
// 2, which rounding up would not give.
TEST(Repair, FinishingNowCostsTwoCrystalsPerStartedHour) {
  EXPECT_EQ(RecordCar::FinishNowPrice(3599), 2);
  EXPECT_EQ(RecordCar::FinishNowPrice(3600), 4);
  EXPECT_EQ(RecordCar::FinishNowPrice(0), 2);
  EXPECT_EQ(RecordCar::FinishNowPrice(7201), 6);
}

// The repair lasts 36 seconds at life 250. The clock steps of 35, 1 and 4 seconds put the queries
// one second before the end, exactly on it and 4 seconds past it.
TEST(Repair, ARunningRepairCountsDownFromItsStampAndIsDueOnceTheTimeIsUp) {
  auto s = Started();
  RecordCar& cars = s->game.record_car;
  cars.GetRecord(kAudiTT)->life = 250;
  cars.FixCar(kAudiTT, false);
  // The state is a copy taken at the moment of the query, so it has to be fetched again after each
  // step of the clock.
  RepairState state = *cars.GetRepairState(kAudiTT);
  EXPECT_EQ(state.R, 36);
  EXPECT_EQ(state.P, 2);
  EXPECT_FALSE(state.due);

  s->bridge.AdvanceLocalTime(35);
  state = *cars.GetRepairState(kAudiTT);
  EXPECT_EQ(state.R, 1);
  EXPECT_FALSE(state.due);

  s->bridge.AdvanceLocalTime(1);
  state = *cars.GetRepairState(kAudiTT);
  EXPECT_EQ(state.R, 0);
  EXPECT_TRUE(state.due) << "T <= E";

  s->bridge.AdvanceLocalTime(4);
  state = *cars.GetRepairState(kAudiTT);
  EXPECT_EQ(state.R, -4) << "remaining time is not clamped";
  // RepairTimeLeft stops at 0 where the raw state goes on to -4, so a display should take its time
  // from here.
  EXPECT_EQ(cars.RepairTimeLeft(kAudiTT), 0) << "the shown time is";
}

// Due needs a started repair as well as elapsed time. At life 500 the Audi needs 0 seconds, yet it
// isn't due until FixCar has run. A car outside the catalogue has no state at all.
TEST(Repair, AnIntactCarNeedsNoTimeSoItsTimedRepairIsDueAtOnce) {
  auto s = Started();
  RecordCar& cars = s->game.record_car;
  cars.GetRecord(kAudiTT)->life = 500;
  EXPECT_FALSE(cars.GetRepairState(kAudiTT)->due);
  cars.FixCar(kAudiTT, false);
  EXPECT_TRUE(cars.GetRepairState(kAudiTT)->due);
  EXPECT_FALSE(cars.GetRepairState(99));
}

// One run of the chooser: the inputs and the counters before it, then the expected tip, where 0
// means none, both streak counts after it and the counters to keep.
struct GuideCase {
  std::string label;
  GuideInputs in;
  GuideCounters before;
  int guide;
  int winAfter;
  int loseAfter;
  GuideCounters after;
};

// Open career (level 10 of class 1), no streaks, tasks left, many levels won, an owned car.
GuideInputs Open() {
  GuideInputs in;
  in.level10Open = true;
  in.tasksIncomplete = 2;
  in.levelsWon = 20;
  in.carOwned = true;
  return in;
}

// Builds the inputs of a case from a fresh Open() with only the named changes, so a table row
// shows just what makes it differ and no case can affect another.
template <typename F>
GuideInputs With(F change) {
  GuideInputs in = Open();
  change(in);
  return in;
}

GuideCounters Runs(int count, int task = 0, int vip = 0, int upgrade = 0, int paint = 0) {
  // The values fill GuideCounters in the order of its fields, so reordering that struct would
  // silently change what the table rows mean.
  return {count, task, vip, upgrade, paint};
}

class GuideTable : public ::testing::TestWithParam<GuideCase> {};

// The chooser takes its inputs and counters and hands back a new result. The streak counts and
// counters are compared even when no tip opens, because a run can change them without one.
TEST_P(GuideTable, OpensAtMostOneTipAndKeepsItsCounters) {
  const GuideCase& c = GetParam();
  const GuideChoice choice = ChooseGarageGuide(c.in, c.before);
  EXPECT_EQ(choice.guide, c.guide);
  EXPECT_EQ(choice.winCount, c.winAfter);
  EXPECT_EQ(choice.loseCount, c.loseAfter);
  EXPECT_EQ(choice.counters, c.after);
}

// The run count goes up by one in each row. A tip's own counter can rise though nothing opens:
// VipTipChinaCountsOnly goes from Runs(1) to Runs(2, 0, 1) with guide 0. The win streak tip needs
// exactly two wins; three wins are kept as 3 and open nothing. On a China build one loss is
// enough, and with the counters carried along it brings the upgrade, paint and task tips in turn.
INSTANTIATE_TEST_SUITE_P(
    Garage, GuideTable,
    ::testing::Values(
        GuideCase{"TwoWinsVip0Played", With([](GuideInputs& i) { i.winCount = 2, i.plays4And5 = 1; }), Runs(0),
                  GUIDE_VIP, 0, 0, Runs(1)},
        GuideCase{"TwoWinsChinaResetsOnly",
                  With([](GuideInputs& i) { i.winCount = 2, i.plays4And5 = 1, i.iapChina = true; }), Runs(0), 0, 0, 0,
                  Runs(1)},
        GuideCase{"ThreeWinsNoStreakTip", With([](GuideInputs& i) { i.winCount = 3, i.plays4And5 = 1; }), Runs(0), 0, 3,
                  0, Runs(1)},
        GuideCase{"TwoWinsVip5", With([](GuideInputs& i) { i.winCount = 2, i.plays4And5 = 1, i.vipLevel = 5; }),
                  Runs(0), 0, 2, 0, Runs(1)},
        GuideCase{"TwoWinsUnplayed", With([](GuideInputs& i) { i.winCount = 2; }), Runs(0), 0, 2, 0, Runs(1)},
        GuideCase{"AiyouxiEarlyStops", With([](GuideInputs& i) { i.aiyouxi = true, i.level10Open = false; }), Runs(1),
                  0, 0, 0, Runs(2)},
        GuideCase{"OneLossKept", With([](GuideInputs& i) { i.loseCount = 1; }), Runs(1), 0, 0, 1, Runs(2)},
        GuideCase{"TwoLossesReset", With([](GuideInputs& i) { i.loseCount = 2; }), Runs(1), 0, 0, 0, Runs(2)},
        GuideCase{"EarlyCareerNoTip", With([](GuideInputs& i) { i.level10Open = false; }), Runs(1), 0, 0, 0, Runs(2)},
        GuideCase{"ChinaLossUpgrade", With([](GuideInputs& i) { i.loseCount = 1, i.iapChina = true; }), Runs(0),
                  GUIDE_UPGRADE, 0, 0, Runs(1, 0, 0, 1)},
        GuideCase{"ChinaLossThenPaint", With([](GuideInputs& i) { i.loseCount = 1, i.iapChina = true; }),
                  Runs(1, 0, 0, 1), GUIDE_PAINT, 0, 0, Runs(2, 0, 0, 1, 1)},
        GuideCase{"ChinaLossThenTask",
                  With([](GuideInputs& i) { i.loseCount = 1, i.iapChina = true, i.levelsWon = 15; }),
                  Runs(2, 0, 0, 1, 1), GUIDE_TASK, 0, 0, Runs(3, 1, 0, 1, 1)},
        GuideCase{"ChinaLossNewAchvNoTip",
                  With([](GuideInputs& i) { i.loseCount = 1, i.iapChina = true, i.newAchvEmpty = false; }), Runs(0), 0,
                  0, 0, Runs(1)},
        GuideCase{"ChinaLossCarNotOwned",
                  With([](GuideInputs& i) { i.loseCount = 1, i.iapChina = true, i.carOwned = false; }), Runs(0), 0, 0,
                  0, Runs(1)},
        GuideCase{"FirstRunNothing", Open(), Runs(0), 0, 0, 0, Runs(1)},
        GuideCase{"TaskTipOnRunNine", Open(), Runs(8, 0, 1, 1, 1), GUIDE_TASK, 0, 0, Runs(9, 1, 1, 1, 1)},
        GuideCase{"RunFiveNoTaskTip", Open(), Runs(4), 0, 0, 0, Runs(5)},
        GuideCase{"TasksDoneNoTaskTip", With([](GuideInputs& i) { i.tasksIncomplete = 0; }), Runs(8), 0, 0, 0,
                  Runs(9, 1)},
        GuideCase{"FewLevelsWon", With([](GuideInputs& i) { i.levelsWon = 1; }), Runs(1), 0, 0, 0, Runs(2)},
        GuideCase{"VipTipOnce", Open(), Runs(1), GUIDE_VIP, 0, 0, Runs(2, 0, 1)},
        GuideCase{"VipTipChinaCountsOnly", With([](GuideInputs& i) { i.iapChina = true, i.tasksIncomplete = 2; }),
                  Runs(1), 0, 0, 0, Runs(2, 0, 1)},
        GuideCase{"VipLevel3NoVipTip", With([](GuideInputs& i) { i.vipLevel = 3, i.levelsWon = 10; }), Runs(1),
                  GUIDE_TASK, 0, 0, Runs(2, 1)},
        GuideCase{"UpgradeTip", Open(), Runs(1, 0, 1), GUIDE_UPGRADE, 0, 0, Runs(2, 0, 1, 1)},
        GuideCase{"PaintTipWhenTop", With([](GuideInputs& i) { i.carUpgradeTop = true; }), Runs(1, 0, 1), GUIDE_PAINT,
                  0, 0, Runs(2, 0, 1, 0, 1)},
        GuideCase{"NotOwnedNoCarTip", With([](GuideInputs& i) { i.carOwned = false; }), Runs(1, 0, 1), 0, 0, 0,
                  Runs(2, 0, 1)},
        GuideCase{"AllShownNothing", Open(), Runs(2, 1, 1, 1, 1), 0, 0, 0, Runs(3, 1, 1, 1, 1)}),
    [](const auto& info) { return info.param.label; });

TEST(GuideInputsFromState, ReadThePlayerAndTheShownCar) {
  auto s = Started();
  Game& game = s->game;
  game.record_racer.m_win_count = 2;
  game.record_racer.m_lose_count = 1;
  game.currency.m_vip_lv = 3;
  // The plays of levels 4 and 5 of class 1 are added together: 2 + 1 gives the 3 expected below.
  game.record_level.GetRecord(1, 4)->play = 2;
  game.record_level.GetRecord(1, 5)->play = 1;
  game.record_car.BuyCar(kPorsche);
  const GuideInputs in = GarageGuideInputs(game, kPorsche);
  EXPECT_EQ(in.winCount, 2);
  EXPECT_EQ(in.loseCount, 1);
  EXPECT_EQ(in.vipLevel, 3);
  EXPECT_EQ(in.plays4And5, 3);
  EXPECT_TRUE(in.carOwned);
  EXPECT_FALSE(in.carUpgradeTop);
  // Ownership is that of the car passed in, not of the player's cars in general: the Porsche was
  // bought, the Camaro was not.
  EXPECT_FALSE(GarageGuideInputs(game, kCamaro).carOwned);
}

}  // namespace
}  // namespace racecore::economy_test
