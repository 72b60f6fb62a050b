#pragma once
// The garage's choice of a guide tip each time it is shown: at most one tip
// (daily tasks, VIP, upgrade or paint), paced by counters that live for one
// run of the app. The choice is a pure function of what it reads and of the
// counters; the garage gathers the inputs and opens the tip.

namespace racecore {

class Game;

// Counters of one run of the app; they start at 0 and are never saved.
struct GuideCounters {
  int m_guide_triggle_count = 0;
  int m_guide_task = 0;
  int m_guide_vip = 0;
  int m_guide_upgrade = 0;
  int m_guide_paint = 0;
  bool operator==(const GuideCounters&) const = default;
};

// What the chooser reads of the build, the player and the shown car.
struct GuideInputs {
  bool aiyouxi = false;
  bool iapChina = false;
  // Career level 10 of class 1 is unlocked.
  bool level10Open = false;
  int winCount = 0;
  int loseCount = 0;
  int vipLevel = 0;
  // Plays of career levels 4 and 5 of class 1 together.
  double plays4And5 = 0;
  bool newAchvEmpty = true;
  int tasksIncomplete = 0;
  int levelsWon = 0;
  bool carOwned = false;
  bool carUpgradeTop = false;
};

// The tip to open (0 none, else a GUIDE_ number), the win and loss streaks
// as the chooser leaves them, and the counters after this run.
struct GuideChoice {
  int guide = 0;
  int winCount = 0;
  int loseCount = 0;
  GuideCounters counters;
};

GuideChoice ChooseGarageGuide(const GuideInputs& in, GuideCounters counters);

// The inputs as the player state holds them now, for the shown car.
GuideInputs GarageGuideInputs(const Game& game, int carIndex);

}  // namespace racecore
