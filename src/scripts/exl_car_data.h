#pragma once
// The player cars' design data, one row per car: assets, prices, upkeep, the
// four upgradable stats with their prices, and the vehicle tuning values.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "scripts/carproperty.h"

namespace racecore {

// A value per upgrade level 1 to 5 (entry 0 is level 1).
using LevelList = std::array<double, 5>;

struct CarRow {
  // Identity and assets.
  std::string_view name;  // the car key; also its display-name text key
  int level = 1;          // car class 1 (lowest, "C") to 4 (highest, "S")
  std::string_view model;
  std::string_view effect;
  std::string_view icon;
  std::string_view m_audio;

  // Prices and upkeep. A gold price above 0 means the car is sold for gold.
  double gold = 0;
  double cry = 0;
  double gold_2 = 0;
  double cry_2 = 0;
  double max_life = 500;
  double repairTime = 60;  // seconds for a fully broken car
  double repairCost = 0;   // gold for a fully broken car
  double paintPrice_chn = 2;
  double upgrade_all_cry = 5;

  // Stats by upgrade level.
  LevelList topSpeed{};
  LevelList accelerate{};  // lower is better
  LevelList nos{};
  LevelList ctrl{};
  // Price of the step from level L to L + 1; a gold entry of 0 is paid in crystals.
  LevelList m_upgradeGoldTopSpeed{};
  LevelList m_upgradeGoldAccelerate{};
  LevelList m_upgradeGoldNos{};
  LevelList m_upgradeGoldCtrl{};
  LevelList m_upgradeDiaTopSpeed{};
  LevelList m_upgradeDiaAccelerate{};
  LevelList m_upgradeDiaNos{};
  LevelList m_upgradeDiaCtrl{};

  // Vehicle tuning by carproperty id.
  std::array<double, carproperty::kCount> tuning{};

  // AI racers use these in place of the tuning values of the same name.
  double AI_TIRE_SLIP = 0;
  double AI_CHASSIS_BODY_LIN_VEL_DAMPENING = 0;
  double AI_CHASSIS_BODY_ANG_VEL_DAMPENING = 0;
  double AI_TURN_MAX = 0;
  double AI_GAS_INCREMENT = 0;
  double AI_CONTROL_FACTOR = 0;

  // Per-level adjustments of the tuning.
  double TOP_SPEED = 0;
  double top_speed_incre = 0;
  double gas_increment_incre = 0;
  double power_incre = 0;
  double control_factor_incre = 0;
  double turn_max_min = 0;
  double turn_max_min_incre = 0;
  double AcclScaler = 1;

  // Carried by every row; nothing reads them.
  std::string_view type_name;
  double m_mass = 0;
  double number = 0;
  double show_height = 0;
  std::string_view model_lod;
  std::string_view NameKey;
  double turn_increment_incre = 0;
  double wheel_max_angular_incre = 0;
};

// One column of a car row read by name: a number, a text or a list of five.
using CarColumn = std::variant<double, std::string, LevelList>;

// The column of that name (a tuning key included), or nothing when the row
// has no such column.
std::optional<CarColumn> GetCarColumn(const CarRow& row, std::string_view column);
// The names of every column but the tuning keys, in row order.
std::span<const std::string_view> CarColumnNames();

// The car rows, in catalogue order from the weakest car to the best.
std::span<const CarRow> ExlCarData();
// The row of a car key, or null.
const CarRow* FindCarRow(std::string_view name);

}  // namespace racecore
