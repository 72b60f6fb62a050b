/*
 * Decides from the racer profile, the current car and the selected level whether the garage runs
 * the continue guide; it refuses at the first condition that fails and changes nothing.
 */
#include "scripts/continue_guide.h"

#include "scripts/game.h"

namespace racecore {

bool ContinueGuideDue(const Game& game) {
  const RecordRacer& racer = game.record_racer;
  if (!racer.m_tutorial_beginner || racer.m_bFlowGuide) return false;
  if (racer.m_dailycheck < 7 && racer.m_bDailyCheck) return false;
  const CarRecord* car = game.record_car.GetRecord(game.property_car.GetCurCarIndex());
  if (car == nullptr || !car->unlock || car->life <= 0 || car->fix) return false;
  const LevelInfo& info = game.levelinfo;
  if (info.m_type < 1 || info.m_type > 5) return false;
  // With 10 races of a type, index 9 passes and index 10, the last, fails.
  return info.m_index >= 1 && info.m_index + 1 <= game.level_data.GetRaceCount(info.m_type);
}

}  // namespace racecore
