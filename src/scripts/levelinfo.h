#pragma once
// The race manager: the one race-state object of the game. It holds the
// selected race (level, mode, city, laps, traffic, LAN or event race), the
// running race (level entity, player car, tutorial state) and the results of
// the last race, and it starts, pauses, resumes, restarts and stops races.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/room_service.h"
#include "scripts/level_data.h"
#include "scripts/record_racer.h"
#include "scripts/util.h"

namespace racecore {

class Car;
class EntityBehaviour;
class Game;
class Level;
struct LevelRecord;

// The race achievements: each name is its own value.
inline constexpr std::string_view AR_PERFECT_RACE = "AR_PERFECT_RACE";
inline constexpr std::string_view AR_PERFECT_ROUND = "AR_PERFECT_ROUND";
inline constexpr std::string_view AR_GOOD_RUSH = "AR_GOOD_RUSH";
inline constexpr std::string_view AR_CRASH_COMBO_3 = "AR_CRASH_COMBO_3";
inline constexpr std::string_view AR_CRASH_COMBO_5 = "AR_CRASH_COMBO_5";
inline constexpr std::string_view AR_DANGER_DRIVE = "AR_DANGER_DRIVE";
inline constexpr std::string_view AR_SAFE_DRIVE = "AR_SAFE_DRIVE";
inline constexpr std::string_view AR_FLY = "AR_FLY";
inline constexpr std::string_view AR_PERFECT_DRIFT = "AR_PERFECT_DRIFT";
inline constexpr std::string_view AR_RACEOVER_CHAMPION = "AR_RACEOVER_CHAMPION";
inline constexpr std::string_view AR_RACEOVER_WIN = "AR_RACEOVER_WIN";
inline constexpr std::string_view AR_RACEOVER_BASIC = "AR_RACEOVER_BASIC";
inline constexpr std::string_view AR_FLY_TIME = "AR_FLY_TIME";
inline constexpr std::string_view AR_GOLD_ARMET = "AR_GOLD_ARMET";

// One race achievement: the text key that the tip and the result list show,
// its points, and the NOS the player's car gets when it is counted.
struct RaceAchv {
  std::string_view name;
  std::string_view symbol;
  double point = 0;
  double nosIncre = 0;
};

// One state of a car's health: its colour (r, g, b from 0 to 1) and text key.
struct CarState {
  std::array<double, 3> color;
  std::string_view info;
};

// The car states 1 broken, 2 needs fixing, 3 good and 4 being fixed, by
// state number from 1 (At1).
inline constexpr std::array<CarState, 4> CAR_STATE_INFO{{
    {{209.0 / 255, 5.0 / 255, 5.0 / 255}, "car_state_broken"},
    {{209.0 / 255, 0.5, 0}, "car_state_need_fix"},
    {{138.0 / 255, 1, 0}, "car_state_good"},
    {{216.0 / 255, 1, 0}, "car_state_fixing"},
}};

// What the player's car took from the track's items in the running race.
// Gold is the coin tally of the race: shown, never paid.
struct RaceItemTally {
  int nos = 0;
  double nosAmount = 0;
  int pads = 0;
  int blocks = 0;
  int coins = 0;
  int gold = 0;
};

class LevelInfo {
 public:
  explicit LevelInfo(Game& game) : m_game(game) {}

  // --- Selection ---
  // Level `index` of race type `type` (0 to 5), or with type -1 the event of
  // that running index. A level or event that doesn't exist changes nothing.
  void SelectLevel(int type, int index);
  // The race of a LAN room. A room with a mode outside 1-6, a track outside
  // 1-9 or a traffic level outside 0-2 is refused: false, nothing changed.
  bool SelectOnlineLevel(const RoomRecord& room);

  // --- Control ---
  // Loads the selected city's level scene with its colour grade.
  void StartLevel();
  // The level entity of a loaded level binds itself and resets the race.
  void Init(Level& level);
  // Two holds freeze the race world, the game's pause (PauseGame) and a
  // tutorial step's (TutorialPause); each resume releases its own, and the
  // world runs again only when neither holds.
  void PauseGame();
  void ResumeGame();
  void TutorialPause();
  void TutorialResume();
  // Unloads the scene; the selection stays, so the next StartLevel loads it again.
  void RestartGame();
  // Leaves the race for the menus.
  void StopLevel();
  // The host is still loading the level scene.
  bool IsLevelLoading() const;

  // --- Accessors ---
  // The selected level's row, or null when nothing is selected.
  const LevelRow* GetCurLevel() const { return m_levelData ? &*m_levelData : nullptr; }
  // One field of the selected row; nothing (with a diagnostic line) when the
  // row lacks it. The number 0 is a value.
  std::optional<LevelField> GetCurLevelData(std::string_view label) const;
  // The saved record of the selected level, or null.
  LevelRecord* GetRecord() const;
  // The player car's lap counter, 0 when no player car runs.
  int GetCurRound() const;
  // The level entity's race clock in seconds, 0 when no level runs.
  double GetRaceTimer() const;
  void SetPlayer(Car* car) { m_player = car; }
  Car* GetPlayer() const { return m_player; }
  void SetLevelManager(Level* level) { m_levelManager = level; }
  Level* GetLevelManager() const { return m_levelManager; }
  // Event-graph nodes that screens reach by id ("tutorial_buy_car").
  void RegistEntity(std::string_view id, EntityBehaviour* node);
  void UnregistEntity(std::string_view id);
  // The split time field of split point n (1 to 8), or null.
  double* TimePoint(int n);

  // --- Race results ---
  // The entry of an achievement name, or null.
  const RaceAchv* FindRaceAchv(std::string_view name) const;
  RaceAchv* FindRaceAchv(std::string_view name);
  // Counts a race achievement for the player: its voice, its NOS to the
  // player's car and its tip on the head-up display. While the player's car
  // drives itself only the race-over achievements and the gold helmet count.
  void AddAchv(std::string_view name);
  // Debug win: the race ends at once with the player's current rank.
  void TestWin();
  // Scores the race that is over after `time` seconds, once: rank, stars,
  // bonus goals and helmet, points, cash with the VIP bonus, the level and
  // city records, the streaks and the wallet's stars; then saves. A LAN race
  // and an event race go to their own scoring. Without a player car nothing
  // is paid (one line).
  void FinishGame(double time);
  // A LAN race: only the progress event "langame".
  void FinishOnlineGame(double time);
  // An event race: the event's best score and its upload, rank, stars and
  // cash; no bonus goals, level record, streaks or lap record.
  void FinishEventGame(double time);

  // --- Parts of the scoring ---
  // Stars 0 to 3 of a race by its mode: from the rank, the head-to-head
  // distance or the time, against the selected level's thresholds.
  int GetStarRate(int mode, int rank, double time, double dist) const;
  // Bonus goals 4 and 5 and the level's gold helmet.
  void HandleStar45(LevelRecord& record);
  // The one race-over achievement of a rating.
  void RaceOverAchv(int rate);
  // Points of the stars of a career or test-drive race, rounded up.
  double GetGamePoint(const LevelRecord& record, int rate) const;
  // Points of the stars of an event race by the current car's class, rounded up.
  double GetEventGamePoint(int rate) const;
  // Points of this race's achievements (may have a fraction); sets the
  // helmet's points to the selected level's value first.
  double GetAchvPointTotal();
  // The level record, the progress events and the win and loss streaks.
  void RefreshAchv(LevelRecord& record, double time);
  // The city's best lap, the finish count and the wallet's stars.
  void UpdateLapRecord(LevelRecord& record);
  // 1 when the player's car has no life left, 2 below half its full life,
  // else 3; the current car when no race runs. 0 (one line) without a car.
  int GetCarHealthState() const;

  // --- The selected race ---
  int m_type = 1;
  int m_index = 0;
  std::optional<LevelRow> m_levelData;
  int m_Mode = 0;
  std::string m_City;
  int m_Round = 2;
  int m_Trafic = TRAFIC_NORMAL;
  std::string m_reflectMap;
  double m_reflectMapResolution = 0;
  bool m_bOnline = false;
  bool m_bEventGame = false;
  std::string m_EventID;

  // The race achievements; the helmet's points are set when a race is scored.
  std::array<RaceAchv, 14> RaceAchvInfo{{
      {AR_PERFECT_RACE, AR_PERFECT_RACE, 10, 0},
      {AR_PERFECT_ROUND, AR_PERFECT_ROUND, 10, 100},
      {AR_GOOD_RUSH, AR_GOOD_RUSH, 10, 0},
      {AR_CRASH_COMBO_3, AR_CRASH_COMBO_3, 10, 45},
      {AR_CRASH_COMBO_5, AR_CRASH_COMBO_5, 10, 60},
      {AR_DANGER_DRIVE, AR_DANGER_DRIVE, 2, 4},
      {AR_SAFE_DRIVE, AR_SAFE_DRIVE, 10, 25},
      {AR_FLY, AR_FLY, 10, 10},
      {AR_PERFECT_DRIFT, AR_PERFECT_DRIFT, 10, 10},
      {AR_RACEOVER_CHAMPION, AR_RACEOVER_CHAMPION, 0, 0},
      {AR_RACEOVER_WIN, AR_RACEOVER_WIN, 0, 0},
      {AR_RACEOVER_BASIC, AR_RACEOVER_BASIC, 0, 0},
      {AR_FLY_TIME, AR_FLY_TIME, 5, 10},
      {AR_GOLD_ARMET, AR_GOLD_ARMET, 0, 0},
  }};

  // --- The running race ---
  Level* m_levelManager = nullptr;
  Car* m_player = nullptr;
  std::map<std::string, double, std::less<>> m_achvList;
  double m_damage = 0;
  double m_pkDist = 0;
  int m_taoTaiTimer = 0;
  bool m_bRaceOver = false;
  Protected m_timeLap;
  Protected m_timeLapTotal;
  double time_point_1 = 0;
  double time_point_2 = 0;
  double time_point_3 = 0;
  double time_point_4 = 0;
  double time_point_5 = 0;
  double time_point_6 = 0;
  double time_point_7 = 0;
  double time_point_8 = 0;
  double m_topSpeed = 0;
  std::set<std::string, std::less<>> m_playerNameList;
  EntityBehaviour* m_controlListener = nullptr;
  int m_turorial_step = 0;
  bool m_bTutorialPause = false;
  // The pause menu holds the race.
  bool m_bGamePause = false;
  std::map<std::string, EntityBehaviour*, std::less<>> m_registedEntity;
  bool m_bshowinter = true;
  std::optional<int> m_direction;
  int m_playerID = 0;
  RaceItemTally m_itemTally;
  // Slots that guide nodes fill with themselves and clear.
  EntityBehaviour* m_tempEnt = nullptr;
  EntityBehaviour* m_tempEntity = nullptr;

  // --- The results of the last race ---
  double m_raceTimer = 0;
  int m_raceRank = 0;
  int m_raceRate = 0;
  double m_racePoint = 0;
  double m_racePointTotal = 0;
  double m_raceGoldTotal = 0;
  double m_pointToReward = 1;
  bool m_bStar4 = false;
  bool m_bStar5 = false;
  bool m_bArmet = false;
  bool m_bNewArmet = false;
  bool m_bNewRecord = false;
  std::map<std::string, bool, std::less<>> m_bNewEventRecord;
  ProgressEvent m_event;

 private:
  // Both holds go and the world runs (the scene is left or restarted).
  void ReleaseHolds();
  // Sets the city's colour grade and turns grading on by the player's setting.
  void ApplyColorGrade();
  // Forgets the level entity, the player car and the tutorial's listener,
  // which go with the scene.
  void DropRaceReferences();
  void SetReflection();
  // Sends m_event with the fields given; the others keep their values.
  void SendEvent(std::string_view name);
  void SendEvent(std::string_view name, int mode);
  void SendEvent(std::string_view name, double value);
  // Points, cash with the VIP bonus and the race-over notice, shared by the
  // career and the event scoring.
  void PayRace();
  void RaceOverNotice();

  Game& m_game;
};

}  // namespace racecore
