#pragma once
// The behaviour of every racing car: the player's car, the cars of a LAN
// room and the AI racers. The car factory binds it to a vehicle body and
// sets it up from an upgrade record (player and LAN cars) or an AI level;
// the car keeps every tuning value it gave the body and restores it from
// there.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/entity_world.h"
#include "scripts/carproperty.h"
#include "scripts/util.h"

namespace racecore {

class Game;
class Page;
class Widget;
struct CarRecord;
struct CarRow;

// The driver-name numbers of a car index's AI racers: begin to ending.
struct NameRange {
  int begin;
  int ending;
};
// The range for a car index; indexes 11 and up share the last one.
NameRange PlayerNameLibrary(int carIndex);

class Car : public EntityBehaviour {
 public:
  explicit Car(Game& game);

  // Binds the car to its body and resets the per-race fields.
  int Init(PlacedEntity& entity) override;
  // Per frame: the finish clock; on the simulating device the player's or the
  // AI's update, then the NOS tank.
  int Update(double seconds) override;

  // --- Entity events of the vehicle model ---
  int Event_OnCollision(const Value& other, const Value& speedChange);
  int Event_OnCloseCar(const Value& self, const Value& other);
  int Event_OnDrift(const Value& state, const Value& direction);
  int Event_OnNosControl(const Value& state, const Value& left);
  int Event_UpdateNos(const Value& tank, const Value& state);
  int Event_OnImpact(const Value& a, const Value& b);

  // --- Set-up ---
  // A player or LAN car from its car key and upgrade record (levels, paint).
  void LoadProperty(std::string_view name, const CarRecord& record);
  // An AI racer; the factory has set m_typeNum, m_aiLv, m_aiDif and m_posId.
  void LoadAIProperty(std::string_view name, int slot);
  void SetOnlineState(bool bAI, bool bOnline, bool bServer);
  // Tuning of a player or LAN car from its record.
  void InitCarParam(std::string_view name, const CarRecord& record);
  // Tuning of an AI racer from its levels, with fresh spreads and the start boost.
  void UpdateProperty();
  void InitColor(std::string_view name, const CarRecord& record);
  void InitRandomColor(std::string_view name);
  // The player's steering limit for the speed band in m_speedLv.
  void ParamUpdate();

  // --- Race ---
  // Starts (true) or holds (false) the car.
  void RaceBegin(bool begin);
  // The body's position, kept in m_pos.
  const Vector3& GetPos();
  bool IsPlayer() const;
  bool IsLocalPlayer() const { return IsPlayer(); }
  bool IsAI() const { return m_bIsAI; }
  // While not finished, the live rank of the body; then the frozen one.
  int GetRanking();
  void SetRanking(int ranking) { m_ranking = ranking; }
  // A driver-name key not yet given in this race ("playername0012").
  std::string GetPlayerName(int carIndex, int level);

  // --- NOS ---
  // The NOS button: off, NOS, strong NOS, off; a low tank only warns.
  void OnNos();
  // Ends NOS (an AI racer's burst).
  void NosOver();
  // Queues NOS for the tank (simulating device only).
  void AddNos(double amount);
  double GetNosRate() const { return m_NosValue / m_NosMax; }
  int GetNosState() const { return m_NosState; }
  double GetNosValue() const { return m_NosValue; }
  // Flames, NOS loop and motion blur of a NOS state.
  void OnNosStateUpdate(int state);
  void OpenNosEffect(int state);
  void CloseNosEffect(int stateLeft);
  // An AI burst: full boost under the small flames.
  void AINos();

  // --- Air and damage ---
  // A jump zone starts (true) or cancels (false) the player's flight.
  void BeginAir(bool begin);
  // Takes life from the car's saved record while the race's running cost allows.
  void CalcuDamage(double amount);

  // --- Laps and finish ---
  // Passes of the start line and of checkpoints 2 and 3; each answers m_Round.
  int GetCheckPoint1();
  int GetCheckPoint2();
  int GetCheckPoint3();
  int GetRound() const { return m_Round; }
  // Finishes the car once: rank frozen, player and LAN cars to the auto-pilot.
  void FinishTime();
  // Eliminates the car; an offline AI racer leaves the race.
  void Taotai();

  // The tuning value last given to the body for a parameter, or nothing.
  std::optional<double> Tuned(int id) const;
  std::optional<double> Tuned(std::string_view key) const;

  // --- Identity and set-up ---
  VehicleBody* m_object = nullptr;
  EntityWorld* m_entitySys = nullptr;
  std::string m_name;
  int m_typeNum = 0;
  int carType = 0;
  bool m_bIsAI = false;
  bool m_bOnline = false;
  bool m_bServer = true;
  std::string m_playerName;
  std::string m_audio;
  double m_carRate = 0;
  int m_posId = 0;
  int m_aiLv = 0;
  int m_aiDif = 0;
  int m_speedLv = 0;
  int m_acclLv = 0;
  int m_ctrlLv = 0;
  int m_nosLv = 0;
  int m_oldSpeedLv = 0;
  Protected m_nosAddition = Set_protection(60);
  Vector3 m_pos{0, 0, 0};

  // --- Race progress ---
  int m_Round = 0;
  bool m_Checkpoint1 = true;
  bool m_Checkpoint2 = true;
  bool m_Checkpoint3 = true;
  int m_checkNum = 0;
  bool m_bRaceBegin = false;
  bool m_bFinish = false;
  bool m_bTaotai = false;
  int m_TaotaiRank = 0;
  double m_finishTime = 0;
  int m_ranking = 10;
  bool m_bAutoDrive = false;
  int m_lastRank = 0;
  double m_aiTimer = 0;
  double m_aiDnmLv = 0;
  // Passes through the beginner tutorial's checkpoints, shared by all of
  // them: 0 before the first.
  int m_tutorialPasses = 0;

  // --- NOS and the AI's start boost ---
  double m_NosValue = 30;
  double m_NosMax = 100;
  int m_NosState = 0;
  double m_NosComsum = 10;
  double m_nosIncre = 0;
  double m_nosIncreSpeed = 80;
  int m_nosSoundId = -1;
  double m_aiNosTimer = 0;
  bool m_bAiNosInUse = false;
  double m_aiNosDur = 4;
  bool m_bCheating = true;
  double m_cheatingTimer = 0;
  double m_cheatingDur = 6;

  // --- Drift, air and collisions ---
  bool m_bInDrift = false;
  bool m_bInPerfectDrift = false;
  double m_driftTimer = 0;
  int m_driftSoundId = -1;
  bool m_bInTurning = false;
  bool m_bInAir = false;
  double m_flyTimer = 0;
  double m_flyTimeTotal = 0;
  bool m_bFlyLabel = false;
  Page* m_hud = nullptr;
  Widget* m_flyLabel = nullptr;
  Widget* m_flyTimeTxt = nullptr;
  bool m_bDamage = true;
  double m_collisionTimer = 0;
  int m_collisionCount_round = 0;
  int m_collisionCount_race = 0;
  int m_crashCount = 0;
  double m_crashTimer = 0;
  double m_collisionCost = 30;
  double m_safeTimer = 0;
  double m_safeTimer2 = 0;
  double m_safeInterval2 = 5;

 private:
  // Gives the body a tuning value and keeps it.
  void Tune(int id, double value);
  // The top wheel spin of a speed level, or nothing when the body has no usable wheel.
  std::optional<double> WheelMaxAngular(const CarRow& row, int speedLevel) const;
  // Hides the effect slots a car starts without; `wind` only for player and LAN cars.
  void HideSlots(bool wind);
  void NightLights(std::string_view city);
  void SetReflection();
  void AddToLevel();
  // Puts paint slot n of a car on the body, with the body variant for a colour or a decal.
  void Paint(std::string_view name, int slot, int colourVariant, int decalVariant);
  // The row of m_name, or null with a diagnostic line naming the caller.
  const CarRow* NamedRow(std::string_view caller) const;

  // Per-frame parts of Update.
  void PlayerUpdate(double seconds);
  void AiUpdate(double seconds);
  void UpdateTank(double seconds);
  void UpdateAir(double seconds);
  void RankVoices();
  // The once-a-second pacing step of an AI racer, and its NOS decision.
  void AiPacing();
  void CatchUp();
  void PaceToScore(double scoreMs);
  void AiNosDecision(double seconds);
  // The track runs forward (checkpoints 1, 2, 3).
  bool Forward() const;
  // A split point of a time trial.
  void SplitPoint();
  // The flight ended on the ground: shows the label leaving.
  void FlyLabelOut();
  void LowNosWarning();
  void PlaySound(const std::string& file);
  // This car is the entity registered as "Player".
  bool IsLocalCar() const;
  // An entity event's number, or nothing with a diagnostic line.
  std::optional<double> EventNumber(std::string_view event, const Value& value) const;
  // A state of an entity event: a whole number from 0 to `highest`; nothing,
  // with one line, for anything else.
  std::optional<int> EventState(std::string_view event, const Value& value, int highest) const;

  Game& m_game;
  std::array<std::optional<double>, carproperty::kCount> m_tuned{};
  // The flight seconds (in tenths) last shown, -1 = none.
  long long m_flyTenthsShown = -1;
  // The catch-up level whose top wheel spin the body has (0 = its own).
  double m_wheelCutLevel = 0;
  // What the pacing reads once per race: the rival's score (event races),
  // the level's base rating.
  bool m_paceRead = false;
  std::optional<double> m_rivalScore;
  double m_baseRate = 0;
};

}  // namespace racecore
