#pragma once
// The racer profile: today's daily tasks, the progress of every achievement,
// the seven-day sign-in, the tutorial and guide flags and a few counters,
// saved with the state of the timed offers. Progress reports from the rest
// of the game arrive through OnEvent; the day change runs once per launch,
// at the end of the load.

#include <optional>
#include <string>
#include <vector>

#include "host/local_time.h"
#include "host/save_section.h"
#include "scripts/achv_data.h"
#include "scripts/task_data.h"

namespace racecore {

class Game;

// A progress report {name, mode, value} to the racer profile. Each sender
// keeps one and refills it: a field it doesn't set keeps its last value.
struct ProgressEvent {
  std::string name;
  int mode = 0;
  double value = 0;
};

// What a reward screen pays: gold and crystals, the VIP bonus included.
struct RewardAmount {
  double gold = 0;
  double crystal = 0;
  bool operator==(const RewardAmount&) const = default;
};

class RecordRacer : public SavedTable {
 public:
  // Sign-in gifts in the sequence.
  static constexpr int kSignInDays = 7;

  explicit RecordRacer(Game& game) : m_game(game) {}

  // A fresh profile: times stamped now, tasks drawn, achievements at zero.
  void Init();
  void Save(SaveSection& tbl) override;
  // Restores the section, then runs the day change.
  void Load(const SaveSection& tbl) override;
  // The day change: new tasks and LAN count on a later day, the sign-in
  // offer, and defaults of guide flags that the section lacked.
  void OnLoadOver();
  // Draws the day's tasks: each slot a kind that no task held at that moment.
  void GetTask();

  // Advances the tasks by a progress report.
  void OnEvent(const ProgressEvent& event);
  // Re-reads every achievement from the game state and queues those that
  // reached a new tier.
  void RefreshAchv();
  void ClearNewAchv() { m_new_achv.clear(); }
  void AddPaint() { ++m_paint; }
  // Claims the next sign-in gift.
  void DailyCheck();

  int GetTaskIncompleteCount() const;
  int GetTaskRewardCount() const;
  int GetAchvRewardCount() const;
  int GetAchvFinishCount() const;

  // What the reward screen pays for task i (from 1): nothing while it is
  // unfinished or already paid.
  std::optional<RewardAmount> GetTaskRewardAmount(int task) const;
  // What paying the next tier of achievement i (from 1) gives: nothing when
  // every tier reached is paid.
  std::optional<RewardAmount> GetAchvRewardAmount(int achv) const;

  // The task day: when the current tasks were drawn.
  LocalTime m_time;
  // When the last sign-in gift was claimed.
  LocalTime m_checktime;
  std::vector<TaskRecord> m_task;
  // One record per entry of achv_order, in that order.
  std::vector<AchvRecord> m_achv;
  // Positions (from 1) in m_achv of achievements that reached a new tier
  // since the last ClearNewAchv. Not saved.
  std::vector<int> m_new_achv;
  int m_start_count = 0;
  int m_lan_start_count = 0;
  // Free LAN race starts per day on Chinese-store builds. Not saved.
  int m_lan_start_limit = 2;
  int m_finish_count = 0;
  int m_paint = 0;
  // Sign-in gifts claimed, 0 to 7.
  int m_dailycheck = 0;
  // A sign-in gift can be claimed now.
  bool m_bDailyCheck = true;
  // The beginner tutorial is done: from then on the game saves.
  bool m_tutorial_beginner = false;
  // Not saved: set when a race is left, cleared by the garage view.
  bool m_bGuide = false;
  // Not saved: consecutive won and lost races.
  int m_win_count = 0;
  int m_lose_count = 0;
  bool m_bGuide_upgrade = false;
  bool m_bGuide_maintain = false;
  bool m_bGuide_rank = false;
  bool m_bGuide_vip = false;
  bool m_bGuide_paint = false;
  bool m_bStoreUnlock = false;
  bool m_bLanUnlock = false;
  bool m_bFlowGuide = false;
  bool m_bM6Reward = false;
  bool m_bQQReward = false;

 private:
  int DrawTaskId();
  void ShowCarInGarage(int index);
  void LoadTasks(const SaveSection& tbl);
  void LoadAchievements(const SaveSection& tbl);
  void LoadOffers(const SaveSection& tbl);

  Game& m_game;
  // Guide flags that the loaded section lacked; the day change gives them
  // their defaults.
  bool m_noGuideMaintain = false;
  bool m_noGuidePaint = false;
  bool m_noGuideUpgrade = false;
};

}  // namespace racecore
