/*
 * Moves cars along a closed track in fixed time steps and tells their scripts what they meet. A
 * car is a progress in metres plus a lane offset; its position in space is worked out from these
 * when read. Progress is not wrapped: it goes on counting over the laps and is negative before the
 * start line. VehicleModel::Advance moves all bodies first, then ranks them and tests contacts,
 * volumes, items and dodging against the new places. Scripts are called in the middle of these
 * loops and may change the lists, so the loops test their sizes again as they go.
 */
#include "headless/vehicle_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "headless/world.h"
#include "scripts/carproperty.h"

namespace racecore::headless {

namespace {

// Body files under this folder prefix are traffic models.
constexpr std::string_view kTrafficModelPrefix = "obj/ai_";
// How far ahead a self-driving racer looks for traffic in its lane.
constexpr double kDodgeLookAhead = 35;
// Limits that keep every reading finite whatever the tuning says.
constexpr double kMaxTopSpeed = 150;     // m/s, 540 km/h
constexpr double kMaxAcceleration = 30;  // m/s²
constexpr double kMaxBoost = 100;        // a boost of 100 doubles both limits
// Without tuning a body drives like a middling car.
constexpr double kDefaultWheelSpin = 200;  // rad/s: 60 m/s with the wheel radius
// With the mass below and kPowerScale this gives 2.7 * 2300 / 1240, about 5 m/s².
constexpr double kDefaultPower = 2300;
constexpr double kDefaultMass = 1240;
// Acceleration in m/s² per unit of POWER / CHASSIS_MASS.
constexpr double kPowerScale = 2.7;
constexpr double kBrake = 12;        // m/s², full brake and the self-driver's braking
constexpr double kCornerScrub = 40;  // m/s², speed lost above a stretch's cap
constexpr double kCoast = 2;         // m/s², rolling without throttle
constexpr double kLaneRate = 6;      // m/s across the road at full steer
constexpr double kGravity = 9.81;
// Self-driving rivals pick a new lane every 2 to 5 s within this share of
// the road.
constexpr double kWanderMin = 2;
constexpr double kWanderSpan = 3;
constexpr double kWanderShare = 0.6;
// A drift needs this speed to begin (m/s, 18 km/h). While it lasts the slip
// angle is this many radians per unit of brake and the heading strays this
// many radians per unit of steer.
constexpr double kDriftMinSpeed = 5;
constexpr double kDriftSlip = 1;
constexpr double kDriftDeviation = 1;

// NaN to the lower end, everything else into [low, high].
double Sanitize(double value, double low, double high) {
  // NaN has to be caught first: the comparisons inside clamp are false for it, so it would come
  // out unchanged.
  if (std::isnan(value)) return low;
  return std::clamp(value, low, high);
}

double Clamp01(double value) { return Sanitize(value, 0, 1); }

}  // namespace

HeadlessVehicle::HeadlessVehicle(HeadlessEntity& entity, HeadlessWorld& world, VehicleModel& model, VehicleKind kind)
    : m_entity(entity), m_world(world), m_model(model), m_kind(kind) {
  // The defaults must be in place before the first SetTuning, or an untuned car would have no
  // limits worked out.
  Derive();
}

PlacedEntity& HeadlessVehicle::Entity() { return m_entity; }
const PlacedEntity& HeadlessVehicle::Entity() const { return m_entity; }

// A player or net vehicle stops counting as one while m_driverKind is 1. Step then lets SelfDrive
// steer it, and it wanders between lanes like a rival.
bool HeadlessVehicle::IsPlayerKind() const {
  return (m_kind == VehicleKind::PlayerVehicle || m_kind == VehicleKind::NetVehicle) && m_driverKind != 1;
}

bool HeadlessVehicle::LoadBodyFile(std::string_view file) {
  if (file.empty()) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": no body file given");
    return false;
  }
  m_looks.bodyFile = std::string(file);
  // A traffic model carries the traffic car's behaviour.
  if (file.starts_with(kTrafficModelPrefix)) m_world.BindScript(m_entity, "block_car");
  return true;
}

// This call, like SetTravelDirection, makes the car a traffic car, which Step hands to
// TrafficStep. The offset is limited here when a track is known; TrafficStep limits it again,
// since the track may be set later.
void HeadlessVehicle::SetLaneOffset(double offset) {
  m_trafficDriven = true;
  m_laneOffset = std::isfinite(offset) ? offset : 0;
  if (m_track != nullptr) m_laneOffset = std::clamp(m_laneOffset, -m_track->HalfWidth(), m_track->HalfWidth());
}

// False makes TrafficStep lower the progress instead of raising it, and makes Contacts treat a
// meeting with this car as head-on.
void HeadlessVehicle::SetTravelDirection(bool withRace) {
  m_trafficDriven = true;
  m_withRace = withRace;
}

// The offset counts from the middle of the road, not from the car's lane, and is not limited to
// the road's width. Values that are not finite count as 0; without a track the entity's own
// position is returned.
Vector3 HeadlessVehicle::TrackPointAhead(double distance, double offset) const {
  if (m_track == nullptr) return m_entity.PlacedPosition();
  const double d = m_progress + (std::isfinite(distance) ? distance : 0);
  const double side = std::isfinite(offset) ? offset : 0;
  const Vector3 at = m_track->PointAt(m_track->Wrap(d));
  const Vector3 across = m_track->SideAt(m_track->Wrap(d));
  return {at.x + across.x * side, at.y, at.z + across.z * side};
}

Vector3 HeadlessVehicle::TrackHeadingAhead(double distance) const {
  if (m_track == nullptr) return m_entity.PlacedForward();
  return m_track->DirectionAt(m_track->Wrap(m_progress + (std::isfinite(distance) ? distance : 0)));
}

double HeadlessVehicle::SpeedFactor(int code) const {
  if (code == kSlowCode) return m_factors[0];
  if (code == kBoostCode) return m_factors[1];
  return 1;
}

// Each code remembers the highest message number taken, so a late, older message cannot undo a
// newer one. After number 7, a 6 is refused, while another 7 or an 8 is taken. The factor is held
// between 0 and 10, with NaN read as 0.
bool HeadlessVehicle::TakeMessage(int code, double value, std::uint64_t number) {
  if (code != kSlowCode && code != kBoostCode) return false;
  const std::size_t slot = code == kSlowCode ? 0 : 1;
  if (m_lastMessage[slot] > number) return false;
  m_lastMessage[slot] = number;
  m_factors[slot] = Sanitize(value, 0, 10);
  return true;
}

void HeadlessVehicle::PutOnTrack(double distance, double lane) {
  if (m_track == nullptr || !std::isfinite(distance) || !std::isfinite(lane)) return;
  m_progress = distance;
  m_lane = std::clamp(lane, -m_track->HalfWidth(), m_track->HalfWidth());
  // The target moves with the lane; otherwise a self-driven car would slide back toward its old
  // target in the next steps.
  m_laneTarget = m_lane;
  m_segment = m_track->SegmentAt(m_track->Wrap(m_progress));
  m_airLeft = 0;
  m_model.Rank();
}

// The limit is twice kMaxTopSpeed because a full boost doubles the top speed: 150 m/s becomes 300.
void HeadlessVehicle::SetSpeedMs(double speed) { m_speed = Sanitize(speed, 0, kMaxTopSpeed * 2); }

// Looser than InContacts: a registered racer without a contact class still touches volumes and
// items while its contacts are off.
bool HeadlessVehicle::Touches() const {
  if (!m_shown || m_track == nullptr) return false;
  if (m_entity.ContactsOn()) return true;
  return m_registered && m_entity.AssignedContactClass() == kNoHandle;
}

EntityBehaviour* HeadlessVehicle::ReinitScript(std::string_view behaviour) {
  return m_world.BindScript(m_entity, behaviour);
}

// A missing or open path is logged and leaves the car on whatever track it had.
void HeadlessVehicle::FollowTrack(std::string_view path) {
  const TrackPath* track = m_world.Path(path);
  if (track == nullptr || !track->Closed()) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": no closed path " + std::string(path) +
                " to follow");
    return;
  }
  m_track = track;
  // On a 1000 m lap a car found at 980 starts with progress -20, and Lap reads 0 until it crosses
  // the line. One found at 300 starts at 300, on lap 1.
  const TrackPath::Projection at = track->Project(m_entity.PlacedPosition());
  // The start line is the path's first point: a car placed on the last half
  // of the lap stands behind it.
  m_progress = at.distance > track->Length() / 2 ? at.distance - track->Length() : at.distance;
  m_lane = std::clamp(at.lateral, -track->HalfWidth(), track->HalfWidth());
  m_laneTarget = m_lane;
  m_segment = track->SegmentAt(m_progress);
  m_airLeft = 0;
  m_model.Rank();
}

void HeadlessVehicle::PlaceNear(const Vector3& position) {
  if (m_track == nullptr) return;
  const TrackPath::Projection at = m_track->Project(position);
  const double length = m_track->Length();
  // The projection knows just the place within one lap, so the number of laps that comes nearest
  // to the present progress is added back. On a 1000 m lap, progress 2980 and a projection at 15
  // give round(2.965) = 3 and a new progress of 3015.
  const double laps = std::round((m_progress - at.distance) / length);
  m_progress = at.distance + laps * length;
  m_lane = std::clamp(at.lateral, -m_track->HalfWidth(), m_track->HalfWidth());
  m_laneTarget = m_lane;
  m_segment = m_track->SegmentAt(m_progress);
  m_model.Rank();
}

// Ends a jump silently: OnImpact is raised by Step when the air time runs out there.
void HeadlessVehicle::SettleOnGround() { m_airLeft = 0; }

void HeadlessVehicle::SetTuning(int id, double value) {
  if (id < 0 || id >= kTuningCount) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": no tuning parameter " + std::to_string(id));
    return;
  }
  // Stored as given, so Tuning hands back exactly what was set; Derive limits what the car makes
  // of it.
  m_tuning[static_cast<std::size_t>(id)] = value;
  m_tuned.set(static_cast<std::size_t>(id));
  Derive();
}

// An id that was not set gives nothing rather than 0, so a caller can tell the two apart.
std::optional<double> HeadlessVehicle::Tuning(int id) const {
  if (id < 0 || id >= kTuningCount || !m_tuned.test(static_cast<std::size_t>(id))) return std::nullopt;
  return m_tuning[static_cast<std::size_t>(id)];
}

std::optional<double> HeadlessVehicle::TuningByKey(std::string_view key) const {
  const std::optional<int> id = carproperty::IdOf(key);
  return id ? Tuning(*id) : std::nullopt;
}

// Runs again after each accepted tuning value and works from the whole set, so parameters may
// arrive in any order.
void HeadlessVehicle::Derive() {
  const auto value = [this](int id, double fallback) {
    return m_tuned.test(static_cast<std::size_t>(id)) ? m_tuning[static_cast<std::size_t>(id)] : fallback;
  };
  m_topSpeed = Sanitize(value(kTuningWheelMaxAngular, kDefaultWheelSpin) * kWheelRadius, 0, kMaxTopSpeed);
  const double power = Sanitize(value(kTuningPower, kDefaultPower), 0, 1e9);
  // The lower end of 1 keeps the division below finite when the mass is 0, negative or NaN.
  const double mass = Sanitize(value(kTuningChassisMass, kDefaultMass), 1, 1e9);
  m_acceleration = Sanitize(kPowerScale * power / mass, 0, kMaxAcceleration);
}

void HeadlessVehicle::SetBodyColor(int slot, double r, double g, double b) {
  if (slot < 0 || slot >= static_cast<int>(m_looks.colors.size())) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": no colour slot " + std::to_string(slot));
    return;
  }
  m_looks.colors[static_cast<std::size_t>(slot)] = {r, g, b};
}

void HeadlessVehicle::SetReflection(std::string_view texture, double resolution) {
  m_looks.reflection = std::string(texture);
  m_looks.reflectionResolution = resolution;
}

void HeadlessVehicle::AttachSlot(std::string_view slot) { m_looks.slots.insert_or_assign(std::string(slot), true); }

// The entry stays with a false flag instead of being erased, which tells a detached slot from one
// that was not used.
void HeadlessVehicle::DetachSlot(std::string_view slot) { m_looks.slots.insert_or_assign(std::string(slot), false); }

void HeadlessVehicle::StopDriving() {
  m_driving = false;
  m_speed = 0;
}

// The strength is in percent: at 50, Step works with 1.5 times the top speed and acceleration.
// Without strength the level falls back to 0, whatever was passed.
void HeadlessVehicle::SetBoost(double strength, int level) {
  m_boost = Sanitize(strength, 0, kMaxBoost);
  m_boostLevel = m_boost > 0 ? std::clamp(level, 0, 2) : 0;
}

// The set is made on first use and held through a pointer, so a reference handed out stays good
// when more slots are added. EffectsAt looks without creating.
SlotEffectSet& HeadlessVehicle::SlotEffects(std::string_view slot) {
  auto it = m_effects.find(slot);
  if (it == m_effects.end()) it = m_effects.emplace(std::string(slot), std::make_unique<HeadlessSlotEffects>()).first;
  return *it->second;
}

const HeadlessSlotEffects* HeadlessVehicle::EffectsAt(std::string_view slot) const {
  const auto it = m_effects.find(slot);
  return it == m_effects.end() ? nullptr : it->second.get();
}

int HeadlessVehicle::PlayCarLoop(std::string_view file) {
  if (file.empty()) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": no sound file given for a car loop");
    return -1;
  }
  const int id = m_world.NextSoundId();
  m_carLoops.emplace(id, std::string(file));
  m_world.Record("car loop", std::string(file), static_cast<double>(id));
  return id;
}

void HeadlessVehicle::FadeCarLoop(int sound) {
  const auto it = m_carLoops.find(sound);
  // Fading a loop that no longer plays (or never did) is nothing.
  if (it == m_carLoops.end()) return;
  // Recorded before the erase, since the file name lives in the entry.
  m_world.Record("car loop fade", it->second, static_cast<double>(sound));
  m_carLoops.erase(it);
}

// --- HeadlessSlotEffects ---

void HeadlessSlotEffects::LoadSlotEffect(std::string_view file) {
  // A file that was loaded before is made current again, so its run and pause counts carry on and
  // no second entry appears.
  for (std::size_t i = 0; i < m_effects.size(); ++i) {
    if (m_effects[i].file == file) {
      m_current = i;
      return;
    }
  }
  m_effects.push_back({std::string(file)});
  m_current = m_effects.size() - 1;
}

void HeadlessSlotEffects::SetEffectLoops(int loops) {
  // With nothing loaded the list is empty, the index fails this test and the call does nothing.
  // Negative loop counts become 0.
  if (m_current < m_effects.size()) m_effects[m_current].loops = std::max(0, loops);
}

void HeadlessSlotEffects::RunEffect() {
  if (m_current >= m_effects.size()) return;
  ++m_effects[m_current].runs;
  m_effects[m_current].running = true;
}

void HeadlessSlotEffects::PauseEffect() {
  if (m_current >= m_effects.size()) return;
  ++m_effects[m_current].pauses;
  m_effects[m_current].running = false;
}

// Counted apart from PauseEffect: the pause counts of the single effects do not move.
void HeadlessSlotEffects::PauseAllEffects() {
  ++m_pauseAll;
  for (Effect& effect : m_effects) effect.running = false;
}

const HeadlessSlotEffects::Effect* HeadlessSlotEffects::Current() const {
  return m_current < m_effects.size() ? &m_effects[m_current] : nullptr;
}

const HeadlessSlotEffects::Effect* HeadlessSlotEffects::Find(std::string_view file) const {
  for (const Effect& effect : m_effects) {
    if (effect.file == file) return &effect;
  }
  return nullptr;
}

// Gives the place relative to the player's car: lane difference across, lead in metres upward. The
// player's own car keeps its plain lane and a lead of 0, as does each car when no player vehicle
// is found. The lead compares unwrapped progress, so a car one lap in front lies a whole track
// length up.
Vector3 HeadlessVehicle::ScreenPointOf() const {
  double ahead = 0;
  double lane = m_lane;
  if (PlacedEntity* player = m_world.FindNamedEntity("Player")) {
    if (const auto* own = dynamic_cast<const HeadlessVehicle*>(player->AsVehicle()); own != nullptr && own != this) {
      ahead = m_progress - own->m_progress;
      lane -= own->m_lane;
    }
  }
  const double scale = m_model.ScreenScale();
  return {lane * kScreenPerLane * scale, ahead * kScreenPerMetre * scale, 0};
}

Vector3 HeadlessVehicle::MapPosition(double width, double height) const {
  if (m_track == nullptr || !std::isfinite(width) || !std::isfinite(height)) return {};
  const TrackPath::Bounds& box = m_track->Extent();
  const Vector3 at = ReadPosition();
  const auto place = [](double value, double low, double high, double size) {
    // Puts the range on a map centred on 0. With x from 100 to 300 and a width of 80, x = 250
    // gives (0.75 - 0.5) * 80 = 20. A track without extent on an axis would divide by zero, so it
    // is drawn in the middle.
    const double span = high - low;
    return span > 1e-9 ? ((value - low) / span - 0.5) * size : 0.0;
  };
  return {place(at.x, box.minX, box.maxX, width), place(at.z, box.minZ, box.maxZ, height), 0};
}

// Unlike PutOnTrack this sets the speed too, and it leaves the air time and the ranking as they
// are.
void HeadlessVehicle::PlaceAt(double progress, double lane, double speedMs) {
  if (m_track == nullptr || !std::isfinite(progress) || !std::isfinite(lane) || !std::isfinite(speedMs)) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": PlaceAt refused");
    return;
  }
  m_progress = progress;
  m_lane = std::clamp(lane, -m_track->HalfWidth(), m_track->HalfWidth());
  m_laneTarget = m_lane;
  m_speed = std::max(0.0, speedMs);
  m_segment = m_track->SegmentAt(m_track->Wrap(m_progress));
}

void HeadlessVehicle::SteeringInput(int direction) {
  m_screen.steer = direction;
  ++m_screen.steerInputs;
}

// Progress and speed are kept; the car just returns to the middle of the road.
void HeadlessVehicle::ResetToTrack() {
  ++m_screen.resets;
  m_lane = 0;
  m_laneTarget = 0;
}

Vector3 HeadlessVehicle::ReadPosition() const {
  if (m_track == nullptr) return m_entity.PlacedPosition();
  const Vector3 at = m_track->PointAt(m_progress);
  const Vector3 side = m_track->SideAt(m_progress);
  double height = 0;
  if (m_airLeft > 0) {
    // A throw whose arc lasts the air time.
    const double flown = m_airTime - m_airLeft;
    // The product is 0 at both ends of the flight and greatest halfway: with 2 s of air time,
    // after 1 s, the height is 4.905 * 1 * 1, about 4.9 m.
    height = kGravity / 2 * flown * m_airLeft;
  }
  // Traffic is read at road height, as TrafficStep starts no jumps and counts no air time.
  if (m_trafficDriven) return {at.x + side.x * m_lane, at.y, at.z + side.z * m_lane};
  return {at.x + side.x * m_lane, at.y + height, at.z + side.z * m_lane};
}

Vector3 HeadlessVehicle::TrackForward() const {
  return m_track == nullptr ? m_entity.PlacedForward() : m_track->DirectionAt(m_progress);
}

// On a 1000 m track progress 2500 gives floor(2.5) + 1 = 3. A car behind the start line is on lap
// 0.
int HeadlessVehicle::Lap() const {
  if (m_track == nullptr || m_progress < 0) return 0;
  return static_cast<int>(std::floor(m_progress / m_track->Length())) + 1;
}

// Whole laps count in the gap. The result is also 0 when the two cannot be compared, as on
// different tracks, so 0 does not prove that they are level.
double HeadlessVehicle::TrackGap(const VehicleBody& other) const {
  const auto* body = dynamic_cast<const HeadlessVehicle*>(&other);
  if (body == nullptr || m_track == nullptr || body->m_track != m_track) return 0;
  return std::fabs(m_progress - body->m_progress);
}

// The mean speed in m/s that such a score means: 3 laps of 1000 m in 120000 ms give 3000 / 120 =
// 25. Input that makes no sense gives 0.
double HeadlessVehicle::PaceForScore(double scoreMs, int laps) const {
  if (m_track == nullptr || !std::isfinite(scoreMs) || scoreMs <= 0 || laps <= 0) return 0;
  const double pace = m_track->Length() * laps / (scoreMs / 1000);
  return std::isfinite(pace) ? std::min(pace, 1e9) : 0;
}

void HeadlessVehicle::HitScenery(double lossKmh) {
  // Written as a negation so that NaN is refused as well.
  if (!(lossKmh > 0) || !std::isfinite(lossKmh)) {
    m_world.Log("vehicle " + std::to_string(m_entity.EntityId()) + ": a scenery hit needs a speed loss above 0 km/h");
    return;
  }
  // Just noted here; Step takes it off the speed, so hits between two steps add up to one
  // OnCollision.
  m_sceneryHit += lossKmh;
}

// The script is called before this returns, so callers must expect it to have changed cars, lists
// or the drift state. Without a script the event is dropped.
void HeadlessVehicle::RaiseEvent(std::string_view event, const Value& a, const Value& b) {
  if (EntityBehaviour* script = m_entity.Script()) script->EntityEvent(event, a, b);
}

bool HeadlessVehicle::InContacts() const {
  return m_shown && m_track != nullptr && m_entity.ContactsOn() && m_entity.AssignedContactClass() != kNoHandle;
}

// A drift begins when a driven car brakes on a capped stretch, and ends when any of these
// conditions fails or the car stands still. OnDrift carries 0 at the start and 1 at the end, with
// the side of the curve as its second value.
void HeadlessVehicle::UpdateDrift() {
  const bool driven = m_driving && IsPlayerKind() && !m_autoPilot && m_driver.active && m_airLeft <= 0;
  const double brake = Clamp01(m_driver.brake);
  const bool braking = driven && brake > 0 && std::isfinite(m_track->CapOf(m_segment));
  if (m_drifting) {
    if (braking && m_speed > 0) {
      m_slipAngle = kDriftSlip * brake;
      m_headingDeviation = kDriftDeviation * std::fabs(Sanitize(m_driver.steer, -1, 1));
      return;
    }
    // The readings of the drift hold while its end is heard.
    m_drifting = false;
    RaiseEvent("OnDrift", 1.0, static_cast<double>(m_driftDirection));
    // Asked again because a drift may have begun while the event was handled; its readings must
    // then stay.
    if (!m_drifting) m_slipAngle = m_headingDeviation = 0;
    return;
  }
  // The speed limit applies to the start alone: a drift begun at 6 m/s goes on at 4 while the
  // brake is held.
  if (!braking || m_speed < kDriftMinSpeed) return;
  m_drifting = true;
  // The side the curve turns to: 1 toward positive lanes, -1 the other way.
  const Vector3 side = SideOf(m_track->DirectionAt(m_track->SegmentStart(m_segment)));
  // A point 0.01 m past the segment's end gives the direction of the next one. Its share along the
  // side vector shows which way the road bends; a straight join counts as 1.
  const Vector3 next = m_track->DirectionAt(m_track->SegmentEnd(m_segment) + 0.01);
  m_driftDirection = side.x * next.x + side.z * next.z >= 0 ? 1 : -1;
  // Set before the event, so a handler already reads the values of this drift.
  m_slipAngle = kDriftSlip * brake;
  m_headingDeviation = kDriftDeviation * std::fabs(Sanitize(m_driver.steer, -1, 1));
  RaiseEvent("OnDrift", 0.0, static_cast<double>(m_driftDirection));
}

// Moves one car by h seconds. The stages are ordered: a pending hit, the drift, then exactly one
// of standing still, traffic, flight or driving on the ground.
void HeadlessVehicle::Step(double h) {
  if (m_track == nullptr) return;
  if (m_sceneryHit > 0) {
    // A car cannot lose more than it has: a 50 km/h hit at 10 m/s takes 36 km/h, and 36 is what
    // the event reports.
    const double loss = std::min(m_sceneryHit, m_speed * 3.6);
    // Cleared before the event, so a hit added by the handler waits for the next step instead of
    // being wiped.
    m_sceneryHit = 0;
    m_speed -= loss / 3.6;
    RaiseEvent("OnCollision", -1.0, loss);
  }
  UpdateDrift();
  // Comes after UpdateDrift so that a car told to stop in mid-drift still gets its drift ended.
  if (!m_driving || !m_shown) {
    m_speed = 0;
    return;
  }
  if (m_trafficDriven) {
    TrafficStep(h);
    return;
  }
  if (m_airLeft > 0) {
    // In the air nothing but the throw moves the car.
    m_airLeft -= h;
    // If the air time has just run out and this move enters another jump, the car is thrown again
    // and no impact is raised.
    Advance(h);
    // Repeated subtraction leaves rounding errors, so a tiny remainder counts as landed rather
    // than costing one more step in the air.
    if (m_airLeft <= 1e-9) {
      m_airLeft = 0;
      RaiseEvent("OnImpact", Value{}, Value{});
    }
    return;
  }
  const double factor = 1 + m_boost / 100;
  const double top = m_topSpeed * factor;
  const double accel = m_acceleration * factor;
  const double capHere = m_track->CapOf(m_segment);
  const bool selfDriven = !IsPlayerKind() || m_autoPilot;
  // The cap rule below starts from the lower of this and the new speed, so throttle cannot offset
  // the loss. A player at full throttle doing 30 m/s under a cap of 20 drops by 40 / 60 in a step
  // of 1/60 s, to about 29.33.
  const double before = m_speed;
  if (selfDriven) {
    SelfDrive(h, top, accel, capHere);
  } else if (m_driver.active) {
    Drive(h, top, accel);
  } else {
    Coast(h);
  }
  // However it is driven, a car above a stretch's cap loses speed to it, and
  // no throttle helps.
  if (m_speed > capHere) m_speed = std::max(capHere, std::min(m_speed, before) - kCornerScrub * h);
  m_speed = Sanitize(m_speed, 0, kMaxTopSpeed * 2);
  Advance(h);
}

void HeadlessVehicle::SelfDrive(double h, double top, double accel, double capHere) {
  // Brake in time for the next capped stretch.
  const std::size_t next = m_track->NextCapped(m_segment);
  double ahead = m_track->SegmentStart(next) - m_track->Wrap(m_progress);
  // A stretch that begins at or behind the car comes round again a lap later. At 900 on a 1000 m
  // lap, one that starts at 100 gives -800 + 1000 = 200 m.
  if (ahead <= 0) ahead += m_track->Length();
  // Where this step will leave the car.
  ahead = std::max(0.0, ahead - m_speed * h);
  const double nextCap = m_track->CapOf(next);
  // The highest speed from which full braking still gets down to the cap in the distance left. A
  // cap of 20 m/s with 50 m to go allows sqrt(400 + 2 * 12 * 50) = 40 m/s. With no cap ahead, the
  // top speed decides.
  const double allowed = std::isfinite(nextCap) ? std::sqrt(nextCap * nextCap + 2 * kBrake * ahead) : top;
  const double target = std::min({top, capHere, allowed});
  if (m_speed < target) {
    m_speed = std::min(target, m_speed + accel * h);
  } else {
    m_speed = std::max(target, m_speed - kBrake * h);
  }
  // A player's car on autopilot draws no new lanes; it holds the target it has until
  // SteerRoundTraffic moves it.
  if (!IsPlayerKind()) {
    m_wanderLeft -= h;
    if (m_wanderLeft <= 0) {
      m_wanderLeft = kWanderMin + kWanderSpan * m_model.Draw();
      // The draw is stretched from 0..1 to -1..1: 0.75 on a road with a half width of 5 gives 0.5
      // * 5 * 0.6 = 1.5 m.
      m_laneTarget = (m_model.Draw() * 2 - 1) * m_track->HalfWidth() * kWanderShare;
    }
  }
  const double step = kLaneRate * h;
  // Limited on both sides, so the car moves at most 0.1 m in a step of 1/60 s and stops on the
  // target without swinging past it.
  m_lane += std::clamp(m_laneTarget - m_lane, -step, step);
}

void HeadlessVehicle::Drive(double h, double top, double accel) {
  const double throttle = Clamp01(m_driver.throttle);
  const double brake = Clamp01(m_driver.brake);
  if (m_speed < top) m_speed = std::min(top, m_speed + accel * throttle * h);
  // A car can be above its top speed, for instance when a boost ends. It then rolls down even at
  // full throttle instead of being cut to the limit at once.
  if (throttle == 0 || m_speed > top) Coast(h);
  m_speed = std::max(0.0, m_speed - kBrake * brake * h);
  const double steer = Sanitize(m_driver.steer, -1, 1);
  m_lane = std::clamp(m_lane + steer * kLaneRate * h, -m_track->HalfWidth(), m_track->HalfWidth());
}

void HeadlessVehicle::Coast(double h) { m_speed = std::max(0.0, m_speed - kCoast * h); }

// Replaces Advance for traffic: it can move against the race and starts no jumps. The boost raises
// its top speed but not its acceleration.
void HeadlessVehicle::TrafficStep(double h) {
  // Its town speed, within the stretch's cap, on its own lane.
  const double target = std::min(m_topSpeed * (1 + m_boost / 100), m_track->CapOf(m_segment));
  if (m_speed < target) {
    m_speed = std::min(target, m_speed + m_acceleration * h);
  } else {
    m_speed = std::max(target, m_speed - kBrake * h);
  }
  const double lane = std::clamp(m_laneOffset, -m_track->HalfWidth(), m_track->HalfWidth());
  const double step = kLaneRate * h;
  m_lane += std::clamp(lane - m_lane, -step, step);
  // Progress falls for a car driving against the race and may go below 0, so it is wrapped just
  // for the segment lookup.
  m_progress += (m_withRace ? 1 : -1) * m_speed * SpeedFactors() * h;
  m_segment = m_track->SegmentAt(m_track->Wrap(m_progress));
}

void HeadlessVehicle::Advance(double h) {
  m_progress += m_speed * SpeedFactors() * h;
  // Follow the segments passed; a jump at the start of one throws the car.
  const double d = m_track->Wrap(m_progress);
  // Walks through the segments one by one, so that a short one with a jump is not skipped when a
  // step passes right over it. The count bounds the walk; if no segment matches, the lookup after
  // the loop decides.
  for (std::size_t passed = 0; passed <= m_track->SegmentCount(); ++passed) {
    if (d >= m_track->SegmentStart(m_segment) && d < m_track->SegmentEnd(m_segment)) return;
    m_segment = m_track->NextSegment(m_segment);
    const double jump = m_track->JumpOf(m_segment);
    // The first jump reached throws the car; others passed while it is in the air are ignored.
    if (jump > 0 && m_airLeft <= 0) {
      m_airLeft = jump;
      m_airTime = jump;
    }
  }
  m_segment = m_track->SegmentAt(d);
}

VehicleModel::VehicleModel(std::uint64_t seed) : m_random(seed ^ 0x9e3779b97f4a7c15ULL) {
  // Room set aside in advance, not a limit.
  m_bodies.reserve(64);
  m_race.reserve(16);
  m_ranking.reserve(16);
}

void VehicleModel::SetScreenScale(double scale) {
  if (std::isfinite(scale) && scale > 0) m_screenScale = scale;
}

void VehicleModel::Add(HeadlessVehicle& body) {
  // The index must match the place in m_bodies: Volumes and Items use it as the car's bit, and
  // SteerRoundTraffic remembers a traffic car by it.
  body.m_index = m_bodies.size();
  m_bodies.push_back(&body);
  // Sides of the pairs are learnt anew.
  m_sides.assign(m_bodies.size() * m_bodies.size(), 0);
  // Contacts finds a pair at i * count + j, so with 4 cars, cars 1 and 3 use cell 7. A new car
  // changes the count and with it the place of each pair, so old cells cannot be kept.
  m_touching.assign(m_bodies.size() * m_bodies.size(), 0);
}

void VehicleModel::AddItem(HeadlessProp& item) { m_items.push_back(&item); }

// Reports a collision to both cars without changing their speeds. Change and ids are read before
// the first event, so both are told the same whatever its handler does.
void VehicleModel::Collide(HeadlessVehicle& a, HeadlessVehicle& b) {
  const double change = std::fabs(a.m_speed - b.m_speed) * 3.6;
  const double aId = a.m_entity.EntityId();
  const double bId = b.m_entity.EntityId();
  a.RaiseEvent("OnCollision", bId, change);
  b.RaiseEvent("OnCollision", aId, change);
}

// Looks for the nearest traffic car that blocks the target lane of each self-driven racer, and
// lets a draw decide whether the racer moves over.
void VehicleModel::SteerRoundTraffic() {
  for (HeadlessVehicle* racer : m_race) {
    if (racer->m_track == nullptr || !racer->m_driving || racer->m_airLeft > 0) continue;
    if (racer->IsPlayerKind() && !racer->m_autoPilot) continue;
    const double length = racer->m_track->Length();
    HeadlessVehicle* nearest = nullptr;
    double nearestGap = kDodgeLookAhead;
    for (HeadlessVehicle* other : m_bodies) {
      if (!other->m_trafficDriven || !other->InContacts() || other->m_track != racer->m_track) continue;
      // Folds the gap to the way ahead within one lap. On a 1000 m lap, a racer at 2990 and
      // traffic at 10 give fmod(-2980, 1000) = -980, then 20 m ahead.
      double gap = std::fmod(other->m_progress - racer->m_progress, length);
      if (gap < 0) gap += length;
      if (gap <= 0 || gap >= nearestGap || std::fabs(other->m_lane - racer->m_laneTarget) >= kCarWidth + 0.5) continue;
      nearest = other;
      nearestGap = gap;
    }
    if (nearest == nullptr) continue;
    const int index = static_cast<int>(nearest->m_index);
    if (racer->m_dodgeFor == index) continue;
    // Noted before the draw, so a racer that fails it is not asked again at each step about the
    // same car.
    racer->m_dodgeFor = index;
    if (Draw() >= kDodgeChance) continue;
    // Pass on the side with more road.
    const double half = racer->m_track->HalfWidth();
    const double side = nearest->m_lane > 0 ? -1 : 1;
    racer->m_laneTarget = std::clamp(nearest->m_lane + side * (kCarWidth + 1.5), -half, half);
    // Puts off the next wander for at least 3 s; otherwise a new random lane could pull the racer
    // back while it is passing.
    racer->m_wanderLeft = std::max(racer->m_wanderLeft, 3.0);
  }
}

void VehicleModel::AddVolume(HeadlessEntity& entity, const VolumeData& volume) {
  // The entity is held by address, so RemoveVolumes has to be called before it goes away.
  m_volumes.push_back({&entity, volume, {}});
}

// Cars still inside get no Leave event.
void VehicleModel::RemoveVolumes(const HeadlessEntity& entity) {
  std::erase_if(m_volumes, [&](const Volume& volume) { return volume.entity == &entity; });
}

// Reads the bits left by Volumes, not the present places. A car inside two volumes of the same
// entity is listed twice.
std::vector<int> VehicleModel::Inside(int entityId) const {
  std::vector<int> ids;
  for (const Volume& volume : m_volumes) {
    if (volume.entity->EntityId() != entityId) continue;
    for (const HeadlessVehicle* body : m_bodies) {
      if (body->m_index < kMaxVolumeCars && volume.inside.test(body->m_index)) ids.push_back(body->m_entity.EntityId());
    }
  }
  return ids;
}

// Tests each pair once. Cars interact when both are in contacts on the same track with the same
// contact class. What follows depends on whether they meet head-on, touch while driving the same
// way, or pass each other.
void VehicleModel::Contacts() {
  for (std::size_t i = 0; i < m_bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < m_bodies.size(); ++j) {
      HeadlessVehicle* a = m_bodies[i];
      HeadlessVehicle* b = m_bodies[j];
      if (!a->InContacts() || !b->InContacts() || a->m_track != b->m_track ||
          a->m_entity.AssignedContactClass() != b->m_entity.AssignedContactClass()) {
        continue;
      }
      const double length = a->m_track->Length();
      // How far a is ahead of b, within half a lap either way.
      double ahead = std::fmod(a->m_progress - b->m_progress, length);
      // Across the start line, 990 against 10 gives 980, which becomes -20: a is 20 m behind on
      // the road.
      if (ahead >= length / 2) ahead -= length;
      if (ahead < -length / 2) ahead += length;
      const double lanes = std::fabs(a->m_lane - b->m_lane);
      const std::size_t pair = i * m_bodies.size() + j;
      if (!a->m_withRace || !b->m_withRace) {
        // Towards each other: one knock per meeting, each loses half its speed.
        const bool touching =
            std::fabs(ahead) < kCarLength && lanes < kCarWidth && a->m_airLeft <= 0 && b->m_airLeft <= 0;
        const bool before = m_touching[pair] != 0;
        m_touching[pair] = touching ? 1 : 0;
        // Remembering the last state keeps cars that still overlap from losing half their speed
        // again at each step.
        if (!touching || before) continue;
        // Cars at 20 and 10 m/s lose 10 and 5, so both are told 15 m/s, which is 54 km/h.
        const double change = (a->m_speed + b->m_speed) / 2 * 3.6;
        a->m_speed /= 2;
        b->m_speed /= 2;
        const double a_id = a->m_entity.EntityId();
        const double b_id = b->m_entity.EntityId();
        a->RaiseEvent("OnCollision", b_id, change);
        // The handler may have emptied or refilled the list, in which case b must not be used any
        // more and the whole pass ends.
        if (m_bodies.size() <= j || m_bodies[j] != b) return;
        b->RaiseEvent("OnCollision", a_id, change);
        if (m_bodies.size() <= j || m_bodies[i] != a) return;
        continue;
      }
      if (std::fabs(ahead) < kCarLength && lanes < kCarWidth && a->m_airLeft <= 0 && b->m_airLeft <= 0) {
        // The car behind runs into the one ahead: like two equal balls they
        // swap speeds, so they part again, and the one behind is put back to
        // touching distance.
        HeadlessVehicle* rear = ahead < 0 ? a : b;
        HeadlessVehicle* front = ahead < 0 ? b : a;
        const double change = std::fabs(rear->m_speed - front->m_speed);
        // With the rear car at 30 m/s and the front one at 20, they leave at 20 and 30, and both
        // events report 36 km/h.
        std::swap(rear->m_speed, front->m_speed);
        // The hair of 1e-6 puts the gap just beyond touching distance, so the same touch is not
        // found again in the next step.
        rear->m_progress -= kCarLength - std::fabs(ahead) + 1e-6;
        rear->m_segment = rear->m_track->SegmentAt(rear->Wrapped());
        // Stores the order after the contact, so that it is not taken for a pass later.
        m_sides[pair] = rear == a ? -1 : 1;
        const double a_id = a->m_entity.EntityId();
        const double b_id = b->m_entity.EntityId();
        a->RaiseEvent("OnCollision", b_id, change * 3.6);
        if (m_bodies.size() <= j || m_bodies[j] != b) return;
        b->RaiseEvent("OnCollision", a_id, change * 3.6);
        if (m_bodies.size() <= j || m_bodies[i] != a) return;
        continue;
      }
      const signed char side = ahead > 0 ? 1 : -1;
      const signed char before = m_sides[pair];
      // Stored at any distance. The sign also flips when cars are half a lap apart, which the
      // distance test below keeps from counting as a pass. A 0 from before means that the pair is
      // new and has no order to compare.
      m_sides[pair] = side;
      // One pass alongside: the order swapped close by, with no contact.
      if (before == 0 || before == side || std::fabs(ahead) >= kCarLength || lanes >= kCloseLaneGap) continue;
      HeadlessVehicle* passer = side > 0 ? a : b;
      HeadlessVehicle* passed = side > 0 ? b : a;
      passer->RaiseEvent("OnCloseCar", static_cast<double>(passer->m_entity.EntityId()),
                         static_cast<double>(passed->m_entity.EntityId()));
      if (m_bodies.size() <= j || m_bodies[i] != a || m_bodies[j] != b) return;
    }
  }
}

// Compares each car's place with the bit kept from the last pass and raises an event just on a
// change, so a car that stays inside is not reported again.
void VehicleModel::Volumes() {
  for (std::size_t v = 0; v < m_volumes.size(); ++v) {
    for (std::size_t r = 0; r < m_bodies.size() && v < m_volumes.size(); ++r) {
      HeadlessVehicle* body = m_bodies[r];
      const std::size_t order = body->m_index;
      // The bits have room for kMaxVolumeCars cars; those added after that many are left out.
      if (order >= kMaxVolumeCars) continue;
      const VolumeData& span = m_volumes[v].span;
      bool in = false;
      if (body->Touches()) {
        // Wrapped, so that a span works on each lap. Its end is excluded: where one span ends and
        // the next begins, a car is in the second alone.
        const double d = body->Wrapped();
        in = d >= span.from && d < span.to && body->m_lane >= span.laneFrom && body->m_lane <= span.laneTo;
      }
      if (in == m_volumes[v].inside.test(order)) continue;
      // Set before the event, so a handler that calls Inside finds the car already counted in or
      // out.
      m_volumes[v].inside.set(order, in);
      if (EntityBehaviour* script = m_volumes[v].entity->Script()) {
        script->EntityEvent(in ? "Enter" : "Leave", static_cast<double>(body->m_entity.EntityId()), Value{});
      }
    }
  }
}

// The place in the order of registering breaks ties in Rank. A second call does nothing, so a car
// cannot be listed twice.
void VehicleModel::Register(HeadlessVehicle& body) {
  if (body.m_registered) return;
  body.m_registered = true;
  body.m_order = static_cast<int>(m_race.size());
  m_race.push_back(&body);
  Rank();
}

void VehicleModel::Advance(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return;
  // Time short of a full step waits for the next call: 0.040 s gives two steps of 1/60 s and keeps
  // about 0.0067 s.
  m_accumulator += seconds;
  int steps = 0;
  // A little slack so that frames of exactly 1/60 s give one step each.
  while (m_accumulator >= kStep - 1e-9) {
    m_accumulator -= kStep;
    // After a very long frame the rest of the time is dropped, so the cars fall behind the clock
    // instead of making ever longer frames.
    if (++steps > kMaxStepsPerFrame) {
      m_accumulator = 0;
      break;
    }
    // The size is read anew each time because Step raises events whose handlers may change the
    // list.
    for (std::size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->Step(kStep);
    Rank();
    Contacts();
    Volumes();
    Items();
    SteerRoundTraffic();
  }
  // The slack in the loop can leave a tiny negative remainder.
  if (m_accumulator < 0) m_accumulator = 0;
  // Contacts may have put a car back after the last ranking, so the places are worked out once
  // more.
  Rank();
}

// Sorts by progress, highest first; at equal progress the car registered earlier is ahead.
void VehicleModel::Rank() {
  // Sorted in a copy, so m_race keeps the order of registering.
  m_ranking.assign(m_race.begin(), m_race.end());
  // Insertion sort: a handful of cars, nearly sorted from the last frame.
  for (std::size_t i = 1; i < m_ranking.size(); ++i) {
    HeadlessVehicle* body = m_ranking[i];
    std::size_t j = i;
    while (j > 0 && (m_ranking[j - 1]->m_progress < body->m_progress ||
                     (m_ranking[j - 1]->m_progress == body->m_progress && m_ranking[j - 1]->m_order > body->m_order))) {
      m_ranking[j] = m_ranking[j - 1];
      --j;
    }
    m_ranking[j] = body;
  }
  for (std::size_t i = 0; i < m_ranking.size(); ++i) m_ranking[i]->m_rank = static_cast<int>(i) + 1;
}

// Works like Volumes with one bit per car and item. A pickup reports arrivals alone, as
// OnItemCollision; other items report Enter and Leave.
void VehicleModel::Items() {
  for (std::size_t k = 0; k < m_items.size(); ++k) {
    HeadlessProp* item = m_items[k];
    for (std::size_t r = 0; r < m_bodies.size() && k < m_items.size(); ++r) {
      HeadlessVehicle* body = m_bodies[r];
      if (body->m_index >= kMaxVolumeCars) continue;
      bool in = false;
      if (item->m_contacts && item->m_track != nullptr && body->Touches() && body->m_track == item->m_track &&
          body->m_airLeft <= 0) {
        const double length = item->m_track->Length();
        double along = std::fmod(body->m_progress - item->m_distance, length);
        // The same fold as in Contacts, so an item just past the start line is felt by a car just
        // before it.
        if (along >= length / 2) along -= length;
        if (along < -length / 2) along += length;
        in = std::fabs(along) < item->m_radius + kCarLength / 2 &&
             std::fabs(body->m_lane - item->m_lane) < item->m_radius + kCarWidth / 2;
      }
      if (in == item->m_touching.test(body->m_index)) continue;
      item->m_touching.set(body->m_index, in);
      // The bit is already cleared here, so a pickup reports again when the car comes back.
      if (item->m_pickup && !in) continue;
      HeadlessEntity* receiver = item->m_world.Entity(item->m_receiver);
      EntityBehaviour* script = receiver != nullptr ? receiver->Script() : nullptr;
      // Without a receiver or script the event is lost, not put off: the bit has already been
      // changed.
      if (script == nullptr) continue;
      const double id = body->m_entity.EntityId();
      script->EntityEvent(item->m_pickup ? "OnItemCollision" : (in ? "Enter" : "Leave"), id, Value{});
    }
  }
}

// Forgets the cars without deleting them. The random source is not reset, so later draws go on
// from where they were.
void VehicleModel::Clear() {
  m_bodies.clear();
  m_items.clear();
  m_touching.clear();
  m_volumes.clear();
  m_sides.clear();
  m_race.clear();
  m_ranking.clear();
  m_accumulator = 0;
}

// Keeps the top 53 bits of a 64-bit number, as many as a double holds exactly, and scales them to
// 0 up to but not including 1.
double VehicleModel::Draw() { return static_cast<double>(m_random() >> 11) * 0x1.0p-53; }

// --- HeadlessProp ---

HeadlessProp::HeadlessProp(HeadlessEntity& entity, HeadlessWorld& world, bool pickup)
    : m_entity(entity), m_world(world), m_pickup(pickup) {}

PlacedEntity& HeadlessProp::Entity() { return m_entity; }

bool HeadlessProp::LoadBodyFile(std::string_view file) {
  if (file.empty()) {
    m_world.Log("item " + std::to_string(m_entity.EntityId()) + ": no body file given");
    return false;
  }
  m_file.assign(file);
  return true;
}

// Items compares distance and lane, not the position, so an item takes part in contacts once it
// has been placed. Without a closed track it stays out of them.
void HeadlessProp::Place(const Vector3& position, const Vector3& forward, double scale) {
  m_position = position;
  m_forward = forward;
  m_scale = std::isfinite(scale) ? scale : 1;
  m_entity.SetPosition(position);
  m_entity.SetForward(forward);
  m_track = m_world.Path(kTrackPath);
  if (m_track == nullptr || !m_track->Closed()) {
    m_track = nullptr;
    return;
  }
  const TrackPath::Projection at = m_track->Project(position);
  m_distance = at.distance;
  m_lane = at.lateral;
}

void HeadlessProp::UseNamedCollider(std::string_view name) {
  m_collider = std::string(name);
  // The name does not change the size: each named collider gets the same radius.
  m_radius = kNamedColliderRadius;
}

// Replaces a named collider. A radius of 0 can still be touched, since Items adds half the car's
// size to it.
void HeadlessProp::AddSphereCollider(double radius, double /*height*/, double /*mass*/) {
  m_collider.clear();
  m_radius = std::isfinite(radius) ? std::clamp(radius, 0.0, 100.0) : 0;
}

// Switching off forgets the cars on the item without a Leave, so a car still there is reported as
// new after switching on again.
void HeadlessProp::EnableContacts(bool on) {
  m_contacts = on;
  if (!on) m_touching.reset();
}

void HeadlessProp::StopContacts() {
  // The item is gone: the cars on it leave without a word.
  m_contacts = false;
  m_touching.reset();
}

}  // namespace racecore::headless
