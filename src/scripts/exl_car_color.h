#pragma once
// The paint table: per car key, the colours and decals the garage sells and
// the height at which the showroom shows the car. A traffic car type may have
// a row too; the traffic manager paints its cars with a random colour of it.

#include <array>
#include <span>
#include <string_view>

namespace racecore {

// Crystal prices by the channel's price level 1 and 2 (entry 0 is level 1).
using PaintPrice = std::array<double, 2>;

// One colour entry: three red-green-blue triples on a 0-255 scale for body
// slots 0, 1 and 2 (numbers 1-3, 4-6, 7-9). Numbers outside 0-255 are meant:
// they reach the vehicle model divided by 255, unclamped.
struct CarColorEntry {
  std::array<double, 9> rgb{};
  PaintPrice price{};
};

// One decal: its image and its prices.
struct CarPainting {
  std::string_view img;
  PaintPrice price{};
};

struct CarColorRow {
  std::string_view name;                  // car key or traffic type name
  std::span<const CarColorEntry> colors;  // colour entries 1 up
  std::span<const CarPainting> painting;  // decals 1 up; empty when the row has none
  double height = 0;                      // showroom height offset of the car's model
};

// The paint rows in table order: the traffic types first ("smart" leads), then the player cars.
std::span<const CarColorRow> ExlCarColor();
// The row of a car key or traffic type, or null.
const CarColorRow* FindCarColor(std::string_view name);

}  // namespace racecore
