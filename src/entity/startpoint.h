#pragma once
// A start point: one grid slot of the level. A create input from the level's
// spawn outputs makes one car here through the car factory (once per level
// load) and reports the new car's entity id; ShowPlayer lays the player's car
// back on this slot for the repair scene.

#include "host/entity_world.h"
#include "host/vector3.h"

namespace racecore {

class Game;

class StartPoint : public EntityBehaviour {
 public:
  explicit StartPoint(Game& game);

  // Reads the slot's position and forward direction.
  int Init(PlacedEntity& entity) override;

  void Event_CreateAI(const Value& value);
  void Event_CreatePlayer(const Value& value);
  void Event_ShowPlayer(const Value& value);

  Vector3 m_pos{0, 0, 0};
  Vector3 m_forward{0, 0, 1};
  int m_car_id = 0;
  int m_iTriggerCount = 0;

 private:
  // Both create inputs: `input` names the input that fired.
  void Create(std::string_view input, const Value& value);

  Game& m_game;
};

}  // namespace racecore
