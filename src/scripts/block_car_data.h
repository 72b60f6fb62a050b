#pragma once
// The traffic tables: the seconds between spawn attempts per block level,
// the traffic types each city may show, and one row per traffic type with
// its model, its spawn height and the tuning its body gets as it stands.

#include <array>
#include <span>
#include <string_view>

namespace racecore {

// Seconds between spawn attempts at one block level.
struct IntervalRow {
  double min = 0;
  double max = 0;
};

// INTERVAL: rows for block levels 1 to 8 (entry 0 is level 1).
inline constexpr std::array<IntervalRow, 8> INTERVAL{{
    {60, 120},
    {8, 20},
    {6, 12},
    {3, 10},
    {1.5, 8},
    {0.8, 6},
    {0.8, 6},
    {0.5, 6},
}};

// One tuning value of a traffic row, by its upper-case key.
struct BlockCarTuning {
  std::string_view key;
  double value = 0;
};

// A row of exl_block_car_data.
struct BlockCarRow {
  std::string_view name;
  std::string_view file;
  std::string_view m_audio;
  double height_offset = 0;
  std::span<const BlockCarTuning> tuning;
  double turn_increment_incre = 0;
  double gas_increment_incre = 0;
  double control_factor_incre = 0;
  double wheel_max_angular_incre = 0;
};

// Every row, in table order.
std::span<const BlockCarRow> ExlBlockCarData();
// The row of a traffic type, or null.
const BlockCarRow* FindBlockCarRow(std::string_view type);

// blockvehicleType: the traffic types of a city, empty for a city without a list.
std::span<const std::string_view> BlockVehicleTypes(std::string_view city);

}  // namespace racecore
