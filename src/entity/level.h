#pragma once
// The level entity: the race director of one loaded level. The level's event
// graph fires its inputs (spawning the grid, the intro, the race start and
// end); it keeps the cars of the race, runs the race clock and the announcer
// gate every frame, and is the race manager's m_levelManager.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "entity/race_direction.h"
#include "host/entity_world.h"
#include "scripts/level_data.h"
#include "scripts/util.h"

namespace racecore {

class Car;
class Game;

class Level : public EntityBehaviour, public RaceDirection {
 public:
  // The slot values of an event race: 0 the player, 1 to 5 the rivals.
  static constexpr std::array<int, 6> playerStartPos{0, 1, 2, 3, 4, 5};

  explicit Level(Game& game);

  // Binds the level to the race manager and resets the race.
  int Init(PlacedEntity& entity) override;
  // The race clock and the announcer gate; the traffic manager's frame.
  int Update(double seconds) override;

  // --- Inputs ---
  void Event_Init(const Value& value);
  void Event_OpenCityInfo(const Value& value);
  void Event_start_camera_1(const Value& value);
  void Event_start_camera_2(const Value& value);
  void Event_start_camera_3(const Value& value);
  void Event_blackIn(const Value& value);
  void Event_blackOut(const Value& value);
  void Event_WhiteIn(const Value& value);
  void Event_WhiteOut(const Value& value);
  void Event_CloseBlack(const Value& value);
  void Event_RedLight(const Value& value);
  void Event_EngineStart(const Value& value);
  void Event_PlayerCamera(const Value& value);
  void Event_ShowNative(const Value& value);
  void Event_RaceBegin(const Value& value);
  void Event_RaceOver(const Value& value);
  void Event_camera_over(const Value& value);
  void Event_RemoveAICars(const Value& value);
  void Event_ShowOver(const Value& value);
  void Event_Create_Ai(const Value& value);

  // --- Operations of the race ---
  // A car set itself up for this race.
  void AddCar(Car& car);
  // Drops both car lists.
  void ClearCar();
  // Cars still racing.
  int GetCarNum() const { return m_carCount; }
  // Checkpoint order: 0 forwards (1, 2, 3), other reversed (1, 3, 2).
  int GetDirection() const override { return m_direction; }
  // The race clock in seconds.
  double GetRaceTimer() const { return Get_protection(m_raceTimer); }
  // Rebuilds m_carRankList as places 1..n of every car: finished cars keep
  // their frozen places (a later claim of a taken place gets the next free
  // one), the cars still racing fill the free places in live order.
  void ReRanking();
  // Eliminates the last car still racing; ends the race when the player is
  // out or only one car is left.
  void Taotai();
  // The leading car and the last-placed car, or null without cars.
  Car* GetFistPlacePlayer() const;
  Car* GetLastPlacePlayer() const;
  // The repair scene's camera over the player's start point.
  void StartFixCamera();

  std::vector<Car*> m_carList;
  std::vector<Car*> m_carRankList;
  int m_carCount = 0;
  Protected m_raceTimer;
  bool m_bRaceBegin = false;
  bool m_bRaceOver = false;
  double m_tick = 0;
  int m_taoTaiTimer = 0;
  static constexpr int M_TAOTAILIMIT = 20;
  int m_taotaiPrepareTime = 20;
  bool m_bTaotaiBegin = false;
  int m_levelCost = 30;
  bool m_bVoicePlaying = false;
  double m_voiceTimer = 0;
  double m_voiceDur = 3;
  int m_direction = 0;
  std::vector<int> m_playerStartPos;
  int m_aiCount = 5;
  // A result page was opened for this race.
  bool m_bShowOver = false;
  // The level record as it was when the graph's Init copied it (not in a LAN race).
  std::optional<LevelRow> m_levelData;

 private:
  void Fire(std::string_view port, int value);
  void FireValue(std::string_view port, const Value& value);
  // The camera "camera" cut to, flying along a pair of the level's tracks.
  void FlyCamera(std::string_view positionTrack, std::string_view targetTrack);
  // Head-to-head: the distance to the opponent in levelinfo's m_pkDist.
  void UpdatePkDist();
  // Elimination: one tick of the clock.
  void TaotaiTick();
  // The opponent's body in a head-to-head race, or null.
  VehicleBody* PkOpponent(const VehicleBody& own);
  VehicleBody* PlayerBody() const;

  Game& m_game;
  UnitGroup m_playerGroup = kNoHandle;
  UnitGroup m_aiGroup = kNoHandle;
  // Scratch of ReRanking, kept to reuse its room.
  std::vector<Car*> m_liveOrder;
};

}  // namespace racecore
