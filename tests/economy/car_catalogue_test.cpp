// The car catalogue: ratings, AI racer strength, column reads with the price
// set of the build, stat bars, and the time and price of repairs, also of a
// timed repair while the local clock moves or is set back.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "economy/economy_support.h"
#include "host/civil_time.h"

namespace racecore::economy_test {
namespace {

// Car numbers are catalogue positions counted from 1, and 22 is the highest that GetDataByNum
// accepts below. Each test starts its own session, changes a CarRecord in place through the
// pointer from GetRecord, and then asks PropertyCar or RecordCar for the result, so levels and
// life set in one test don't reach another.
constexpr int kAudiTT = 1;
constexpr int kPorsche = 2;
constexpr int kCamaro = 3;
constexpr int kP1 = 16;
constexpr int kHuayra = 22;

// Puts the four upgrade stats on one level and leaves ownership, life and paint as they are.
void SetLevels(CarRecord& record, int level) { record.nos = record.speed = record.accl = record.ctrl = level; }

TEST(CarCatalogueRating, RoundsUpToOneDecimalAtTheRecordsLevels) {
  auto s = Started();
  PropertyCar& cars = s->game.property_car;
  CarRecord& record = *s->game.record_car.GetRecord(kAudiTT);
  EXPECT_DOUBLE_EQ(cars.GetCarRate(kAudiTT), 73.9);  // 73.875
  SetLevels(record, 5);
  // 83.3167 tells rounding up from rounding to the nearest tenth, which would give 83.3; 73.875
  // gives 73.9 either way.
  EXPECT_DOUBLE_EQ(cars.GetCarRate(kAudiTT), 83.4);  // 83.3167

  // A record of its own, without touching the player's.
  CarRecord rival;
  SetLevels(rival, 1);
  EXPECT_DOUBLE_EQ(cars.GetCarRate(kAudiTT, rival), 73.9);
  // A rating that is already a whole tenth stays as it is.
  EXPECT_DOUBLE_EQ(cars.GetCarRate(kPorsche, rival), 75.7);
}

// The selected car and its NOS level are read from a reloaded game, so the test fails if either is
// missing from the save. The sum 75.7 + 0.6667 = 76.3667 is then rounded up to 76.4.
TEST(CarCatalogueRating, WithoutArgumentsRatesTheSelectedCarAtItsSavedLevels) {
  auto s = Started();
  s->game.record_car.BuyCar(kPorsche);
  s->game.record_car.GetRecord(kPorsche)->nos = 5;
  s->game.property_car.SetCurCar(kPorsche);
  auto reloaded = Reloaded(s->game);
  EXPECT_EQ(reloaded->game.property_car.GetCurCarIndex(), kPorsche);
  // 75.7 at level 1; NOS 19 in place of 15 adds 0.6667.
  EXPECT_DOUBLE_EQ(reloaded->game.property_car.GetCarRate(), 76.4);
}

// The AI rating is not rounded: it is the level 1 sum plus 2.5 * (level - 1), so level 5 gives
// 73.875 + 10 = 83.875. Levels 0 and 6 lie outside the player's range of 1 to 5 but follow the
// same line, and GetAICarLvByRate can answer with both.
TEST(CarCatalogueRating, AnAIRacerGains2Point5PerLevelFromTheLevelOneSum) {
  auto s = Started();
  const PropertyCar& cars = s->game.property_car;
  EXPECT_DOUBLE_EQ(cars.GetAICarRate(kAudiTT, 1), 73.875);
  EXPECT_DOUBLE_EQ(cars.GetAICarRate(kAudiTT, 0), 71.375);
  EXPECT_DOUBLE_EQ(cars.GetAICarRate(kAudiTT, 5), 83.875);
  EXPECT_DOUBLE_EQ(cars.GetAICarRate(kAudiTT, 6), 86.375);
  // The player's upgrades don't lift an AI racer of the same car.
  SetLevels(*s->game.record_car.GetRecord(kAudiTT), 5);
  EXPECT_DOUBLE_EQ(cars.GetAICarRate(kAudiTT, 1), 73.875);
}

// One call of GenerateDynamicAIType: the player's car with all four stats at playerLevels, the two
// random draws, and the rival expected from them.
struct DynamicAICase {
  std::string name;
  int playerCar;
  int playerLevels;
  double carDraw;
  double levelDraw;
  int aiCar;
  // Can be negative, because a rival that must stay 15 points behind a weak player may need a
  // rating below that of level 0.
  int aiLevel;
};

// GoogleTest finds this overload by argument lookup and prints the case's name on a failure
// instead of the struct's bytes.
void PrintTo(const DynamicAICase& c, std::ostream* os) { *os << c.name; }

class CarCatalogueDynamicAI : public ::testing::TestWithParam<DynamicAICase> {};

// For car 22 the draws 0, 0.5 and 0.99 give cars 19, 20 and 21. The level then ends where the AI
// rating is at least 15 below the player's. With huayra at level 5 the limit is 134.6 - 15 =
// 119.6: car 19 fits at level 3 with 113.5167 + 5 = 118.5167, while level 4 would give 121.0167.
// The level draw doesn't move that end: 0 and 0.99 both lead to 3.
TEST_P(CarCatalogueDynamicAI, PicksOneOfTheThreeCarsBeforeAndLeavesThePlayer15Ahead) {
  const DynamicAICase& c = GetParam();
  auto s = Started();
  SetLevels(*s->game.record_car.GetRecord(c.playerCar), c.playerLevels);
  // The order matters: the first draw picks the car, the second the level.
  s->engine.ScriptDraws({c.carDraw, c.levelDraw});

  const auto [aiCar, aiLevel] = s->game.property_car.GenerateDynamicAIType(c.playerCar);

  EXPECT_EQ(aiCar, c.aiCar);
  EXPECT_EQ(aiLevel, c.aiLevel);
  // Both draws must be used up in every case, even for the first car, which has no earlier car to
  // pick from.
  EXPECT_EQ(s->engine.ScriptedDrawsLeft(), 0u);
}

// Ratings: huayra 119.8 at level 1 and 134.6 at level 5; koenigsegg, ferrari_xx
// and ssc rate 113.5167, 115.5083 and 117.65 at AI level 1.
INSTANTIATE_TEST_SUITE_P(Draws, CarCatalogueDynamicAI,
                         ::testing::Values(DynamicAICase{"FirstCarRacesTheFirstCar", kAudiTT, 1, 0.99, 0.99, 1, -5},
                                           DynamicAICase{"SecondCarLowDraw", kPorsche, 1, 0.0, 0.0, 1, -5},
                                           DynamicAICase{"SecondCarHighDraw", kPorsche, 1, 0.99, 0.5, 1, -5},
                                           DynamicAICase{"TopCarLowestDrawKeepsLevel3", kHuayra, 5, 0.0, 0.0, 19, 3},
                                           DynamicAICase{"TopCarLowestDrawFrom5DownTo3", kHuayra, 5, 0.0, 0.99, 19, 3},
                                           DynamicAICase{"TopCarMiddleDraw", kHuayra, 5, 0.5, 0.99, 20, 2},
                                           DynamicAICase{"TopCarHighestDraw", kHuayra, 5, 0.99, 0.0, 21, 1},
                                           DynamicAICase{"SlightlyBetterCarEndsBelowZero", kHuayra, 1, 0.99, 0.5, 21,
                                                         -5}),
                         [](const ::testing::TestParamInfo<DynamicAICase>& info) { return info.param.name; });

// A level fits when its AI rating plus 10 reaches the given rating, and the search starts at level
// 0. For 85, level 1 reaches 73.875 + 10 = 83.875 and is too low, level 2 reaches 86.375 and is
// the answer. Exactly 10 points apart still counts as within, as 81.375 gives level 0.
TEST(CarCatalogueRivalLevel, IsTheLowestAILevelWithinTenPointsAndAtMostSix) {
  auto s = Started();
  PropertyCar& cars = s->game.property_car;
  EXPECT_EQ(cars.GetAICarLvByRate("audi_tt", 1000), 6);
  EXPECT_EQ(cars.GetAICarLvByRate("audi_tt", 71.375 + 10), 0);
  EXPECT_EQ(cars.GetAICarLvByRate("audi_tt", 50), 0);
  EXPECT_EQ(cars.GetAICarLvByRate("audi_tt", 71.375 + 10.5), 1);
  EXPECT_EQ(cars.GetAICarLvByRate("audi_tt", 85), 2);
}

// A rating of 500 is out of reach, since audi_tt at level 5 throughout rates 83.4, so the search
// can end only through a stat reaching 5. Several seeds vary which stat that is.
TEST(CarCatalogueRivalRecord, NeverRaisesAStatPastFiveAndStopsAtTheFirstFive) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    PlatformOptions options;
    options.seed = seed;
    auto s = Started(options);
    CarRecord record;
    s->game.property_car.GenerateCarRecordByRate("audi_tt", 500, record, 0);
    const std::vector<int> levels{record.nos, record.speed, record.accl, record.ctrl};
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 5), 1);
    for (const int level : levels) {
      EXPECT_GE(level, 1);
      EXPECT_LE(level, 5);
    }
  }
}

// Each draw lifts one stat by one level. Four of the six draws take nos from 1 to 5, which ends
// the search and leaves two unused.
TEST(CarCatalogueRivalRecord, StopsAtTheFirstStatThatReachesFive) {
  auto s = Started();
  // Each draw of 0 picks the first stat, nos.
  s->engine.ScriptDraws({0, 0, 0, 0, 0, 0});
  CarRecord record;
  s->game.property_car.GenerateCarRecordByRate("audi_tt", 500, record, 0);
  EXPECT_EQ(std::vector<int>({record.nos, record.speed, record.accl, record.ctrl}), std::vector<int>({5, 1, 1, 1}));
  EXPECT_EQ(s->engine.ScriptedDrawsLeft(), 2u);
}

TEST(CarCatalogueRivalRecord, StopsOnceTheRatingPlusMarginIsReached) {
  auto s = Started();
  PropertyCar& cars = s->game.property_car;
  CarRecord record;
  record.nos = 4;  // overwritten: every search starts from level 1
  // The margin is added to the wanted rating: 70 - 10 = 60 lies below the 73.9 of level 1, so the
  // record stays at level 1.
  cars.GenerateCarRecordByRate("audi_tt", 70, record, -10);
  EXPECT_EQ(std::vector<int>({record.nos, record.speed, record.accl, record.ctrl}), std::vector<int>({1, 1, 1, 1}));

  // Draws of 0.2 pick speed: 73.9, then 75.2, 76.4 and 77.7, which is 76 + 1 or more.
  s->engine.ScriptDraws({0.2, 0.2, 0.2, 0.2});
  cars.GenerateCarRecordByRate("audi_tt", 76, record, 1);
  EXPECT_EQ(std::vector<int>({record.nos, record.speed, record.accl, record.ctrl}), std::vector<int>({1, 4, 1, 1}));
  // Three draws take speed from 1 to 4. At 76.4 the target of 77 is still missed, at 77.7 it is
  // met, so the fourth draw must remain.
  EXPECT_EQ(s->engine.ScriptedDrawsLeft(), 1u);
}

// Turns a missing column, or one that holds something other than a number, into -1. No price or
// speed expected here is negative, so such a result fails the comparison instead of throwing from
// std::get.
double Number(const std::optional<CarColumn>& column) {
  if (!column || !std::holds_alternative<double>(*column)) return -1;
  return std::get<double>(*column);
}

// The same column gives different prices by number and by name on the ios channel: porsche costs
// 5500 gold by number but 6000 by name. Code that shows or charges a price must therefore look it
// up by number.
TEST(CarCataloguePriceSet, ByNumberFollowsTheBuildsPriceSetByNameNever) {
  auto priceSet2 = Started(OnChannel("ios"));
  const PropertyCar& cars = priceSet2->game.property_car;
  EXPECT_EQ(Number(cars.GetDataByNum(kPorsche, "gold")), 5500);
  EXPECT_EQ(Number(cars.GetDataByName("porsche", "gold")), 6000);
  EXPECT_EQ(Number(cars.GetDataByNum(kP1, "cry")), 300);
  EXPECT_EQ(Number(cars.GetDataByName("p1", "cry")), 280);

  auto priceSet1 = Started();
  EXPECT_EQ(Number(priceSet1->game.property_car.GetDataByNum(kPorsche, "gold")), 6000);
}

TEST(CarCataloguePriceSet, AnUnknownCarOrColumnGivesNothingWithOneLine) {
  auto s = Started();
  const PropertyCar& cars = s->game.property_car;
  // Counted before the lookups, so the four refused ones must add exactly one line each.
  const int lines = static_cast<int>(s->LogLines().size());
  EXPECT_EQ(cars.GetDataByNum(0, "gold"), std::nullopt);
  EXPECT_EQ(cars.GetDataByNum(23, "gold"), std::nullopt);
  EXPECT_EQ(cars.GetDataByNum(kAudiTT, "wings"), std::nullopt);
  EXPECT_EQ(cars.GetDataByName("delorean", "gold"), std::nullopt);
  EXPECT_EQ(static_cast<int>(s->LogLines().size()), lines + 4);
  // With a level, one entry of a list column.
  EXPECT_EQ(Number(cars.GetDataByNum(kAudiTT, "topSpeed", 3)), 255);
}

// Less is better for acceleration, so the bar is empty at 7, full at 2 and half full at 4.5,
// midway between them. Speed fills the other way, from 100 up to 500. Values past an end, such as
// 9 or 1 for acceleration, are held at 0 or 1.
TEST(CarCatalogueStatBar, FillsInverselyForAccelerationAndClamps) {
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(4.5, PropertyCar::kBarAccl), 0.5);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(7, PropertyCar::kBarAccl), 0);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(2, PropertyCar::kBarAccl), 1);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(9, PropertyCar::kBarAccl), 0);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(1, PropertyCar::kBarAccl), 1);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(300, PropertyCar::kBarSpeed), 0.5);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(500, PropertyCar::kBarSpeed), 1);
  EXPECT_DOUBLE_EQ(PropertyCar::GetPropertyRatio(100, PropertyCar::kBarSpeed), 0);
}

// A car at some life and what its repair should then show: the life ratio cut down to fifths, the
// seconds and the gold.
struct RepairCase {
  int car;
  double life;
  double ratio;
  double seconds;
  double gold;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << "car " << c.car << " at life " << c.life; }

class CarCatalogueRepair : public ::testing::TestWithParam<RepairCase> {};

// Life is rounded down to a whole fifth before the price is worked out. A camaro at 270 of 540 has
// half its life, which counts as 0.4, so 0.6 of the repair is due: 72 of 120 seconds and 60 of 100
// gold. One lost point already costs a fifth.
TEST_P(CarCatalogueRepair, CostsTheMissingFifthsOfTheFullRepair) {
  const RepairCase& c = GetParam();
  auto s = Started();
  s->game.record_car.BuyCar(c.car);
  // Set after BuyCar, which fills the life up and would overwrite it.
  s->game.record_car.GetRecord(c.car)->life = c.life;
  const PropertyCar& cars = s->game.property_car;
  EXPECT_DOUBLE_EQ(cars.GetLifeRatio(c.car), c.ratio);
  // Compared exactly, so no rounding residue may remain: in doubles, 60 * (1 - 0.8) comes out
  // slightly below 12.
  EXPECT_EQ(cars.GetRepairTime(c.car), c.seconds);
  EXPECT_EQ(cars.GetRepairCost(c.car), c.gold);
}

// audi_tt: life 500, 60 s, free. camaro: life 540, 120 s, 100 gold.
INSTANTIATE_TEST_SUITE_P(Damage, CarCatalogueRepair,
                         ::testing::Values(RepairCase{kAudiTT, 260, 0.4, 36, 0}, RepairCase{kAudiTT, 0, 0, 60, 0},
                                           RepairCase{kAudiTT, 499, 0.8, 12, 0}, RepairCase{kAudiTT, 500, 1, 0, 0},
                                           RepairCase{kAudiTT, 400, 0.8, 12, 0}, RepairCase{kAudiTT, 399, 0.6, 24, 0},
                                           RepairCase{kCamaro, 270, 0.4, 72, 60}, RepairCase{kCamaro, 0, 0, 120, 100},
                                           RepairCase{kCamaro, 539, 0.8, 24, 20}, RepairCase{kCamaro, 540, 1, 0, 0},
                                           RepairCase{kCamaro, 1, 0, 120, 100}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) {
                           // GoogleTest wants unique names of letters, digits and underscores;
                           // whole life values keep a decimal point out.
                           return "car" + std::to_string(info.param.car) + "_life" + NumberText(info.param.life);
                         });

TEST(CarCatalogueTimedRepair, CountsDownWithTheLocalClockAndEndsAtZero) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  records.BuyCar(kAudiTT);
  records.GetRecord(kAudiTT)->life = 260;
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 0) << "no repair is running yet";

  // With false the repair is started: fix is set and the time left runs from 36 seconds, the
  // missing 0.6 of 60, while life stays at 260.
  records.FixCar(kAudiTT, false);
  EXPECT_TRUE(records.GetRecord(kAudiTT)->fix);
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 36);
  s->bridge.AdvanceLocalTime(10);
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 26);
  s->RunSeconds(6, 0.5);  // frames move the local time too
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 20);
  s->bridge.AdvanceLocalTime(20);
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 0);
  s->bridge.AdvanceLocalTime(3600);
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 0);
  EXPECT_EQ(records.GetRecord(kAudiTT)->life, 260) << "life waits for the repair to be finished";

  // With true the repair is finished: life becomes full and fix is cleared. Time running out does
  // neither by itself.
  records.FixCar(kAudiTT, true);
  EXPECT_FALSE(records.GetRecord(kAudiTT)->fix);
  EXPECT_EQ(records.GetRecord(kAudiTT)->life, 500);
  EXPECT_EQ(records.RepairTimeLeft(kAudiTT), 0);
}

// The time left is kept between 0 and the full repair time. At life 0 a camaro needs 120 seconds,
// and a clock three days before the start must show 120, not three days more.
TEST(CarCatalogueTimedRepair, AClockSetBackLeavesTheFullTimeNeitherMoreNorNegative) {
  auto s = Started();
  RecordCar& records = s->game.record_car;
  records.BuyCar(kCamaro);
  records.GetRecord(kCamaro)->life = 0;
  records.FixCar(kCamaro, false);
  s->bridge.AdvanceLocalTime(50);
  ASSERT_EQ(records.RepairTimeLeft(kCamaro), 70);

  // A copy of the start time, taken to place the clock relative to it.
  const LocalTime started = records.GetRecord(kCamaro)->time;
  s->bridge.SetLocalTime(FromEpochSeconds(ToEpochSeconds(started) - 3 * 86400));
  EXPECT_EQ(records.RepairTimeLeft(kCamaro), 120);
  // Lands 30 seconds after the original start, so 90 seconds remain. This fails if reading the
  // time left under the earlier clock had moved the stored start.
  s->bridge.AdvanceLocalTime(3 * 86400 + 30);
  EXPECT_EQ(records.RepairTimeLeft(kCamaro), 90);
}

}  // namespace
}  // namespace racecore::economy_test
