#pragma once
// The start-up check of the car, paint and level tables: one diagnostic line
// for each row that is incomplete or out of its ranges.

#include <functional>
#include <span>
#include <string_view>

#include "scripts/exl_car_color.h"
#include "scripts/exl_car_data.h"
#include "scripts/level_data.h"

namespace racecore {

// Checks every row of the game's car, paint and level tables once. Writes one line
// per bad row, naming all of that row's faults, and answers the number of
// bad rows.
int CheckGameData(const std::function<void(std::string_view)>& diagnose);
// The same over any car and paint rows; a player car is a row of `cars`.
int CheckGameData(std::span<const CarRow> cars, std::span<const CarColorRow> colors,
                  const std::function<void(std::string_view)>& diagnose);
// The level rows alone: a bonus goal must name a race achievement that the
// level's mode can award (an elimination race never finishes on the lap
// line, so it awards neither a perfect race nor a good rush). Answers the
// number of bad rows.
int CheckLevelData(std::span<const LevelRow> levels, const std::function<void(std::string_view)>& diagnose);

}  // namespace racecore
