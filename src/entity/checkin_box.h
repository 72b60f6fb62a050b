#pragma once
// The plain trigger volume (AICheckInBox): passes each car's entry and exit
// on to its outputs "Enter" and "Leave" and to its listeners, while enabled;
// armed for one entry only with bTriggerOnce.

#include "host/entity_world.h"

namespace racecore {

class Game;

class AICheckInBox : public EntityBehaviour {
 public:
  explicit AICheckInBox(Game& game);

  // Reads bTriggerOnce (false) and bEnable (true) from the placed properties.
  int Init(PlacedEntity& entity) override;

  // Arms the volume anew: sets bTriggerOnce and restarts the count.
  void SetTriggerOnce(bool once);
  void Enable(bool on) { m_bEnable = on; }

  // Entity events (car id, value): 1 when passed on, 0 when ignored. The
  // items and zones built on the volume change them.
  virtual int Event_Enter(const Value& id, const Value& value);
  virtual int Event_Leave(const Value& id, const Value& value);
  void Event_Disable(const Value& value);
  void Event_Enable(const Value& value);

  bool m_bTriggerOnce = false;
  bool m_bEnable = true;
  int m_iTriggerCount = 0;

 protected:
  // The volume passes events: enabled, and not closed by a counted entry.
  bool Open() const;

  Game& m_game;
};

}  // namespace racecore
