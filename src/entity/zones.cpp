/*
 * Turns a car's entry into or exit from a placed volume into a change of car, achievement or
 * camera state. The base class binds both events and finds the car; the subclasses decide what a
 * passage does. FlyAir, FlyDetect and CameraEnt keep a flag so that one passage acts once, and a
 * Leave must arrive to arm them again. FlyOver and TurnDetect keep no state of their own.
 */
#include "entity/zones.h"

#include "entity/race_car.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {

ZoneBehaviour::ZoneBehaviour(Game& game) : m_game(game) {
  // Bound through the base but virtual, so the event reaches the override of the actual zone.
  DeclareEvent("Enter", &ZoneBehaviour::Event_Enter);
  DeclareEvent("Leave", &ZoneBehaviour::Event_Leave);
}

int ZoneBehaviour::Init(PlacedEntity& /*entity*/) { return 1; }

Car* ZoneBehaviour::PlayerKindCar(const Value& id, std::string_view who) {
  const std::optional<EventCar> found = FindEventCar(m_game, World(), id, who);
  if (!found || !found->body->IsPlayerKind()) return nullptr;
  // May still be null for a player-kind body without a car script, so callers test only the
  // returned pointer.
  return found->car;
}

// --- fly_air ---

Car* FlyAir::PlayerCar(const Value& id) {
  const std::optional<EventCar> found = FindEventCar(m_game, World(), id, "fly_air");
  if (!found || found->car == nullptr) return nullptr;
  Car* car = found->car;
  // Stricter than PlayerKindCar: the car type must be below 2 and the car itself must say it is
  // the player's.
  return car->carType < 2 && car->IsPlayer() ? car : nullptr;
}

int FlyAir::Event_Enter(const Value& id, const Value& /*value*/) {
  if (m_bPlayerInside) return 1;
  if (Car* car = PlayerCar(id)) {
    car->BeginAir(true);
    // Set only once the player's car was found, so another car entering first does not use up the
    // passage.
    m_bPlayerInside = true;
  }
  return 1;
}

int FlyAir::Event_Leave(const Value& id, const Value& /*value*/) {
  // Other cars leaving do not open the latch while the player is still inside.
  if (m_bPlayerInside && PlayerCar(id) != nullptr) m_bPlayerInside = false;
  return 1;
}

// --- fly_detect ---

int FlyDetect::Event_Enter(const Value& id, const Value& /*value*/) {
  if (m_bPlayerInside) return 1;
  if (PlayerKindCar(id, "fly_detect") != nullptr) {
    // An online race gives no achievement, yet the passage is still latched below.
    if (!m_game.levelinfo.m_bOnline) m_game.levelinfo.AddAchv(AR_FLY);
    m_bPlayerInside = true;
  }
  return 1;
}

int FlyDetect::Event_Leave(const Value& id, const Value& /*value*/) {
  if (m_bPlayerInside && PlayerKindCar(id, "fly_detect") != nullptr) m_bPlayerInside = false;
  return 1;
}

// --- fly_over ---

int FlyOver::Event_Enter(const Value& id, const Value& /*value*/) {
  // No latch here: each entry of the player's car calls BeginAir(false) again.
  if (Car* car = PlayerKindCar(id, "fly_over")) car->BeginAir(false);
  return 1;
}

// Needed because the base declares it pure virtual; the air state was already handled on entry.
int FlyOver::Event_Leave(const Value& /*id*/, const Value& /*value*/) { return 1; }

// --- turn_detect ---

int TurnDetect::Event_Enter(const Value& id, const Value& /*value*/) {
  if (Car* car = PlayerKindCar(id, "turn_detect")) car->m_bInTurning = true;
  return 1;
}

int TurnDetect::Event_Leave(const Value& id, const Value& /*value*/) {
  // Clears the flag on the car, not on the zone, so with overlapping curve zones the first exit
  // ends the turning state.
  if (Car* car = PlayerKindCar(id, "turn_detect")) car->m_bInTurning = false;
  return 1;
}

// --- camera_ent ---

CameraEnt::CameraEnt(Game& game) : ZoneBehaviour(game) {
  DeclareInput("Disable", "any", &CameraEnt::Event_Disable);
  DeclareInput("Enable", "any", &CameraEnt::Event_Enable);
  DeclareOutput("Enter", "entity");
  DeclareOutput("Leave", "entity");
}

int CameraEnt::Init(PlacedEntity& entity) {
  // The three readers overwrite a field only if the property exists and has the matching type. A
  // missing camera_offset_z stays -5, and a text "3" for a number is ignored.
  const auto text = [&entity](std::string_view key, std::string& field) {
    const std::optional<Value> value = entity.Properties(key);
    if (value && std::holds_alternative<std::string>(*value)) field = std::get<std::string>(*value);
  };
  const auto number = [&entity](std::string_view key, double& field) {
    const std::optional<Value> value = entity.Properties(key);
    if (value && std::holds_alternative<double>(*value)) field = std::get<double>(*value);
  };
  const auto flag = [&entity](std::string_view key, bool& field) {
    const std::optional<Value> value = entity.Properties(key);
    if (value && std::holds_alternative<bool>(*value)) field = std::get<bool>(*value);
  };
  text("camera_type", camera_type);
  number("camera_offset_x", camera_offset_x);
  number("camera_offset_y", camera_offset_y);
  number("camera_offset_z", camera_offset_z);
  text("camera_name", camera_name);
  flag("camera_interpolate", camera_interpolate);
  number("camera_interpolate_ratio", camera_interpolate_ratio);
  number("camera_interpolate_accel", camera_interpolate_accel);
  number("camera_fps_height_bias", camera_fps_height_bias);
  flag("bEnable", bEnable);
  m_bEntered = false;
  return 1;
}

void CameraEnt::SwitchCamera(const VehicleBody& car) {
  EntityWorld* world = World();
  if (world == nullptr) return;
  RaceCamera& camera = world->Camera();
  const double x = camera_offset_x;
  const double y = camera_offset_y;
  const double z = camera_offset_z;
  // The two types that use camera_name ignore the offsets; the other three place the view by
  // offset from the car.
  if (camera_type == camera_type_fixed) {
    camera.UseNamedCamera(camera_name, camera_interpolate);
  } else if (camera_type == camera_type_fixed_local_offset) {
    camera.FollowAtOffset(x, y, z, car, camera_interpolate);
  } else if (camera_type == camera_type_fixed_position) {
    camera.WatchFromPoint(camera_name, car, camera_interpolate);
  } else if (camera_type == camera_type_fps) {
    camera.CockpitView(car, x, y, z, camera_interpolate);
  } else if (camera_type == camera_type_game_mode) {
    camera.ChaseView(car, x, y, z, camera_fps_height_bias, camera_interpolate);
  } else {
    // An unknown type leaves the camera and its blend rate untouched.
    return;
  }
  camera.SetBlendRate(camera_interpolate_ratio, camera_interpolate_accel);
}

int CameraEnt::Event_Enter(const Value& id, const Value& value) {
  if (!bEnable) return 0;
  const std::optional<EventCar> found = FindEventCar(m_game, World(), id, "camera_ent");
  if (!found) return 0;
  const Car* player = m_game.levelinfo.m_player;
  // The camera switches only for the player's car, with its race begun and its script set to drive
  // itself. When one of these fails, the event is still passed on below.
  if (!m_bEntered && player != nullptr && found->car == player && player->m_bRaceBegin && player->m_bAutoDrive) {
    // The body must be on autopilot as well. If it is not yet, the entry is dropped without
    // latching or firing, so a later entry can still switch.
    if (!found->body->IsAutoPilot()) return 0;
    m_bEntered = true;
    SwitchCamera(*found->body);
  }
  PassOn(*this, "Enter", id, value);
  return 1;
}

int CameraEnt::Event_Leave(const Value& id, const Value& value) {
  if (!FindEventCar(m_game, World(), id, "camera_ent")) return 0;
  // Cleared before the enable test, so a zone disabled during a passage is ready again once it is
  // enabled.
  m_bEntered = false;
  if (!bEnable) return 0;
  PassOn(*this, "Leave", id, value);
  return 1;
}

// Stops switching and both outputs; a camera already switched stays as it is.
void CameraEnt::Event_Disable(const Value& /*value*/) { bEnable = false; }
void CameraEnt::Event_Enable(const Value& /*value*/) { bEnable = true; }

}  // namespace racecore
