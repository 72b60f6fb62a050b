#pragma once
// The 35 numbered tuning parameters of the vehicle model. Car rows carry a
// value for each under the same upper-case key; the id is the position.

#include <array>
#include <optional>
#include <string_view>

namespace racecore {

namespace carproperty {
inline constexpr int kCount = 35;
inline constexpr std::array<std::string_view, kCount> kKeys{
    "FRONT_SUSPENSION_ERP",
    "REAR_SUSPENSION_ERP",
    "FRONT_SUSPENSION_CFM",
    "REAR_SUSPENSION_CFM",
    "FRONT_TURN_ERP",
    "REAR_TURN_ERP",
    "FRONT_TURN_CFM",
    "REAR_TURN_CFM",
    "FRONTPCT",
    "REARPCT",
    "AERO_LOAD",
    "SWAY_FORCE",
    "TIRE_MU",
    "TIRE_SLIP",
    "CHASSIS_BODY_LIN_VEL_DAMPENING",
    "CHASSIS_BODY_ANG_VEL_DAMPENING",
    "WHEEL_BODY_LIN_VEL_DAMPENING",
    "WHEEL_BODY_ANG_VEL_DAMPENING",
    "TURN_MAX",
    "TURN_INNER_SCALE",
    "TURN_INCREMENT",
    "TURN_COAST",
    "BACK_POWER",
    "MAX_FORWARD",
    "GAS_INCREMENT",
    "GAS_DECREMENT",
    "GAS_COAST",
    "POWER",
    "IDLE_POWER",
    "FRONT_WHEEL_MASS",
    "REAR_WHEEL_MASS",
    "CHASSIS_MASS",
    "CONTROL_FACTOR",
    "BODY_MAX_ANGULAR",
    "WHEEL_MAX_ANGULAR",
};

// The parameter id of a key, or nothing.
constexpr std::optional<int> IdOf(std::string_view key) {
  for (int id = 0; id < kCount; ++id) {
    if (kKeys[static_cast<std::size_t>(id)] == key) return id;
  }
  return std::nullopt;
}
}  // namespace carproperty

}  // namespace racecore
