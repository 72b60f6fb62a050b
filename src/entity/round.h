#pragma once
// The lap line: hands each race car's pass of the start and finish line and
// of the two checkpoints to the car's own lap counting, and ends the player's
// race after the last lap (RaceOver, which the level graph leads to the
// level's RACE_OVER). Traffic cars are ignored.

#include "host/entity_world.h"

namespace racecore {

class Car;
class Game;

class Round : public EntityBehaviour {
 public:
  explicit Round(Game& game);

  int Init(PlacedEntity& entity) override;

  // Each takes the id of the car that crossed.
  void Event_Checkpoint1(const Value& value);
  void Event_Checkpoint2(const Value& value);
  void Event_Checkpoint3(const Value& value);

 private:
  // The race car of a crossing, or null for traffic and ids naming no car.
  Car* Crossing(const Value& value);

  Game& m_game;
};

}  // namespace racecore
