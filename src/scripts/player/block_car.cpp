/*
 * Runs one traffic car from its placement until it goes back to the pool. Init binds the body and
 * Reset clears the clocks, and Update then drives everything by adding frame seconds to those
 * clocks. DistanceCheck measures against the last-placed racer and sets the approach flag that
 * Update reads in the same frame. The collision event only marks the crash; Update does the
 * blinking and the return.
 */
#include "scripts/player/block_car.h"

#include "entity/level.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

BlockCar::BlockCar(Game& game) : m_game(game) { DeclareEvent("OnCollision", &BlockCar::Event_OnCollision); }

int BlockCar::Init(PlacedEntity& entity) {
  m_object = entity.AsVehicle();
  m_bInCrash = false;
  m_bRemoving = false;
  m_crashTimer = 0;
  m_bBeginning = true;
  m_beginTimer = 0;
  Lights(false);
  m_bLightBlink = false;
  m_bLightOn = false;
  return 1;
}

void BlockCar::Reset() {
  m_dist2 = 0;
  m_oldDist2 = 0;
  m_bApproach = true;
  m_apartTimer = 0;
  m_tick = 0;
  m_bHidden = false;
  m_bInCrash = false;
  m_bRemoving = false;
  m_crashTimer = 0;
  m_bBeginning = true;
  m_beginTimer = 0;
  Lights(false);
  if (m_object != nullptr) m_object->SetHazardBlink(false);
  m_bLightBlink = false;
  m_bLightOn = false;
}

void BlockCar::Lights(bool on) {
  if (m_object == nullptr) return;
  if (on) {
    m_object->AttachSlot("light_head_l");
    m_object->AttachSlot("light_head_r");
  } else {
    m_object->DetachSlot("light_head_r");
    m_object->DetachSlot("light_head_l");
  }
}

// m_bHidden is set first and only Reset clears it, so the two ways out in Update return the car
// once per placement.
void BlockCar::HandBack() {
  m_bHidden = true;
  m_game.block_car_mgr.HideCar(m_name, m_carTypeName);
}

void BlockCar::DistanceCheck() {
  Level* level = m_game.levelinfo.GetLevelManager();
  Car* last = level != nullptr && !level->m_carRankList.empty() ? level->GetLastPlacePlayer() : nullptr;
  // Nothing to measure against: the check waits for a racer.
  if (last == nullptr || m_object == nullptr) return;
  m_pos = m_object->ReadPosition();
  m_dist2 = m_pos.Distance2(last->GetPos());
  // Squared distances are compared, so no root is needed. Reset leaves the old distance at 0, so
  // the first check reads as moving away; a closing check 0.3 s later clears the apart timer.
  if (m_dist2 - m_oldDist2 > 0) {
    m_bApproach = false;
  } else {
    m_bApproach = true;
    m_apartTimer = 0;
  }
  m_oldDist2 = m_dist2;
  if (m_bApproach && !m_bPositive) m_bLightBlink = true;
  if (m_bLightBlink) {
    if (m_bLightOn) {
      Lights(false);
      m_bLightOn = false;
      if (m_dist2 <= kFlashStopDist2) m_bLightBlink = false;
    } else {
      Lights(true);
      m_bLightOn = true;
    }
  }
}

int BlockCar::Update(double seconds) {
  if (!m_bServer) return 1;
  m_tick += seconds;
  if (m_bBeginning) {
    m_beginTimer += seconds;
    if (m_beginTimer > kStartDelay) {
      m_bBeginning = false;
      if (m_object != nullptr) m_object->StartDriving();
    }
  }
  if (m_tick > kCheckEvery) {
    m_tick = 0;
    DistanceCheck();
  }
  if (!m_bApproach) {
    m_apartTimer += seconds;
    // kApartDist2 is squared too: 30000 is about 173 units.
    if (m_apartTimer > kApartFor && !m_bHidden && m_dist2 > kApartDist2) HandBack();
  }
  if (m_bInCrash) {
    m_crashTimer += seconds;
    if (m_crashTimer > kBlinkAfter && !m_bRemoving) {
      if (m_object != nullptr) m_object->SetHazardBlink(true);
      m_bRemoving = true;
    }
    if (m_bRemoving && m_crashTimer > kCrashFor && !m_bHidden) {
      if (m_object != nullptr) m_object->SetHazardBlink(false);
      HandBack();
    }
  }
  return 1;
}

int BlockCar::Event_OnCollision(const Value& id, const Value& /*speedChange*/) {
  const std::optional<double> other = ValueNumber(id);
  // Later hits don't restart the crash clock, and scenery (-1) never starts it.
  if (!m_bInCrash && other && *other > -1) {
    m_bInCrash = true;
    m_crashTimer = 0;
    if (m_bServer) m_game.block_car_mgr.NoteCrash();
  }
  return 1;
}

}  // namespace racecore
