/*
 * Passes a car's entry or exit on when the volume is open and FindEventCar finds a car for the id;
 * otherwise the event returns 0 and changes nothing. Entries passed on are counted, and under
 * bTriggerOnce that count closes the volume to entries and exits alike.
 */
#include "entity/checkin_box.h"

#include "entity/race_car.h"
#include "scripts/game.h"

namespace racecore {

AICheckInBox::AICheckInBox(Game& game) : m_game(game) {
  DeclareEvent("Enter", &AICheckInBox::Event_Enter);
  DeclareEvent("Leave", &AICheckInBox::Event_Leave);
  DeclareInput("Disable", "any", &AICheckInBox::Event_Disable);
  DeclareInput("Enable", "any", &AICheckInBox::Event_Enable);
  DeclareOutput("Enter", "entity");
  DeclareOutput("Leave", "entity");
}

int AICheckInBox::Init(PlacedEntity& entity) {
  m_bTriggerOnce = BoolProperty(entity, "bTriggerOnce", false);
  m_bEnable = BoolProperty(entity, "bEnable", true);
  m_iTriggerCount = 0;
  return 1;
}

void AICheckInBox::SetTriggerOnce(bool once) {
  m_bTriggerOnce = once;
  // Without this reset, a volume that had counted an entry would be closed as soon as once is set.
  m_iTriggerCount = 0;
}

bool AICheckInBox::Open() const { return m_bEnable && !(m_bTriggerOnce && m_iTriggerCount >= 1); }

int AICheckInBox::Event_Enter(const Value& id, const Value& value) {
  if (!Open()) return 0;
  if (!FindEventCar(m_game, World(), id, "AICheckInBox")) return 0;
  PassOn(*this, "Enter", id, value);
  // Counted after PassOn, so this entry doesn't yet close the volume while its outputs run.
  ++m_iTriggerCount;
  return 1;
}

int AICheckInBox::Event_Leave(const Value& id, const Value& value) {
  if (!Open()) return 0;
  if (!FindEventCar(m_game, World(), id, "AICheckInBox")) return 0;
  PassOn(*this, "Leave", id, value);
  return 1;
}

void AICheckInBox::Event_Disable(const Value& /*value*/) { m_bEnable = false; }
void AICheckInBox::Event_Enable(const Value& /*value*/) { m_bEnable = true; }

}  // namespace racecore
