/*
 * Checks the car table in two ways. The first car's columns are compared with written-out values,
 * which pins the lookup by name as well as the data. Rules over all rows then cover order,
 * classes, prices, upgrade costs and stats, so a new or edited car has to fit between its
 * neighbours. The rating tests go through a headless game session and its one-based car indexes,
 * while the table itself is indexed from zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "scripts/exl_car_data.h"
#include "scripts/game.h"
#include "scripts/property_car.h"
#include "scripts/record_car.h"

namespace racecore {
namespace {

// The order is part of the data: ratings, classes and prices are all expected to rise along it. A
// car added to the table needs its name at the same place here.
constexpr std::array<std::string_view, 22> kCatalogueOrder{
    "audi_tt", "porsche", "camaro",     "gtr",         "audi",        "m6",           "maserati", "aston",
    "sls_amg", "bentley", "ferrari",    "porsche_918", "lamborghini", "lykan",        "one77",    "p1",
    "bugatti", "pagani",  "koenigsegg", "ferrari_xx",  "ssc",         "paganihuayra",
};

// A car record with all four stats at one upgrade level.
CarRecord AtLevel(int level) {
  CarRecord record;
  record.nos = record.speed = record.accl = record.ctrl = level;
  return record;
}

const CarRow& AudiTt() {
  const CarRow* row = FindCarRow("audi_tt");
  EXPECT_NE(row, nullptr);
  return *row;
}

TEST(CarData, RowsFollowTheCatalogueOrder) {
  const std::span<const CarRow> rows = ExlCarData();
  ASSERT_EQ(rows.size(), kCatalogueOrder.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, kCatalogueOrder[i]);
    // Compares addresses, so the lookup must return the row inside the table and not a copy of it.
    EXPECT_EQ(FindCarRow(kCatalogueOrder[i]), &rows[i]) << kCatalogueOrder[i];
  }
  EXPECT_EQ(FindCarRow("smart"), nullptr);
  EXPECT_EQ(FindCarRow(""), nullptr);
}

TEST(CarData, AudiTtColumnsReadByName) {
  // Zeros mean that the step has no gold price. The fourth and fifth steps of audi_tt can be paid
  // only in crystals, at 4 and 6.
  const LevelList gold_steps{300, 500, 900, 0, 0};
  const LevelList dia_steps{1, 2, 3, 4, 6};
  // Values are written as doubles, std::string or LevelList because these are the kinds a column
  // answers with. The comparison covers the kind as well as the content.
  const std::vector<std::pair<std::string_view, CarColumn>> expected{
      {"name", std::string("audi_tt")},
      {"level", 1.0},
      {"model", std::string("obj/audi_tt/audi_tt.zc")},
      {"effect", std::string("obj/audi_tt/audi_tt_zs.zc")},
      {"icon", std::string("adcar_audi")},
      {"m_audio", std::string("audio/viper.ogg")},
      {"gold", 3000.0},
      {"cry", 0.0},
      {"gold_2", 3000.0},
      {"cry_2", 0.0},
      {"max_life", 500.0},
      {"repairTime", 60.0},
      {"repairCost", 0.0},
      {"paintPrice_chn", 2.0},
      {"upgrade_all_cry", 5.0},
      {"topSpeed", LevelList{245, 250, 255, 260, 265}},
      {"accelerate", LevelList{5.3, 5.1, 4.9, 4.7, 4.4}},
      {"nos", LevelList{15, 16, 17, 18, 19}},
      {"ctrl", LevelList{15, 15.2, 15.4, 15.6, 15.8}},
      {"m_upgradeGoldTopSpeed", gold_steps},
      {"m_upgradeGoldAccelerate", gold_steps},
      {"m_upgradeGoldNos", gold_steps},
      {"m_upgradeGoldCtrl", gold_steps},
      {"m_upgradeDiaTopSpeed", dia_steps},
      {"m_upgradeDiaAccelerate", dia_steps},
      {"m_upgradeDiaNos", dia_steps},
      {"m_upgradeDiaCtrl", dia_steps},
      {"AI_TIRE_SLIP", 0.0001},
      {"AI_CHASSIS_BODY_LIN_VEL_DAMPENING", 0.001},
      {"AI_CHASSIS_BODY_ANG_VEL_DAMPENING", 0.1},
      {"AI_TURN_MAX", 0.6},
      {"AI_GAS_INCREMENT", 650.0},
      {"AI_CONTROL_FACTOR", 0.02},
      {"TOP_SPEED", 245.0},
      {"top_speed_incre", 5.0},
      {"gas_increment_incre", 80.0},
      {"power_incre", 100.0},
      {"control_factor_incre", 0.0005},
      {"turn_max_min", 0.32},
      {"turn_max_min_incre", 0.02},
      {"AcclScaler", 0.9},
      {"type_name", std::string("TT")},
      {"m_mass", 160.0},
      {"number", 1.0},
      {"show_height", 0.4},
      {"model_lod", std::string("obj/audi_tt/audi_tt_lod.zc")},
      {"NameKey", std::string("name_bjd")},
      {"turn_increment_incre", 1.0},
      {"wheel_max_angular_incre", 5.0},
      // Tuning keys read like any other column.
      {"FRONT_SUSPENSION_CFM", 0.00006},
      {"FRONTPCT", 0.69999},
      {"AERO_LOAD", -100.0},
      {"TIRE_SLIP", 0.0001},
      {"WHEEL_BODY_ANG_VEL_DAMPENING", 0.0},
      {"POWER", 2300.0},
      {"CHASSIS_MASS", 1240.0},
      {"WHEEL_MAX_ANGULAR", 235.0},
  };
  for (const auto& [column, value] : expected) {
    EXPECT_EQ(GetCarColumn(AudiTt(), column), std::optional<CarColumn>(value)) << column;
  }
  // No column reads by name without a line above.
  for (const std::string_view column : CarColumnNames()) {
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [column](const auto& line) {
      return line.first == column;
    })) << column;
  }
}

TEST(CarData, AudiTtTuningValues) {
  // Position is the property id, so the order must follow kKeys: id 10, for example, expects -100.
  // A key added in the middle shifts all later numbers. One added at the end without a number here
  // would be expected to be 0, because std::array zero-fills the rest.
  const std::array<double, carproperty::kCount> expected{
      0.99, 0.99,   0.00006, 0.00006, 0.99,  0.99, 0.001, 0.001, 0.69999, 0.69999, -100, 500,
      3,    0.0001, 0.001,   0.13,    0.001, 0,    0.6,   1,     1,       3,       2300, 3000,
      450,  500,    5000,    2300,    600,   90,   90,    1240,  0.02,    30,      235,
  };
  for (int id = 0; id < carproperty::kCount; ++id) {
    const std::string_view key = carproperty::kKeys[static_cast<std::size_t>(id)];
    EXPECT_EQ(GetCarColumn(AudiTt(), key), std::optional<CarColumn>(expected[static_cast<std::size_t>(id)])) << key;
  }
}

TEST(CarData, UnknownColumnsAnswerNothing) {
  // Near misses of real columns: wrong case, a mix of topSpeed and TOP_SPEED, a price set that
  // doesn't exist, the member that holds the tuning values, and the start of a longer key. Names
  // must match in full and by case.
  for (const std::string_view column : {"", "Name", "top_speed", "gold_3", "tuning", "FRONT_SUSPENSION"}) {
    EXPECT_EQ(GetCarColumn(AudiTt(), column), std::nullopt) << column;
  }
}

// Ratings worked out from the rows: 10 nos / 60 + 50 (topSpeed - 200) / 200
// + 30 (accelerate - 10) / -8 + 10 (ctrl - 10) / 20 + 40, rounded up to one
// decimal, with every stat at the level.
struct RatingCase {
  std::string_view car;
  int level;
  double rating;
};

// Rounding goes up, not to the nearest: audi_tt at level 2 gives 76.1417 and rates 76.2. The
// acceleration term divides by -8, so a smaller figure rates higher: at level 1, 30 * (5.3 - 10) /
// -8 = 17.625.
constexpr RatingCase kRatings[]{
    // audi_tt, the first car.
    {"audi_tt", 1, 73.9},  // 2.5 + 11.25 + 17.625 + 2.5 + 40 = 73.875
    {"audi_tt", 2, 76.2},  // 2.6667 + 12.5 + 18.375 + 2.6 + 40 = 76.1417
    {"audi_tt", 3, 78.5},  // 2.8333 + 13.75 + 19.125 + 2.7 + 40 = 78.4083
    {"audi_tt", 4, 80.7},  // 3 + 15 + 19.875 + 2.8 + 40 = 80.675
    {"audi_tt", 5, 83.4},  // 3.1667 + 16.25 + 21 + 2.9 + 40 = 83.3167
    // porsche: levels 1 and 4 fall on a whole tenth and stay there.
    {"porsche", 1, 75.7},  // 2.5 + 12.5 + 18 + 2.7 + 40 = 75.7
    {"porsche", 2, 78.0},  // 2.6667 + 13.75 + 18.75 + 2.8 + 40 = 77.9667
    {"porsche", 3, 80.3},  // 2.8333 + 15 + 19.5 + 2.9 + 40 = 80.2333
    {"porsche", 4, 82.5},  // 3 + 16.25 + 20.25 + 3 + 40 = 82.5
    {"porsche", 5, 85.2},  // 3.1667 + 17.5 + 21.375 + 3.1 + 40 = 85.1417
    // paganihuayra, the last car.
    {"paganihuayra", 1, 119.8},  // 4.6667 + 43 + 26.625 + 5.5 + 40 = 119.7917
    {"paganihuayra", 2, 123.6},  // 4.9167 + 45.5 + 27.375 + 5.775 + 40 = 123.5667
    {"paganihuayra", 3, 127.4},  // 5.1667 + 48 + 28.125 + 6.05 + 40 = 127.3417
    {"paganihuayra", 4, 131.2},  // 5.4167 + 50.5 + 28.875 + 6.325 + 40 = 131.1167
    {"paganihuayra", 5, 134.6},  // 5.6667 + 53 + 29.25 + 6.6 + 40 = 134.5167
};

TEST(CarData, RatingsAtEveryUpgradeLevel) {
  headless::Session s;
  const PropertyCar& cars = s.game.property_car;
  for (const RatingCase& c : kRatings) {
    const std::optional<int> index = cars.GetCarIndexByName(c.car);
    // The lookup may answer nothing, and the index is dereferenced on the next line.
    ASSERT_TRUE(index) << c.car;
    EXPECT_DOUBLE_EQ(cars.GetCarRate(*index, AtLevel(c.level)), c.rating) << c.car << " at level " << c.level;
  }
  // Each stat is read at its own level: nos 2, speed 3, acceleration 4, handling 5
  // give 2.6667 + 13.75 + 19.875 + 2.9 + 40 = 79.1917.
  CarRecord mixed;
  mixed.nos = 2;
  mixed.speed = 3;
  mixed.accl = 4;
  mixed.ctrl = 5;
  // Car 1 is audi_tt, as indexes count from 1 here. Four different levels would expose a stat read
  // at another stat's level, which equal levels can't show.
  EXPECT_DOUBLE_EQ(cars.GetCarRate(1, mixed), 79.2);
}

TEST(CarData, LaterCarsRateHigherAtEveryLevel) {
  headless::Session s;
  const PropertyCar& cars = s.game.property_car;
  for (int level = 1; level <= 5; ++level) {
    // Starts at the second car, so that i - 1 is a valid one-based index.
    for (int i = 2; i <= cars.GetCarCount(); ++i) {
      // The comparison is strict and made after rounding, so two neighbours that land on the same
      // tenth fail even if their exact ratings differ.
      EXPECT_GT(cars.GetCarRate(i, AtLevel(level)), cars.GetCarRate(i - 1, AtLevel(level)))
          << cars.Row(i)->name << " after " << cars.Row(i - 1)->name << " at level " << level;
    }
  }
}

TEST(CarData, ClassesRiseFromOneToFour) {
  const std::span<const CarRow> rows = ExlCarData();
  // Slot 0 stays unused so that a class can be its own index. The range assertions in the loop
  // come before the increment because a class outside 1-4 would count in the wrong slot or outside
  // the array.
  std::array<int, 5> cars_per_class{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(rows[i].level, 1) << rows[i].name;
    ASSERT_LE(rows[i].level, 4) << rows[i].name;
    ++cars_per_class[static_cast<std::size_t>(rows[i].level)];
    if (i > 0) {
      EXPECT_GE(rows[i].level, rows[i - 1].level) << rows[i].name;
    }
  }
  EXPECT_EQ(rows.front().level, 1);
  EXPECT_EQ(rows.back().level, 4);
  for (int car_class = 1; car_class <= 4; ++car_class) {
    // Neighbours may share a class, and each class needs at least two cars.
    EXPECT_GE(cars_per_class[static_cast<std::size_t>(car_class)], 2) << "class " << car_class;
  }
}

// Both price sets: gold cars come first and get dearer, then crystal cars get dearer.
struct PriceSet {
  std::string_view label;
  // Pointers to members let one loop read either price set from the same row.
  double CarRow::*gold;
  double CarRow::*cry;
};

constexpr std::array<PriceSet, 2> kPriceSets{{
    {"set 1", &CarRow::gold, &CarRow::cry},
    {"set 2", &CarRow::gold_2, &CarRow::cry_2},
}};

TEST(CarData, PricesRiseAlongTheOrder) {
  const std::span<const CarRow> rows = ExlCarData();
  for (const PriceSet& set : kPriceSets) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const CarRow& before = rows[i - 1];
      const CarRow& at = rows[i];
      // A gold car needs a cheaper gold car right before it. Applied along the whole table, this
      // keeps the gold cars in one block at the front.
      if (at.*set.gold > 0) {
        EXPECT_GT(before.*set.gold, 0) << set.label << ": gold car " << at.name << " after a crystal car";
        EXPECT_GT(at.*set.gold, before.*set.gold) << set.label << ": " << at.name;
      } else if (before.*set.gold == 0) {
        // Reached only when both neighbours are priced in crystals. At the change from gold to
        // crystals nothing is compared, since the amounts are in different currencies.
        EXPECT_GT(at.*set.cry, before.*set.cry) << set.label << ": " << at.name;
      }
    }
  }
}

TEST(CarData, CarsWithoutAGoldPriceArePricedInCrystals) {
  for (const PriceSet& set : kPriceSets) {
    int crystal_cars = 0;
    for (const CarRow& row : ExlCarData()) {
      if (row.*set.gold > 0) {
        // A car has one currency in each set: a gold price above 0 requires a crystal price of 0,
        // and no gold price requires a crystal price above 0.
        EXPECT_EQ(row.*set.cry, 0) << set.label << ": " << row.name;
        continue;
      }
      ++crystal_cars;
      EXPECT_GT(row.*set.cry, 0) << set.label << ": " << row.name;
    }
    // Makes sure the crystal branch was reached at all, as the loop would also pass on a table
    // with gold cars only.
    EXPECT_GT(crystal_cars, 0) << set.label;
  }
  EXPECT_EQ(ExlCarData().back().gold, 0);
}

TEST(CarData, UpgradeStepsWithoutGoldCostCrystals) {
  for (const CarRow& row : ExlCarData()) {
    const std::array<std::pair<const LevelList*, const LevelList*>, 4> stats{{
        {&row.m_upgradeGoldTopSpeed, &row.m_upgradeDiaTopSpeed},
        {&row.m_upgradeGoldAccelerate, &row.m_upgradeDiaAccelerate},
        {&row.m_upgradeGoldNos, &row.m_upgradeDiaNos},
        {&row.m_upgradeGoldCtrl, &row.m_upgradeDiaCtrl},
    }};
    for (const auto& [gold, dia] : stats) {
      // The step to the top level is always paid in crystals.
      EXPECT_EQ((*gold)[3], 0) << row.name;
      for (std::size_t step = 0; step < 5; ++step) {
        if ((*gold)[step] == 0) {
          // A step with neither price would be free. A step may have both, as the first three of
          // audi_tt do, with 300 gold or 1 crystal for the first.
          EXPECT_GT((*dia)[step], 0) << row.name << " step " << step + 1;
        }
      }
    }
  }
  EXPECT_EQ(AudiTt().m_upgradeDiaTopSpeed[3], 4);
}

TEST(CarData, StatListsFollowTheUpgradeLevels) {
  for (const CarRow& row : ExlCarData()) {
    for (std::size_t i = 0; i < 5; ++i) {
      // The list must agree with the base speed and increment stored beside it: audi_tt reaches
      // 245 + 5 * 4 = 265 at level 5. Changing one of these columns means changing the others.
      EXPECT_DOUBLE_EQ(row.topSpeed[i], row.TOP_SPEED + row.top_speed_incre * static_cast<double>(i)) << row.name;
      if (i == 0) continue;
      // Acceleration improves downwards, unlike the other stats: audi_tt goes from 5.3 to 4.4.
      EXPECT_LT(row.accelerate[i], row.accelerate[i - 1]) << row.name;
      EXPECT_GT(row.nos[i], row.nos[i - 1]) << row.name;
      EXPECT_GT(row.ctrl[i], row.ctrl[i - 1]) << row.name;
    }
  }
}

}  // namespace
}  // namespace racecore
