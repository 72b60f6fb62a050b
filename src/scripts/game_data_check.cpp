/*
 * Tests car, paint and level rows against fixed ranges and against each other, and reports the bad
 * ones through the caller's diagnose function. For each row the public functions make a fresh
 * Faults and hand it to the Check helpers, which add text and carry on, so one pass gathers
 * several faults. A row without faults is skipped; another gets one line and adds one to the
 * count. Car and paint rows are cross-checked: a car needs a paint row, and a paint row that names
 * a car must meet a stricter colour rule. No data is changed here.
 */
#include "scripts/game_data_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "host/value.h"
#include "scripts/levelinfo.h"

namespace racecore {

namespace {

// The colour index of a car record runs 1-10: seven colours, then three decals.
constexpr int kPlayerColorCount = 7;
constexpr int kMaxPaintingCount = 3;
constexpr int kMinCarClass = 1;
constexpr int kMaxCarClass = 4;
constexpr int kLevelCount = static_cast<int>(std::tuple_size_v<LevelList>);

// The faults found in one row; empty when the row is good.
class Faults {
 public:
  // Joins the parts into one fault text: Add("colour ", i + 1, " not finite") with i = 0 stores
  // "colour 1 not finite". The empty string that starts the fold makes each + a string
  // concatenation.
  template <class... Parts>
  void Add(const Parts&... parts) {
    m_faults.push_back((std::string() + ... + PartText(parts)));
  }
  bool Empty() const { return m_faults.empty(); }

  // Writes the row's one line: table, row number from 1, name, and every fault.
  void Report(std::string_view table, std::size_t index, std::string_view name,
              const std::function<void(std::string_view)>& diagnose) const {
    std::string line = std::string(table) + " row " + std::to_string(index + 1) + " \"" + std::string(name) + "\":";
    // The first fault follows a space and later ones "; ", so two faults in the third car row
    // read: exl_car_data row 3 "name": first; second.
    for (std::size_t i = 0; i < m_faults.size(); ++i) line += (i == 0 ? " " : "; ") + m_faults[i];
    diagnose(line);
  }

 private:
  // Numbers of the data through the one rule, the rest as it stands.
  template <class Part>
  static std::string PartText(const Part& part) {
    if constexpr (std::is_floating_point_v<Part>) {
      return NumberText(part);
    } else if constexpr (std::is_integral_v<Part>) {
      return std::to_string(part);
    } else {
      // String literals arrive here as char arrays, which are neither floating-point nor integral
      // types.
      return std::string(part);
    }
  }

  std::vector<std::string> m_faults;
};

// Looks just at the rows before index, so of two rows with the same name the later one gets the
// fault. For index 0 the range is empty and the answer is false.
template <class Row>
bool NameTakenBefore(std::span<const Row> rows, std::size_t index) {
  const auto end = rows.begin() + static_cast<std::ptrdiff_t>(index);
  return std::any_of(rows.begin(), end, [&](const Row& row) { return row.name == rows[index].name; });
}

// The result points into the caller's rows, so it is valid as long as they are; it is null when no
// row has the name.
const CarColorRow* FindColorRow(std::span<const CarColorRow> colors, std::string_view name) {
  const auto it =
      std::find_if(colors.begin(), colors.end(), [name](const CarColorRow& row) { return row.name == name; });
  return it == colors.end() ? nullptr : &*it;
}

bool IsPlayerCar(std::span<const CarRow> cars, std::string_view name) {
  return std::any_of(cars.begin(), cars.end(), [name](const CarRow& row) { return row.name == name; });
}

// Every column read by name: texts must be there, numbers finite.
void CheckColumnsComplete(const CarRow& row, Faults& faults) {
  for (const std::string_view column : CarColumnNames()) {
    const std::optional<CarColumn> value = GetCarColumn(row, column);
    // A listed name that GetCarColumn does not know is passed over without a fault.
    if (!value) continue;
    if (const auto* text = std::get_if<std::string>(&*value)) {
      if (text->empty()) faults.Add("empty ", column);
    } else if (const auto* number = std::get_if<double>(&*value)) {
      if (!std::isfinite(*number)) faults.Add(column, " not finite");
    } else if (const auto* list = std::get_if<LevelList>(&*value)) {
      if (!std::all_of(list->begin(), list->end(), [](double v) { return std::isfinite(v); })) {
        faults.Add(column, " not finite");
      }
    }
  }
  // CarColumnNames leaves out the tuning keys, so they need this pass of their own.
  for (int id = 0; id < carproperty::kCount; ++id) {
    if (!std::isfinite(row.tuning[static_cast<std::size_t>(id)])) {
      faults.Add(carproperty::kKeys[static_cast<std::size_t>(id)], " not finite");
    }
  }
}

// A NaN slips through these comparisons, because a comparison of NaN with 0 by <, <= or == is
// false. CheckColumnsComplete is what reports it, so the two checks belong together.
void CheckPrices(const CarRow& row, Faults& faults) {
  struct PriceSet {
    std::string_view gold_name;
    double gold;
    std::string_view cry_name;
    double cry;
  };
  for (const PriceSet& set :
       {PriceSet{"gold", row.gold, "cry", row.cry}, PriceSet{"gold_2", row.gold_2, "cry_2", row.cry_2}}) {
    if (set.gold < 0 || set.cry < 0) {
      faults.Add("negative ", set.gold_name, " or ", set.cry_name);
    } else if (set.gold == 0 && set.cry == 0) {
      // One price above 0 is enough: gold 0 with cry 50 passes, while 0 and 0 is a fault.
      faults.Add("no price in ", set.gold_name, " or ", set.cry_name);
    }
  }
  if (row.max_life <= 0) faults.Add("max_life ", row.max_life, " not above 0");
  struct Upkeep {
    std::string_view name;
    double value;
  };
  for (const Upkeep& upkeep :
       {Upkeep{"repairTime", row.repairTime}, Upkeep{"repairCost", row.repairCost},
        Upkeep{"paintPrice_chn", row.paintPrice_chn}, Upkeep{"upgrade_all_cry", row.upgrade_all_cry}}) {
    if (upkeep.value < 0) faults.Add("negative ", upkeep.name);
  }
}

// Which way a stat list may move as its level rises.
enum class Trend { kRising, kFalling };

// Names a stat column through a pointer to member, so that one loop in CheckStats can read the
// same column from whichever row it is given.
struct StatList {
  std::string_view name;
  LevelList CarRow::*list;
  Trend trend;
};

constexpr std::array<StatList, 4> kStats{{
    {"topSpeed", &CarRow::topSpeed, Trend::kRising},
    {"accelerate", &CarRow::accelerate, Trend::kFalling},
    {"nos", &CarRow::nos, Trend::kRising},
    {"ctrl", &CarRow::ctrl, Trend::kRising},
}};

void CheckStats(const CarRow& row, Faults& faults) {
  for (const StatList& stat : kStats) {
    const LevelList& list = row.*stat.list;
    if (!std::all_of(list.begin(), list.end(), [](double v) { return v > 0; })) {
      faults.Add(stat.name, " has an entry not above 0");
    }
    // Starts at level 2 because each level is compared with the one before it; level 2 compares
    // entries 0 and 1. Equal neighbours pass, so a stat may stand still but not get worse.
    for (int level = 2; level <= kLevelCount; ++level) {
      const double before = list[static_cast<std::size_t>(level - 2)];
      const double at = list[static_cast<std::size_t>(level - 1)];
      const bool worse = stat.trend == Trend::kRising ? at < before : at > before;
      if (worse) faults.Add(stat.name, " gets worse at level ", level);
    }
  }
  for (int level = 1; level <= kLevelCount; ++level) {
    // The list must agree with the base and step stored in the same row. With TOP_SPEED 200 and
    // top_speed_incre 10, level 3 must be 200 + 10 * 2 = 220; the small tolerance allows for
    // rounding.
    const double expected = row.TOP_SPEED + row.top_speed_incre * (level - 1);
    if (std::abs(row.topSpeed[static_cast<std::size_t>(level - 1)] - expected) > 1e-9) {
      faults.Add("topSpeed at level ", level, " is not TOP_SPEED + top_speed_incre per level");
      // A wrong base or step would upset several levels at once, so the first mismatch stands for
      // them all.
      break;
    }
  }
}

// Pairs the gold and crystal lists of one stat, since whether a step has a price can be told only
// from both together.
struct UpgradePrices {
  std::string_view stat;
  LevelList CarRow::*gold;
  LevelList CarRow::*dia;
};

constexpr std::array<UpgradePrices, 4> kUpgradePrices{{
    {"TopSpeed", &CarRow::m_upgradeGoldTopSpeed, &CarRow::m_upgradeDiaTopSpeed},
    {"Accelerate", &CarRow::m_upgradeGoldAccelerate, &CarRow::m_upgradeDiaAccelerate},
    {"Nos", &CarRow::m_upgradeGoldNos, &CarRow::m_upgradeDiaNos},
    {"Ctrl", &CarRow::m_upgradeGoldCtrl, &CarRow::m_upgradeDiaCtrl},
}};

void CheckUpgradePrices(const CarRow& row, Faults& faults) {
  for (const UpgradePrices& prices : kUpgradePrices) {
    const LevelList& gold = row.*prices.gold;
    const LevelList& dia = row.*prices.dia;
    const auto negative = [](double v) { return v < 0; };
    if (std::any_of(gold.begin(), gold.end(), negative) || std::any_of(dia.begin(), dia.end(), negative)) {
      faults.Add("negative upgrade price for ", prices.stat);
    }
    // Entry 5 is never charged, since level 5 is the top.
    for (int level = 1; level < kLevelCount; ++level) {
      const auto i = static_cast<std::size_t>(level - 1);
      // A gold entry of 0 means the step is paid in crystals, so the crystal entry must then be
      // above 0. Gold 500 with crystals 0 passes, and a negative gold entry is left to the test
      // above.
      if (gold[i] == 0 && dia[i] <= 0) faults.Add(prices.stat, " step from level ", level, " costs nothing");
    }
  }
}

void CheckTuning(const CarRow& row, Faults& faults) {
  for (const std::string_view key : {"FRONT_WHEEL_MASS", "REAR_WHEEL_MASS", "CHASSIS_MASS"}) {
    // The result of IdOf is dereferenced without a test, so a key added to this list must be one
    // that carproperty knows.
    if (row.tuning[static_cast<std::size_t>(*carproperty::IdOf(key))] <= 0) faults.Add(key, " not above 0");
  }
  if (row.AcclScaler <= 0) faults.Add("AcclScaler not above 0");
}

void CheckCarRow(std::span<const CarRow> cars, std::size_t index, std::span<const CarColorRow> colors, Faults& faults) {
  const CarRow& row = cars[index];
  CheckColumnsComplete(row, faults);
  // An empty name is already reported by CheckColumnsComplete. Skipping it here and in the paint
  // lookup below keeps one cause from giving three faults.
  if (!row.name.empty() && NameTakenBefore(cars, index)) faults.Add("name used by an earlier row");
  if (row.level < kMinCarClass || row.level > kMaxCarClass) {
    faults.Add("class ", row.level, " outside ", kMinCarClass, "-", kMaxCarClass);
  }
  CheckPrices(row, faults);
  CheckStats(row, faults);
  CheckUpgradePrices(row, faults);
  CheckTuning(row, faults);
  if (!row.name.empty() && FindColorRow(colors, row.name) == nullptr) faults.Add("no paint row");
}

bool HasNegative(const PaintPrice& price) {
  return std::any_of(price.begin(), price.end(), [](double v) { return v < 0; });
}

void CheckColorRow(std::span<const CarColorRow> colors, std::size_t index, std::span<const CarRow> cars,
                   Faults& faults) {
  const CarColorRow& row = colors[index];
  if (row.name.empty()) faults.Add("empty name");
  if (!row.name.empty() && NameTakenBefore(colors, index)) faults.Add("name used by an earlier row");
  if (!std::isfinite(row.height)) faults.Add("height not finite");

  const int color_count = static_cast<int>(row.colors.size());
  const int painting_count = static_cast<int>(row.painting.size());
  // A player car needs exactly seven colours, because decals take the indexes from 8 up in a car
  // record. A row that matches no car is taken as a traffic type, which is fine with one colour or
  // more.
  if (IsPlayerCar(cars, row.name)) {
    if (color_count != kPlayerColorCount) faults.Add(color_count, " colours, not ", kPlayerColorCount);
  } else if (color_count == 0) {
    faults.Add("no colours");
  }
  if (painting_count > kMaxPaintingCount) faults.Add(painting_count, " decals, more than ", kMaxPaintingCount);

  for (std::size_t i = 0; i < row.colors.size(); ++i) {
    const CarColorEntry& entry = row.colors[i];
    // Being finite is the whole test for a colour number, since values outside 0-255 are meant.
    if (!std::all_of(entry.rgb.begin(), entry.rgb.end(), [](double v) { return std::isfinite(v); })) {
      faults.Add("colour ", i + 1, " not finite");
    }
    if (HasNegative(entry.price)) faults.Add("colour ", i + 1, " has a negative price");
  }
  for (std::size_t i = 0; i < row.painting.size(); ++i) {
    const CarPainting& decal = row.painting[i];
    if (decal.img.empty()) faults.Add("decal ", i + 1, " has no img");
    if (HasNegative(decal.price)) faults.Add("decal ", i + 1, " has a negative price");
  }
}

// The achievements a race counts as it runs: goals can name these.
constexpr std::array<std::string_view, 10> kGoalAchievements{
    AR_PERFECT_RACE, AR_PERFECT_ROUND, AR_GOOD_RUSH, AR_CRASH_COMBO_3, AR_CRASH_COMBO_5,
    AR_DANGER_DRIVE, AR_SAFE_DRIVE,    AR_FLY,       AR_PERFECT_DRIFT, AR_FLY_TIME,
};

// Only the lap line's finish awards these.
bool AwardedAtTheFinish(std::string_view goal) { return goal == AR_PERFECT_RACE || goal == AR_GOOD_RUSH; }

// An empty goal means the level sets none and passes. The list is searched before the mode is
// looked at, so an unknown goal gives one fault, not two.
void CheckGoal(const LevelRow& row, std::string_view label, std::string_view goal, Faults& faults) {
  if (goal.empty()) return;
  if (std::find(kGoalAchievements.begin(), kGoalAchievements.end(), goal) == kGoalAchievements.end()) {
    faults.Add(label, " ", goal, " is no race achievement");
  } else if (row.m_Mode == MODE_TAOTAI && AwardedAtTheFinish(goal)) {
    faults.Add(label, " ", goal, " can't be earned in an elimination race");
  }
}

}  // namespace

int CheckGameData(const std::function<void(std::string_view)>& diagnose) {
  return CheckGameData(ExlCarData(), ExlCarColor(), diagnose) + CheckLevelData(ExlLevelData(), diagnose);
}

int CheckLevelData(std::span<const LevelRow> levels, const std::function<void(std::string_view)>& diagnose) {
  int bad_rows = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelRow& row = levels[i];
    Faults faults;
    CheckGoal(row, "m_star4", row.m_star4, faults);
    CheckGoal(row, "m_star5", row.m_star5, faults);
    if (faults.Empty()) continue;
    // The city serves as the row's name in the line; where levels share a city, the row number
    // tells them apart.
    faults.Report("exl_level_data", i, row.m_city, diagnose);
    ++bad_rows;
  }
  return bad_rows;
}

// Both passes need both tables. A car without a paint row counts against the car, but a paint row
// without a car is no fault, because traffic types have rows too.
int CheckGameData(std::span<const CarRow> cars, std::span<const CarColorRow> colors,
                  const std::function<void(std::string_view)>& diagnose) {
  int bad_rows = 0;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    Faults faults;
    CheckCarRow(cars, i, colors, faults);
    if (faults.Empty()) continue;
    faults.Report("exl_car_data", i, cars[i].name, diagnose);
    ++bad_rows;
  }
  for (std::size_t i = 0; i < colors.size(); ++i) {
    Faults faults;
    CheckColorRow(colors, i, cars, faults);
    if (faults.Empty()) continue;
    faults.Report("exl_car_color", i, colors[i].name, diagnose);
    ++bad_rows;
  }
  return bad_rows;
}

}  // namespace racecore
