/*
 * Picks at most one guide for the garage to show. GarageGuideInputs gathers the facts from the
 * game, and ChooseGarageGuide applies its rules to them in a fixed order, so moving a rule changes
 * which guide wins. The choice leaves the game untouched: the new streaks and counters come back
 * in the GuideChoice, and the caller has to keep them or guides already shown will come up again.
 */
#include "scripts/garage_guide.h"

#include "scripts/game.h"
#include "scripts/promotion.h"

namespace racecore {

GuideChoice ChooseGarageGuide(const GuideInputs& in, GuideCounters counters) {
  GuideChoice out{0, in.winCount, in.loseCount, counters};
  GuideCounters& c = out.counters;
  c.m_guide_triggle_count += 1;
  if (in.aiyouxi && !in.level10Open) return out;

  // A winning streak with the early career played.
  if (in.winCount == 2 && in.vipLevel < 5 && in.plays4And5 > 0) {
    // The streak is used up even where iapChina holds back the guide.
    out.winCount = 0;
    if (!in.iapChina) out.guide = GUIDE_VIP;
    return out;
  }

  // After a loss or in the early career.
  if (in.loseCount >= 1 || !in.level10Open) {
    if (in.iapChina) {
      out.loseCount = 0;
      if (in.carOwned && in.newAchvEmpty) {
        if (c.m_guide_upgrade == 0 && !in.carUpgradeTop) {
          c.m_guide_upgrade += 1;
          out.guide = GUIDE_UPGRADE;
        } else if (c.m_guide_paint == 0) {
          c.m_guide_paint += 1;
          out.guide = GUIDE_PAINT;
        } else if (in.levelsWon <= 15 && c.m_guide_task == 0) {
          c.m_guide_task += 1;
          out.guide = GUIDE_TASK;
        }
      }
    } else if (in.loseCount >= 2) {
      // Without iapChina a single loss is kept, and the second one resets the streak; neither
      // shows a guide.
      out.loseCount = 0;
    }
    return out;
  }

  // With no task left to do, the task guide is marked as already shown.
  if (in.tasksIncomplete == 0) c.m_guide_task = 1;

  // Counts 1, 5, 9 and so on stop here: 1 and 5 show nothing, while 9 can show the task guide if
  // it is still unused.
  if (c.m_guide_triggle_count % 4 == 1) {
    if (c.m_guide_triggle_count >= 8 && c.m_guide_task == 0) {
      c.m_guide_task += 1;
      out.guide = GUIDE_TASK;
    }
    return out;
  }

  if (in.levelsWon <= 1) return out;

  if (c.m_guide_vip == 0 && in.vipLevel <= 2) {
    c.m_guide_vip += 1;
    if (!in.iapChina) out.guide = GUIDE_VIP;
    return out;
  }

  if (in.levelsWon <= 15 && c.m_guide_task == 0) {
    c.m_guide_task += 1;
    out.guide = GUIDE_TASK;
    return out;
  }

  if (in.carOwned) {
    if (c.m_guide_upgrade == 0 && !in.carUpgradeTop) {
      c.m_guide_upgrade += 1;
      out.guide = GUIDE_UPGRADE;
    } else if (c.m_guide_paint == 0) {
      c.m_guide_paint += 1;
      out.guide = GUIDE_PAINT;
    }
  }
  return out;
}

GuideInputs GarageGuideInputs(const Game& game, int carIndex) {
  GuideInputs in;
  in.aiyouxi = game.channel.m_bAiyouxi;
  in.iapChina = game.channel.m_bIapChina;
  in.level10Open = game.record_level.IsLevelUnlock(1, 10);
  in.winCount = game.record_racer.m_win_count;
  in.loseCount = game.record_racer.m_lose_count;
  in.vipLevel = game.currency.m_vip_lv;
  for (int level : {4, 5}) {
    if (const LevelRecord* record = game.record_level.GetRecord(1, level)) in.plays4And5 += record->play;
  }
  in.newAchvEmpty = game.record_racer.m_new_achv.empty();
  in.tasksIncomplete = game.record_racer.GetTaskIncompleteCount();
  in.levelsWon = game.record_level.LevelFinishCount();
  const CarRecord* car = game.record_car.GetRecord(carIndex);
  in.carOwned = car != nullptr && car->unlock;
  in.carUpgradeTop = game.record_car.IsUpgradeTop(carIndex);
  return in;
}

}  // namespace racecore
