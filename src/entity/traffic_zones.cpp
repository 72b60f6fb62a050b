/*
 * Reacts to cars entering and leaving traffic zones. BlockCarSwitch sets the game's block car
 * manager on or off when the leading racer comes in, while BlockVehicle only forwards contacts and
 * counts those made while it is open.
 */
#include "entity/traffic_zones.h"

#include "entity/race_car.h"
#include "scripts/game.h"

namespace racecore {

BlockCarSwitch::BlockCarSwitch(Game& game, bool spawning) : m_game(game), m_spawning(spawning) {
  DeclareEvent("Enter", &BlockCarSwitch::Event_Enter);
  DeclareEvent("Leave", &BlockCarSwitch::Event_Leave);
}

int BlockCarSwitch::Init(PlacedEntity& /*entity*/) {
  m_bPlayerInside = false;
  return 1;
}

bool BlockCarSwitch::IsLeader(const Value& id) {
  const std::optional<EventCar> found =
      FindContactCar(m_game, World(), id, m_spawning ? "block_car_on" : "block_car_off");
  // The rank is read at the moment of the event, so the car that releases the latch need not be
  // the one that set it.
  return found && found->CarType() != 2 && found->body->LiveRank() == 1;
}

int BlockCarSwitch::Event_Enter(const Value& id, const Value& /*value*/) {
  if (!m_bPlayerInside && IsLeader(id)) {
    m_game.block_car_mgr.Switch(m_spawning);
    m_bPlayerInside = true;
  }
  return 1;
}

int BlockCarSwitch::Event_Leave(const Value& id, const Value& /*value*/) {
  if (m_bPlayerInside && IsLeader(id)) m_bPlayerInside = false;
  return 1;
}

int BlockVehicle::Event_Enter(const Value& id, const Value& value) {
  if (!FindContactCar(m_game, World(), id, "blockvehicle")) return 0;
  // Passed on before the Open test, so a closed zone still fires but returns 0 and leaves the
  // trigger count alone.
  PassOn(*this, "Enter", id, value);
  if (!Open()) return 0;
  ++m_iTriggerCount;
  return 1;
}

int BlockVehicle::Event_Leave(const Value& id, const Value& value) {
  if (!FindContactCar(m_game, World(), id, "blockvehicle")) return 0;
  PassOn(*this, "Leave", id, value);
  return Open() ? 1 : 0;
}

}  // namespace racecore
