#pragma once
// The traffic manager: civilian traffic on the track during a race. At a pace
// set by the level's block level and by the player's safe level it draws a
// type of the city's list and places a car of the pool, or a new one, 200 to
// 300 m ahead of the leader on the side its direction and the city's driving
// side give it. The race manager starts and resets it, the level entity
// drives it every frame, the car behaviour moves its safe level, the traffic
// zones switch it and traffic cars hand themselves back. In a LAN race only
// the room host spawns; clients mirror what it announces.
//
// Every pool name and log line a race can need is made at Init, so a running
// race allocates nothing.

#include <string>
#include <string_view>
#include <vector>

#include "host/vector3.h"

namespace racecore {

class BlockCar;
class Car;
class Game;
class VehicleBody;
struct BlockCarRow;

// Pool states of a traffic car's name.
inline constexpr int STATE_OUTOF_STAGE = 1;
inline constexpr int STATE_IN_STAGE = 2;
inline constexpr int STATE_NOT_EXIST = 3;

// What the traffic of the running race did, for the race's summary.
struct TrafficTally {
  int placed = 0;
  int crashes = 0;
  int handedBack = 0;
  int mostOnRoad = 0;
};

class BlockCarMgr {
 public:
  explicit BlockCarMgr(Game& game) : m_game(game) {}

  // Prepares traffic for a race: clock, spawning on, safe level 0, the pool
  // and the caps.
  void Init();
  // Empties the pool for the current city.
  void Reset();
  // Every frame of a loaded level: the spawn clock, from the race's first ranking.
  void Update(double seconds);
  // Spawning on or off.
  void Switch(bool on);
  // The player's clean driving raises (+2) or a collision lowers (-2) the safe level.
  void AddSafeLevel(int n);
  // One spawn attempt.
  void CreateBlockVehicle();
  // A traffic type that may be spawned now, or "" when none may.
  std::string_view CreateCarName();
  // Draws the spawn point ahead of the leader; false when it lies within
  // 20 m of the last accepted one.
  bool ResetBlockCarPos();
  void ResetInterval();
  // Places a car of a type at the spawn point; bServer on the simulating device.
  void CreateCar(std::string_view type, bool bServer);
  // A traffic car returns to the pool.
  void HideCar(std::string_view name, std::string_view type);
  // A LAN client hears of a traffic car the room host made.
  void OnCreateCar(std::string_view type);
  // A traffic car began a crash (for the tally).
  void NoteCrash() { ++m_tally.crashes; }

  // --- Readings ---
  // The pool state of a name (STATE_NOT_EXIST for a name never made).
  int StateOf(std::string_view name) const;
  // The body of a pool name, or null.
  VehicleBody* CarOf(std::string_view name) const;
  // The traffic behaviour of a pool name, or null.
  BlockCar* BehaviourOf(std::string_view name) const;
  // Cars of a type on the road.
  int CountOf(std::string_view type) const;
  int TotalOnRoad() const;
  // The pool names made so far, in the order they were made.
  std::vector<std::string> PoolNames() const;
  // Cars a type may have on the road at once here.
  int TypeCapacity() const;
  // The block level row the pace comes from (1 to 8).
  int BlockLevel() const { return m_blockLevel; }
  const TrafficTally& Tally() const { return m_tally; }

  // --- State ---
  bool m_bAutoGenerate = true;
  Car* m_fistCar = nullptr;
  static constexpr double DIST[2] = {200, 300};
  static constexpr double OFFSET[2] = {1, 8};
  double m_dist = 0;
  double m_offset = 0;
  double m_interval = 0;
  double m_autoTimer = 0;
  Vector3 m_carPos{0, 0, 0};
  Vector3 m_carDir{0, 0, 1};
  Vector3 m_lastCarPos{0, 0, 0};
  double m_safe_offset = 1;
  int m_safe_level = 0;
  int m_IntervalOnline = 3;
  int MAX_NEW_CAR = 20;
  int MAX_ACTIVE_CAR = 10;
  bool m_bLeftGo = false;
  bool m_bPositive = false;

 private:
  struct PoolCar {
    std::string name;
    // "!!!!block_car_mgr:hidecar:" and the name.
    std::string hideLine;
    int state = STATE_NOT_EXIST;
    VehicleBody* body = nullptr;
    BlockCar* behaviour = nullptr;
    // Order in which the body was made (-1: none yet).
    int made = -1;
  };
  struct TypePool {
    std::string_view type;
    const BlockCarRow* row = nullptr;
    int count = 0;
    std::vector<PoolCar> names;
  };

  // The pools of the current city, each with the names a race can need.
  void BuildPools();
  TypePool* PoolOf(std::string_view type);
  const PoolCar* FindName(std::string_view name) const;
  // The block level of the selected race, 1 to 8 (row 1 or the nearest one, with a line).
  int ReadBlockLevel() const;
  void Paint(VehicleBody& body, std::string_view type);

  Game& m_game;
  std::vector<TypePool> m_pools;
  int m_blockLevel = 1;
  int m_made = 0;
  TrafficTally m_tally;
  // The log line of a mirror made on a LAN client.
  std::string m_line;
};

}  // namespace racecore
