#pragma once
// The zones a level places to shape traffic:
//   block_car_off, block_car_on  the race leader entering switches spawning
//                                off or on; latched until a leader leaves
//   blockvehicle, blockvehicle_w trigger volumes that pass every car on, even
//                                while disabled, and spawn nothing

#include "entity/checkin_box.h"
#include "host/entity_world.h"

namespace racecore {

class Game;

class BlockCarSwitch : public EntityBehaviour {
 public:
  BlockCarSwitch(Game& game, bool spawning);
  int Init(PlacedEntity& entity) override;
  int Event_Enter(const Value& id, const Value& value);
  int Event_Leave(const Value& id, const Value& value);

  bool bTriggerOnce = false;
  bool bEnable = true;
  bool m_bPlayerInside = false;

 private:
  // The id names a racer (not traffic) leading the race.
  bool IsLeader(const Value& id);

  Game& m_game;
  bool m_spawning;
};

class BlockVehicle : public AICheckInBox {
 public:
  explicit BlockVehicle(Game& game) : AICheckInBox(game) {}
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
  // The zone's spawn action: nothing.
  void CreateBlockVehicle() {}
};

}  // namespace racecore
