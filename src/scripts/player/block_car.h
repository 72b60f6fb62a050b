#pragma once
// The behaviour of a traffic car's body. The traffic manager places the car
// and resets it; the behaviour starts it 0.1 s later, checks every 0.3 s
// whether it closes in on the last-placed racer, flashes an oncoming car's
// headlights while it does, and hands the car back to the pool once it has
// kept moving away from that racer or 4 s after a crash. On a LAN client's
// mirror it does nothing.

#include <string>

#include "host/entity_world.h"

namespace racecore {

class Game;

class BlockCar : public EntityBehaviour {
 public:
  explicit BlockCar(Game& game);

  // Binds the body: crash state cleared, start delay armed, headlights off.
  int Init(PlacedEntity& entity) override;
  // At every placement, new or brought back.
  void Reset();
  int Update(double seconds) override;
  // "OnCollision" (other unit's id, -1 for the scenery; speed change).
  int Event_OnCollision(const Value& id, const Value& speedChange);

  // Seconds of the clocks.
  static constexpr double kStartDelay = 0.1;
  static constexpr double kCheckEvery = 0.3;
  static constexpr double kApartFor = 4;
  static constexpr double kApartDist2 = 30000;
  static constexpr double kFlashStopDist2 = 400;
  static constexpr double kBlinkAfter = 1;
  static constexpr double kCrashFor = 4;

  int carType = 2;
  VehicleBody* m_object = nullptr;
  std::string m_name;
  std::string m_carTypeName;
  bool m_bServer = true;
  bool m_bPositive = true;
  Vector3 m_pos{0, 0, 0};
  double m_tick = 0;
  double m_dist2 = 0;
  double m_oldDist2 = 0;
  bool m_bApproach = true;
  double m_apartTimer = 0;
  bool m_bHidden = false;
  bool m_bInCrash = false;
  double m_crashTimer = 0;
  bool m_bRemoving = false;
  bool m_bBeginning = false;
  double m_beginTimer = 0;
  bool m_bLightBlink = false;
  bool m_bLightOn = false;

 private:
  void Lights(bool on);
  void DistanceCheck();
  void HandBack();

  Game& m_game;
};

}  // namespace racecore
