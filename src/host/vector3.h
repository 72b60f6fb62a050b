#pragma once
// A point or direction in the world, in metres.

namespace racecore {

struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;

  // Squared distance: callers compare it with squared thresholds.
  double Distance2(const Vector3& other) const {
    const double dx = x - other.x;
    const double dy = y - other.y;
    const double dz = z - other.z;
    return dx * dx + dy * dy + dz * dz;
  }
  bool operator==(const Vector3&) const = default;
};

}  // namespace racecore
