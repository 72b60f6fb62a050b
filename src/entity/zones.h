#pragma once
// The zones a level places on jumps and curves and for the ending cameras.
// The world raises "Enter" and "Leave" on them with the id of the car's body;
// only the player's car is acted on (AI racers and traffic change nothing).
//   fly_air      jump start: the player's car begins its air state, once a passage
//   fly_detect   jump reward: AR_FLY once a passage, not in LAN races
//   fly_over     air cancel: ends the air state without scoring
//   turn_detect  curve: the car is inside a curve while in the zone
//   camera_ent   switches the race camera once a passage while the finished
//                player's car drives itself; fires "Enter"/"Leave" for any car

#include <string>

#include "host/entity_world.h"

namespace racecore {

class Car;
class Game;
struct EventCar;

// What the five zones share: the game and the car of an event.
class ZoneBehaviour : public EntityBehaviour {
 public:
  explicit ZoneBehaviour(Game& game);
  int Init(PlacedEntity& entity) override;
  virtual int Event_Enter(const Value& id, const Value& value) = 0;
  virtual int Event_Leave(const Value& id, const Value& value) = 0;

 protected:
  // The car behaviour of a player-kind body the id names, or null.
  Car* PlayerKindCar(const Value& id, std::string_view who);

  Game& m_game;
};

class FlyAir : public ZoneBehaviour {
 public:
  explicit FlyAir(Game& game) : ZoneBehaviour(game) {}
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
  bool m_bPlayerInside = false;

 private:
  // The race manager's player car, when the id names it.
  Car* PlayerCar(const Value& id);
};

class FlyDetect : public ZoneBehaviour {
 public:
  explicit FlyDetect(Game& game) : ZoneBehaviour(game) {}
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
  bool m_bPlayerInside = false;
};

class FlyOver : public ZoneBehaviour {
 public:
  explicit FlyOver(Game& game) : ZoneBehaviour(game) {}
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
};

class TurnDetect : public ZoneBehaviour {
 public:
  explicit TurnDetect(Game& game) : ZoneBehaviour(game) {}
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
};

class CameraEnt : public ZoneBehaviour {
 public:
  static constexpr std::string_view camera_type_fixed = "camera_fixed";
  static constexpr std::string_view camera_type_fixed_local_offset = "camera_local_offset";
  static constexpr std::string_view camera_type_fixed_position = "camera_fixed_position";
  static constexpr std::string_view camera_type_fps = "camera_fps";
  static constexpr std::string_view camera_type_game_mode = "camera_game";

  explicit CameraEnt(Game& game);
  // Reads the camera properties of the placed zone.
  int Init(PlacedEntity& entity) override;
  int Event_Enter(const Value& id, const Value& value) override;
  int Event_Leave(const Value& id, const Value& value) override;
  void Event_Disable(const Value& value);
  void Event_Enable(const Value& value);

  std::string camera_type{camera_type_fixed_position};
  double camera_offset_x = 3;
  double camera_offset_y = 1;
  double camera_offset_z = -5;
  std::string camera_name;
  bool camera_interpolate = false;
  double camera_interpolate_ratio = 0.3;
  double camera_interpolate_accel = 0.5;
  double camera_fps_height_bias = 0.009;
  // Only an explicit false disables the zone.
  bool bEnable = true;
  bool m_bEntered = false;

 private:
  // Switches the race camera by camera_type onto the player's body.
  void SwitchCamera(const VehicleBody& car);
};

}  // namespace racecore
