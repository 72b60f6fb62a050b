// The traffic tables, data only. Every type's row has the microbus_1 form:
// the same 35 tuning keys, with its own power, mass, top wheel spin (its
// town speed with the 0.3 m wheel) and steering.

#include "scripts/block_car_data.h"

#include <algorithm>

namespace racecore {

namespace {

using Tuning = std::array<BlockCarTuning, 35>;

// power, chassis mass, top wheel spin, steering limit
constexpr Tuning MakeTuning(double power, double mass, double wheel, double turnMax) {
  // Only four values come from the arguments; the rest is shared by each type. The array length is
  // fixed in Tuning, so adding a key means raising that number too. BlockCarMgr::CreateCar applies
  // the entries from top to bottom and skips a key that carproperty::IdOf doesn't know, so a
  // misspelt key changes nothing and logs nothing.
  return Tuning{{
      {"FRONT_SUSPENSION_ERP", 0.6},
      {"REAR_SUSPENSION_ERP", 0.6},
      {"FRONT_SUSPENSION_CFM", 0.00001},
      {"REAR_SUSPENSION_CFM", 0.00001},
      {"FRONT_TURN_ERP", 0.99},
      {"REAR_TURN_ERP", 0.99},
      {"FRONT_TURN_CFM", 0.001},
      {"REAR_TURN_CFM", 0.001},
      {"FRONTPCT", 0.69999},
      {"REARPCT", 0.69999},
      {"AERO_LOAD", -1},
      {"SWAY_FORCE", 0},
      {"TIRE_MU", 3},
      {"TIRE_SLIP", 0.0001},
      {"CHASSIS_BODY_LIN_VEL_DAMPENING", 0.001},
      {"CHASSIS_BODY_ANG_VEL_DAMPENING", 0.07},
      {"WHEEL_BODY_LIN_VEL_DAMPENING", 0.001},
      {"WHEEL_BODY_ANG_VEL_DAMPENING", 0},
      {"TURN_MAX", turnMax},
      {"TURN_INNER_SCALE", 1},
      {"TURN_INCREMENT", 1},
      {"TURN_COAST", 50},
      {"BACK_POWER", 2300},
      {"MAX_FORWARD", 3000},
      {"GAS_INCREMENT", 1000},
      {"GAS_DECREMENT", 500},
      {"GAS_COAST", 1},
      {"POWER", power},
      {"IDLE_POWER", 0},
      {"FRONT_WHEEL_MASS", 345},
      {"REAR_WHEEL_MASS", 345},
      {"CHASSIS_MASS", mass},
      {"CONTROL_FACTOR", 0.03},
      {"BODY_MAX_ANGULAR", 30},
      {"WHEEL_MAX_ANGULAR", wheel},
  }};
}

// clang-format off
constexpr Tuning kMicrobus1 = MakeTuning(3000, 460, 50, 0.6);
// Each table is a named constant because its row in kRows holds only a span of it, and a span
// needs an array that outlives it.
constexpr Tuning kMicrobus2 = MakeTuning(3000, 480, 48, 0.6);
constexpr Tuning kBus1 = MakeTuning(3400, 900, 40, 0.5);
constexpr Tuning kBus2 = MakeTuning(3400, 920, 40, 0.5);
constexpr Tuning kBus3 = MakeTuning(3400, 960, 38, 0.5);
constexpr Tuning kGolf = MakeTuning(2600, 380, 55, 0.65);
constexpr Tuning kCar = MakeTuning(2800, 400, 58, 0.65);
constexpr Tuning kTaxi1 = MakeTuning(2800, 410, 60, 0.65);
constexpr Tuning kTaxi2 = MakeTuning(2800, 420, 60, 0.65);
constexpr Tuning kSuv = MakeTuning(3200, 560, 55, 0.6);
constexpr Tuning kSmart = MakeTuning(2200, 300, 50, 0.7);

// Values are matched to BlockCarRow by position. The fourth is height_offset, which CreateCar adds
// to the spawn height: bus_3 starts 8 + 0.5 = 8.5 above its track point, golf at 8. Names must
// stay unique, since the lookup stops at the first match.
constexpr BlockCarRow kRows[]{
    {"microbus_1", "obj/ai_1/ai_1.zc", "audio/car_engine_loop.ogg", 0, kMicrobus1, 1, 1, 0.0005, 3},
    {"microbus_2", "obj/ai_2/ai_2.zc", "audio/car_engine_loop.ogg", 0, kMicrobus2, 1, 1, 0.0005, 3},
    {"bus_1", "obj/ai_bus_1/ai_bus_1.zc", "audio/car_engine_loop.ogg", 0.4, kBus1, 1, 1, 0.0005, 3},
    {"bus_2", "obj/ai_bus_2/ai_bus_2.zc", "audio/car_engine_loop.ogg", 0.4, kBus2, 1, 1, 0.0005, 3},
    {"bus_3", "obj/ai_bus_3/ai_bus_3.zc", "audio/car_engine_loop.ogg", 0.5, kBus3, 1, 1, 0.0005, 3},
    {"golf", "obj/ai_golf/ai_golf.zc", "audio/car_engine_loop.ogg", 0, kGolf, 1, 1, 0.0005, 3},
    {"car", "obj/ai_car/ai_car.zc", "audio/car_engine_loop.ogg", 0, kCar, 1, 1, 0.0005, 3},
    {"taxi_1", "obj/ai_taxi_1/ai_taxi_1.zc", "audio/car_engine_loop.ogg", 0, kTaxi1, 1, 1, 0.0005, 3},
    {"taxi_2", "obj/ai_taxi_2/ai_taxi_2.zc", "audio/car_engine_loop.ogg", 0, kTaxi2, 1, 1, 0.0005, 3},
    {"suv", "obj/ai_suv/ai_suv.zc", "audio/car_engine_loop.ogg", 0.2, kSuv, 1, 1, 0.0005, 3},
    {"smart", "obj/ai_smart/ai_smart.zc", "audio/car_engine_loop.ogg", 0, kSmart, 1, 1, 0.0005, 3},
};

// Each entry must equal a row name in kRows, or CreateCar refuses the type. A list's length also
// sets how many cars of one type may drive: offline, four types here allow 20 / 4 + 1 = 6 of each,
// while London's seven allow 20 / 7 + 1 = 3.
constexpr std::string_view kCairo[]{"microbus_1", "bus_1", "golf", "car"};
constexpr std::string_view kTokyo[]{"taxi_1", "taxi_2", "golf", "car", "bus_2"};
constexpr std::string_view kLondon[]{"microbus_1", "taxi_1", "taxi_2", "golf", "car", "suv", "bus_3"};
constexpr std::string_view kHawaii[]{"microbus_1", "microbus_2", "taxi_1", "taxi_2", "golf", "car", "bus_2"};
constexpr std::string_view kChicago[]{"microbus_1", "taxi_1", "taxi_2", "golf", "car", "bus_2", "suv"};
constexpr std::string_view kBali[]{"taxi_1", "taxi_2", "golf", "car"};
constexpr std::string_view kAomen[]{"microbus_1", "microbus_2", "taxi_1", "taxi_2", "golf", "car", "bus_2"};
constexpr std::string_view kChengdu[]{"microbus_1", "microbus_2", "taxi_1", "taxi_2", "golf", "car", "bus_2"};
constexpr std::string_view kArizona[]{"microbus_1", "microbus_2", "golf", "car"};
// clang-format on

struct CityTypes {
  std::string_view city;
  // A view of one of the lists above, which last for the whole run.
  std::span<const std::string_view> types;
};

// Cities are compared letter by letter with m_City, so the lower-case spelling matters.
constexpr CityTypes kCityTypes[]{
    {"cairo", kCairo}, {"tokyo", kTokyo}, {"london", kLondon},   {"hawaii", kHawaii},   {"chicago", kChicago},
    {"bali", kBali},   {"aomen", kAomen}, {"chengdu", kChengdu}, {"arizona", kArizona},
};

}  // namespace

std::span<const BlockCarRow> ExlBlockCarData() { return kRows; }

// Exact match over the table. The pointer leads into constant data, so BuildPools can keep it with
// the pool for the whole race.
const BlockCarRow* FindBlockCarRow(std::string_view type) {
  const auto it =
      std::find_if(std::begin(kRows), std::end(kRows), [&](const BlockCarRow& r) { return r.name == type; });
  return it == std::end(kRows) ? nullptr : &*it;
}

// With the empty answer BuildPools makes no pools, and TypeCapacity returns 0 before it would
// divide by the number of types.
std::span<const std::string_view> BlockVehicleTypes(std::string_view city) {
  for (const CityTypes& entry : kCityTypes) {
    if (entry.city == city) return entry.types;
  }
  return {};
}

}  // namespace racecore
