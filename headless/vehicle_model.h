#pragma once
// The headless vehicle model: every car is a point moving along a closed
// track path (distance, lane across the road, speed), stepped at a fixed
// 1/60 s. Top speed comes from WHEEL_MAX_ANGULAR x the wheel radius,
// acceleration from POWER / CHASSIS_MASS; capped stretches slow cars down,
// jumps throw them into the air, boosts raise both limits. A player-kind
// body is driven by its scriptable driver or the auto-pilot and coasts when
// neither holds it; every other body drives itself. The model draws from its
// own generator, so the engine's draws reach the system unchanged.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "headless/track_path.h"
#include "host/entity_world.h"

namespace racecore::headless {

class HeadlessEntity;
class HeadlessWorld;
class VehicleModel;

inline constexpr int kTuningCount = 35;
inline constexpr int kTuningPower = 27;
inline constexpr int kTuningChassisMass = 31;
inline constexpr int kTuningWheelMaxAngular = 34;

// What drives a player-kind body while its auto-pilot is off: set by tests
// and the program. Values outside their ranges are clamped when read.
struct DriverInput {
  // The driver holds the wheel; when false (and no auto-pilot) the car coasts.
  bool active = false;
  double throttle = 0;  // 0 to 1
  double brake = 0;     // 0 to 1
  double steer = 0;     // -1 to 1, positive toward the road's side
};

// The looks and set-up the system gave a body, kept for tests to read.
// What the race screen's controls gave a body, kept for tests to read. The
// model itself drives by DriverInput and the auto-pilot only.
struct ScreenInputs {
  bool tilt = false;
  // -1 straight, 0 left, 1 right, as the touch steering gave it last.
  int steer = -1;
  // Touch steering inputs given so far.
  int steerInputs = 0;
  bool brake = false;
  int resets = 0;
};

struct BodyLooks {
  std::string bodyFile;
  std::string engineLoop;
  int variant = 0;
  std::array<std::array<double, 3>, 3> colors{};
  std::string decal;
  std::string reflection;
  double reflectionResolution = 0;
  // Slot name -> shown.
  std::map<std::string, bool, std::less<>> slots;
  std::array<double, 4> chaseOffset{};
  double tiltScale = 1;
  int seat = -1;
  bool authority = true;
};

// The effects of one slot of a body, as the system set them, for tests to
// read. Each file loaded once keeps its own record; the last loaded is the
// current one.
class HeadlessSlotEffects : public SlotEffectSet {
 public:
  struct Effect {
    std::string file;
    int loops = 0;
    int runs = 0;
    int pauses = 0;
    bool running = false;
  };
  void LoadSlotEffect(std::string_view file) override;
  void SetEffectLoops(int loops) override;
  void RunEffect() override;
  void PauseEffect() override;
  void PauseAllEffects() override;

  const std::vector<Effect>& Effects() const { return m_effects; }
  // The effect last loaded, or null.
  const Effect* Current() const;
  const Effect* Find(std::string_view file) const;
  int PauseAllCount() const { return m_pauseAll; }

 private:
  std::vector<Effect> m_effects;
  std::size_t m_current = 0;
  int m_pauseAll = 0;
};

// A vehicle body of the model, owned by its entity.
class HeadlessVehicle : public VehicleBody {
 public:
  HeadlessVehicle(HeadlessEntity& entity, HeadlessWorld& world, VehicleModel& model, VehicleKind kind);

  PlacedEntity& Entity() override;
  const PlacedEntity& Entity() const override;
  VehicleKind Kind() const override { return m_kind; }
  bool IsPlayerKind() const override;
  bool LoadBodyFile(std::string_view file) override;
  EntityBehaviour* ReinitScript(std::string_view behaviour) override;
  void FollowTrack(std::string_view path) override;
  void SettleOnGround() override;
  void SetSeat(int seat) override { m_looks.seat = seat; }
  void SetAuthority(bool authority) override { m_looks.authority = authority; }
  void SetAutoPilot(bool on) override { m_autoPilot = on; }
  bool IsAutoPilot() const override { return m_autoPilot; }
  void SetChaseOffset(double x, double y, double z, double stiffness) override {
    m_looks.chaseOffset = {x, y, z, stiffness};
  }
  void SetTiltScale(double scale) override { m_looks.tiltScale = scale; }
  void SetTuning(int id, double value) override;
  std::optional<double> Tuning(int id) const override;
  double WheelRadius() const override { return kWheelRadius; }
  void SetEngineLoop(std::string_view file) override { m_looks.engineLoop = std::string(file); }
  void ShowBodyVariant(int variant) override { m_looks.variant = variant; }
  void SetBodyColor(int slot, double r, double g, double b) override;
  void SetDecal(std::string_view image) override { m_looks.decal = std::string(image); }
  void SetReflection(std::string_view texture, double resolution) override;
  void AttachSlot(std::string_view slot) override;
  void DetachSlot(std::string_view slot) override;
  SlotEffectSet& SlotEffects(std::string_view slot) override;
  int PlayCarLoop(std::string_view file) override;
  void FadeCarLoop(int sound) override;
  void SetViewMode(int mode) override { m_viewMode = mode; }
  void StartDriving() override { m_driving = true; }
  void StopDriving() override;
  bool IsDriving() const override { return m_driving; }
  void SetBoost(double strength, int level) override;
  Vector3 ReadPosition() const override;
  double SpeedKmh() const override { return m_speed * SpeedFactors() * 3.6; }
  int LiveRank() const override { return m_forcedRank > 0 ? m_forcedRank : m_rank; }
  bool OnGround() const override { return m_airLeft <= 0; }
  double SlipAngle() const override { return m_slipAngle; }
  double HeadingDeviation() const override { return m_headingDeviation; }
  double TrackGap(const VehicleBody& other) const override;
  double PaceForScore(double scoreMs, int laps) const override;
  Vector3 ScreenPointOf() const override;
  Vector3 MapPosition(double width, double height) const override;
  void EnableTiltSteering(bool on) override { m_screen.tilt = on; }
  void SteeringInput(int direction) override;
  void BrakeInput(bool on) override { m_screen.brake = on; }
  void ResetToTrack() override;
  void SetDriverKind(int kind) override { m_driverKind = kind; }
  void ShowInWorld(bool shown) override { m_shown = shown; }
  bool IsShownInWorld() const override { return m_shown; }
  void SetLaneOffset(double offset) override;
  void SetTravelDirection(bool withRace) override;
  void SetHazardBlink(bool on) override { m_hazard = on; }
  Vector3 TrackPointAhead(double distance, double offset) const override;
  Vector3 TrackHeadingAhead(double distance) const override;

  // --- Headless side ---
  // The screen projection: a body stands kScreenPerLane screen units across
  // per metre of lane and kScreenPerMetre up per metre it is ahead of the
  // body named "Player", times the model's screen scale.
  static constexpr double kScreenPerLane = 20;
  static constexpr double kScreenPerMetre = 0.5;
  const ScreenInputs& Screen() const { return m_screen; }
  static constexpr double kWheelRadius = 0.3;
  DriverInput& Driver() { return m_driver; }
  const BodyLooks& Looks() const { return m_looks; }
  // The value last given for a tuning key ("POWER"), or nothing.
  std::optional<double> TuningByKey(std::string_view key) const;
  const TrackPath* Track() const { return m_track; }
  // Metres driven from the start line, laps included; negative behind it.
  double Progress() const { return m_progress; }
  // Laps begun: 0 before the start line, then 1, 2, ...
  int Lap() const;
  double Lane() const { return m_lane; }
  double SpeedMs() const { return m_speed; }
  // Top speed and acceleration the tuning gives now (before boosts).
  double TopSpeedMs() const { return m_topSpeed; }
  double AccelerationMs2() const { return m_acceleration; }
  double Boost() const { return m_boost; }
  int BoostLevel() const { return m_boostLevel; }
  int ViewMode() const { return m_viewMode; }
  // The effects of a slot, or null when the system never asked for them.
  const HeadlessSlotEffects* EffectsAt(std::string_view slot) const;
  // Car loops playing now: id -> file.
  const std::map<int, std::string, std::less<>>& CarLoops() const { return m_carLoops; }
  bool IsAirborne() const { return m_airLeft > 0; }
  bool IsRegistered() const { return m_registered; }
  // A drift is on: the driver brakes in a curve (a capped stretch).
  bool IsDrifting() const { return m_drifting; }
  // The car hits the scenery at its next step: it loses that many km/h (at
  // most its speed) and its behaviour hears "OnCollision" (-1, the loss).
  // A loss that is not a number or not above 0 is refused with one line.
  void HitScenery(double lossKmh);
  // Puts a track-bound body at the track point nearest a position, in the
  // lap it is driving; the lane follows the position's offset.
  void PlaceNear(const Vector3& position);
  // Puts a track-bound body at a progress (laps included) and lane, at a
  // speed in m/s; tests pin readings with it. Non-finite values are refused.
  void PlaceAt(double progress, double lane, double speedMs);
  Vector3 TrackForward() const;

  // --- Traffic and messages ---
  // Speed factor codes and their product; the speed driven is the model's
  // speed times both.
  static constexpr int kSlowCode = 1005;
  static constexpr int kBoostCode = 1006;
  double SpeedFactor(int code) const;
  double SpeedFactors() const { return m_factors[0] * m_factors[1]; }
  // A message of a code, numbered in posting order: a factor code sets its
  // factor unless the body got a newer one of that code; false when dropped.
  bool TakeMessage(int code, double value, std::uint64_t number);
  // Drives its lane (SetLaneOffset) in its direction like traffic.
  bool DrivesLikeTraffic() const { return m_trafficDriven; }
  double LaneOffset() const { return m_laneOffset; }
  bool WithRace() const { return m_withRace; }
  bool HazardBlink() const { return m_hazard; }
  int DriverKind() const { return m_driverKind; }
  // Puts a track-bound body at a track distance (laps included) and lane.
  void PutOnTrack(double distance, double lane);
  // Sets the speed in m/s (not below 0).
  void SetSpeedMs(double speed);
  // A live rank the model keeps for this body (0: the ranked one again).
  void ForceLiveRank(int rank) { m_forcedRank = rank; }
  // Touches volumes and items: shown, on the track, contacts on (a race car
  // of a test rig without any contact class too).
  bool Touches() const;

 private:
  friend class VehicleModel;
  // Derived limits, recomputed when the tuning changes.
  void Derive();
  void Step(double h);
  void SelfDrive(double h, double top, double accel, double capHere);
  void Drive(double h, double top, double accel);
  void Coast(double h);
  void Advance(double h);
  void TrafficStep(double h);
  // Drift begin and end by the driver's brake in a curve.
  void UpdateDrift();
  void RaiseEvent(std::string_view event, const Value& a, const Value& b);
  // Takes part in contacts and close passes with bodies of the same class.
  bool InContacts() const;
  double Wrapped() const { return m_track->Wrap(m_progress); }

  HeadlessEntity& m_entity;
  HeadlessWorld& m_world;
  VehicleModel& m_model;
  VehicleKind m_kind;
  BodyLooks m_looks;
  ScreenInputs m_screen;
  std::array<double, kTuningCount> m_tuning{};
  std::bitset<kTuningCount> m_tuned;
  double m_topSpeed = 0;
  double m_acceleration = 0;
  DriverInput m_driver;
  bool m_autoPilot = false;
  bool m_driving = false;
  double m_boost = 0;
  int m_boostLevel = 0;
  int m_viewMode = 0;
  bool m_drifting = false;
  int m_driftDirection = 1;
  double m_slipAngle = 0;
  double m_sceneryHit = 0;
  double m_headingDeviation = 0;
  std::map<std::string, std::unique_ptr<HeadlessSlotEffects>, std::less<>> m_effects;
  std::map<int, std::string, std::less<>> m_carLoops;
  const TrackPath* m_track = nullptr;
  double m_progress = 0;
  double m_lane = 0;
  double m_laneTarget = 0;
  double m_wanderLeft = 0;
  double m_speed = 0;
  std::size_t m_segment = 0;
  double m_airLeft = 0;
  double m_airTime = 0;
  bool m_registered = false;
  int m_order = 0;
  int m_rank = 0;
  int m_forcedRank = 0;
  int m_driverKind = 0;
  bool m_shown = true;
  bool m_trafficDriven = false;
  bool m_withRace = true;
  double m_laneOffset = 0;
  bool m_hazard = false;
  std::array<double, 2> m_factors{1, 1};
  std::array<std::uint64_t, 2> m_lastMessage{};
  // The traffic body a self-driving racer last decided about (-1: none).
  int m_dodgeFor = -1;
  // Index among the model's bodies.
  std::size_t m_index = 0;
};

class HeadlessProp;

// Steps every track-bound body at a fixed time step and ranks the race cars.
class VehicleModel {
 public:
  static constexpr double kStep = 1.0 / 60;
  // Frames longer than this many steps drop the rest, so a stalled frame
  // can't make the model run away.
  static constexpr int kMaxStepsPerFrame = 12;

  explicit VehicleModel(std::uint64_t seed);

  void Add(HeadlessVehicle& body);
  void Register(HeadlessVehicle& body);
  // Runs the fixed steps that fall into a frame of this length.
  void Advance(double seconds);
  // Live positions of the race cars by progress; ties keep registration order.
  void Rank();
  void Clear();
  // A uniform draw in [0, 1) from the model's own generator.
  double Draw();
  std::size_t BodyCount() const { return m_bodies.size(); }
  HeadlessVehicle& Body(std::size_t index) { return *m_bodies[index]; }
  std::size_t RaceCount() const { return m_race.size(); }
  // Screen units per layout unit of the race screen (1 by default); a
  // non-finite or non-positive scale is refused.
  void SetScreenScale(double scale);
  double ScreenScale() const { return m_screenScale; }

  // Car length and width for contacts: bodies closer than both touch.
  static constexpr double kCarLength = 4.5;
  static constexpr double kCarWidth = 2;
  // A pass alongside within this lane gap (and no contact) is a near miss.
  static constexpr double kCloseLaneGap = 4;
  // Race cars a trigger volume tells apart; later ones trigger nothing.
  static constexpr std::size_t kMaxVolumeCars = 64;

  // A trigger volume of the level on the track path.
  void AddVolume(HeadlessEntity& entity, const VolumeData& volume);
  // The entity's volumes go (a graph's node that ends before its level).
  void RemoveVolumes(const HeadlessEntity& entity);
  // An item body cars touch.
  void AddItem(HeadlessProp& item);
  // Two bodies collide now: each hears "OnCollision" (the other's id, the
  // difference of their speeds in km/h).
  void Collide(HeadlessVehicle& a, HeadlessVehicle& b);
  // A self-driving racer steers round traffic ahead this often.
  static constexpr double kDodgeChance = 0.85;
  // The ids of the race cars inside a volume entity, in registration order.
  std::vector<int> Inside(int entityId) const;

 private:
  struct Volume {
    HeadlessEntity* entity = nullptr;
    VolumeData span;
    std::bitset<kMaxVolumeCars> inside;
  };
  // After each step: contacts, close passes, then trigger volumes.
  void Contacts();
  void Volumes();
  void Items();
  // Self-driving racers decide about traffic ahead of them.
  void SteerRoundTraffic();

  std::mt19937_64 m_random;
  std::vector<HeadlessVehicle*> m_bodies;
  std::vector<HeadlessVehicle*> m_race;
  std::vector<HeadlessVehicle*> m_ranking;
  std::vector<Volume> m_volumes;
  std::vector<HeadlessProp*> m_items;
  // Per pair of bodies: touching in the last step (head-on contacts only).
  std::vector<signed char> m_touching;
  // Per pair of bodies (index a * count + b): the side a was on last step,
  // 0 when unknown.
  std::vector<signed char> m_sides;
  double m_accumulator = 0;
  double m_screenScale = 1;
};

// An item body: a prop or a pick-up, placed on the track. A car that
// touches volumes and comes within the collider's radius (plus half a car)
// along the track and across it touches the item.
class HeadlessProp : public PickupBody {
 public:
  HeadlessProp(HeadlessEntity& entity, HeadlessWorld& world, bool pickup);

  PlacedEntity& Entity() override;
  bool LoadBodyFile(std::string_view file) override;
  void Place(const Vector3& position, const Vector3& forward, double scale) override;
  void SetForward(const Vector3& forward) override { m_forward = forward; }
  void EnableSteering(bool on) override { m_steering = on; }
  void UseNamedCollider(std::string_view name) override;
  void AddSphereCollider(double radius, double height, double mass) override;
  void EnableContacts(bool on) override;
  void ReceiveContactsFor(PlacedEntity& entity) override { m_receiver = entity.EntityId(); }
  void StopContacts() override;
  void EnableFrameUpdates(bool on) override { m_frameUpdates = on; }

  // --- Headless side ---
  // The collider radius of a named collider.
  static constexpr double kNamedColliderRadius = 1;
  bool IsPickup() const { return m_pickup; }
  const std::string& BodyFile() const { return m_file; }
  const Vector3& Position() const { return m_position; }
  const Vector3& Forward() const { return m_forward; }
  double Scale() const { return m_scale; }
  bool Steering() const { return m_steering; }
  const std::string& Collider() const { return m_collider; }
  double Radius() const { return m_radius; }
  bool ContactsOn() const { return m_contacts; }
  int Receiver() const { return m_receiver; }
  bool FrameUpdates() const { return m_frameUpdates; }
  // Where the item lies on the track (set by Place): distance and lane.
  bool OnTrack() const { return m_track != nullptr; }
  double TrackDistance() const { return m_distance; }
  double TrackLane() const { return m_lane; }

 private:
  friend class VehicleModel;
  HeadlessEntity& m_entity;
  HeadlessWorld& m_world;
  bool m_pickup;
  std::string m_file;
  Vector3 m_position;
  Vector3 m_forward{0, 0, 1};
  double m_scale = 1;
  bool m_steering = true;
  std::string m_collider;
  double m_radius = 0;
  bool m_contacts = false;
  int m_receiver = 0;
  bool m_frameUpdates = true;
  const TrackPath* m_track = nullptr;
  double m_distance = 0;
  double m_lane = 0;
  // Bodies (by index in the model) touching it now.
  std::bitset<VehicleModel::kMaxVolumeCars> m_touching;
};

}  // namespace racecore::headless
