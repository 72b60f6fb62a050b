#pragma once
// The line level: a second, smaller race director. Its first update starts
// its own event graph and sky; its input "Init" publishes the race mode, the
// race direction and the chosen car to the race manager and fires the car
// outputs of its direction.

#include <string>

#include "entity/race_direction.h"
#include "host/entity_world.h"

namespace racecore {

class Game;

class LevelLine : public EntityBehaviour, public RaceDirection {
 public:
  static constexpr std::string_view kGraph = "eventgraph/level_line.xml";

  explicit LevelLine(Game& game);
  int Init(PlacedEntity& entity) override;
  int Update(double seconds) override;
  void Event_Init(const Value& value);
  int GetDirection() const override { return m_direction; }
  // Takes the line's AI type and direction from the line table (1 up).
  void SetLevel(int line);

  int m_aiType = 1;
  int m_direction = 0;
  int m_iTriggerCount = 0;
  int m_Mode = 0;
  EntityWorld* m_entitySys = nullptr;

 private:
  Game& m_game;
};

}  // namespace racecore
