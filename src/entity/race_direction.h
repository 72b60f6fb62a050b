#pragma once
// What a race director registered as "ent_level" answers the cars: the
// race's direction, 0 forwards (checkpoints 1, 2, 3), any other reversed.

namespace racecore {

class RaceDirection {
 public:
  virtual ~RaceDirection() = default;
  virtual int GetDirection() const = 0;
};

}  // namespace racecore
