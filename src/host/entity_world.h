#pragma once
// The race world as the system sees it: placed entities with ports and
// listeners, entity behaviours bound by type name, unit groups, contact
// classes, event graphs, vehicle bodies and the race camera.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/behaviour.h"
#include "host/value.h"
#include "host/vector3.h"

namespace racecore {

class EntityWorld;
class PlacedEntity;
class PropBody;
class PickupBody;
class SlotEffectSet;
class VehicleBody;

// Handles the world gives out by name once, so per-frame code works by index.
using UnitGroup = int;
using ContactClass = int;
inline constexpr int kNoHandle = -1;

// A port of an entity: its name and value type ("int", "any").
struct PortDecl {
  std::string name;
  std::string type;
};

// Base of every entity behaviour: the logic the host binds by type name to a
// placed entity or a vehicle body. Inputs arrive by port name, entity events
// (raised by the world or the vehicle model) by event name; both are declared
// in tables in the derived constructor. Entry points answer 1 when handled.
class EntityBehaviour {
 public:
  using InputHandler = std::function<void(const Value&)>;
  using EventHandler = std::function<int(const Value&, const Value&)>;
  struct InputEntry {
    PortDecl port;
    InputHandler handler;
  };
  struct EventEntry {
    std::string name;
    EventHandler handler;
  };

  EntityBehaviour() = default;
  EntityBehaviour(const EntityBehaviour&) = delete;
  EntityBehaviour& operator=(const EntityBehaviour&) = delete;
  virtual ~EntityBehaviour() = default;

  // Called by the host once, when it binds the behaviour, before Init.
  void Bind(PlacedEntity& entity, EntityWorld& world) {
    m_entity = &entity;
    m_world = &world;
  }
  PlacedEntity* Entity() const { return m_entity; }
  EntityWorld* World() const { return m_world; }

  // Once after binding, with the bound entity.
  virtual int Init(PlacedEntity& /*entity*/) { return 0; }
  // Every frame while the world runs.
  virtual int Update(double /*seconds*/) { return 0; }
  // An event graph may make this behaviour as one of its own nodes: only
  // behaviours that hold no reference the race keeps past them say so.
  virtual bool IsGraphNode() const { return false; }

  // The ports: inputs with their handlers, outputs by name and type.
  const std::vector<InputEntry>& Inputs() const { return m_inputs; }
  const std::vector<PortDecl>& Outputs() const { return m_outputs; }
  bool HasOutput(std::string_view port) const;
  // Runs the handler of an input port; 0 when the behaviour has no such input.
  int Input(std::string_view port, const Value& value);
  // Runs the handler of an entity event; 0 when the behaviour doesn't take it.
  int EntityEvent(std::string_view name, const Value& a, const Value& b);
  bool TakesEvent(std::string_view name) const;

 protected:
  template <class Self>
  void DeclareInput(std::string port, std::string type, void (Self::*handler)(const Value&)) {
    Self* self = static_cast<Self*>(this);
    m_inputs.push_back({{std::move(port), std::move(type)}, [self, handler](const Value& v) { (self->*handler)(v); }});
  }
  void DeclareOutput(std::string port, std::string type) { m_outputs.push_back({std::move(port), std::move(type)}); }
  template <class Self>
  void DeclareEvent(std::string name, int (Self::*handler)(const Value&, const Value&)) {
    Self* self = static_cast<Self*>(this);
    m_events.push_back(
        {std::move(name), [self, handler](const Value& a, const Value& b) { return (self->*handler)(a, b); }});
  }

 private:
  PlacedEntity* m_entity = nullptr;
  EntityWorld* m_world = nullptr;
  std::vector<InputEntry> m_inputs;
  std::vector<PortDecl> m_outputs;
  std::vector<EventEntry> m_events;
};

using EntityBehaviourRegistry = Registry<EntityBehaviour>;

// An entity of the world: placed by the level file or made by the system.
class PlacedEntity {
 public:
  virtual ~PlacedEntity() = default;
  // Unique within the loaded world, never reused while it is loaded.
  virtual int EntityId() const = 0;
  // The behaviour type it was placed with ("level", "startpoint"), or "".
  virtual const std::string& TypeName() const = 0;

  // Placement.
  virtual Vector3 Position() const = 0;
  virtual Vector3 Forward() const = 0;
  virtual void SetPosition(const Vector3& position) = 0;
  virtual void SetForward(const Vector3& forward) = 0;

  // The placed properties; absent is kept apart from "".
  virtual std::optional<Value> Properties(std::string_view key) const = 0;
  // Every placed property, by key.
  virtual const std::map<std::string, Value, std::less<>>& AllProperties() const = 0;

  // Fires an output port: each link from it delivers the value to its
  // target's input, at once and in order for delay 0, later otherwise.
  virtual void FireOutput(std::string_view port, const Value& value) = 0;
  // Adds an entity that hears this one's notifications.
  virtual void AddListener(PlacedEntity& listener) = 0;
  // Raises an entity event on every listener's behaviour.
  virtual void NotifyListeners(std::string_view event, const Value& a, const Value& b) = 0;

  // The bound behaviour, or null.
  virtual EntityBehaviour* Script() = 0;
  // The vehicle body of this entity, or null when it is no vehicle.
  virtual VehicleBody* AsVehicle() = 0;
};

// The effects at one slot of a vehicle body: an effect file is loaded, given
// a loop count (0 plays once) and run; pausing stops it where it is.
class SlotEffectSet {
 public:
  virtual ~SlotEffectSet() = default;
  virtual void LoadSlotEffect(std::string_view file) = 0;
  virtual void SetEffectLoops(int loops) = 0;
  virtual void RunEffect() = 0;
  // Pauses the effect last loaded, or every effect of the slot.
  virtual void PauseEffect() = 0;
  virtual void PauseAllEffects() = 0;
};

// The kinds of vehicle body the car factory and the traffic make.
enum class VehicleKind { PlayerVehicle, RivalVehicle, NetVehicle, TrafficVehicle };

// A car of the vehicle model: follows the track path, driven by its tuning,
// by a driver (the player's input or the auto-pilot) and by boosts.
class VehicleBody {
 public:
  virtual ~VehicleBody() = default;
  virtual PlacedEntity& Entity() = 0;
  virtual const PlacedEntity& Entity() const = 0;
  virtual VehicleKind Kind() const = 0;
  // The body is of the player kind: the player's car or a LAN room member's.
  virtual bool IsPlayerKind() const = 0;

  // Loads the car model file; false when there is no such model.
  virtual bool LoadBodyFile(std::string_view file) = 0;
  // Binds a fresh behaviour of that type name and runs its Init with this
  // body; the behaviour is then ScriptOf the body's entity.
  virtual EntityBehaviour* ReinitScript(std::string_view behaviour) = 0;

  // Binds the body to a track path of the level and puts it at the path
  // point nearest its placement.
  virtual void FollowTrack(std::string_view path) = 0;
  virtual void SettleOnGround() = 0;
  // LAN: the room seat the body mirrors, and whether this device simulates it.
  virtual void SetSeat(int seat) = 0;
  virtual void SetAuthority(bool authority) = 0;
  virtual void SetAutoPilot(bool on) = 0;
  virtual bool IsAutoPilot() const = 0;
  // Chase camera offset (x, y, z) and its stiffness.
  virtual void SetChaseOffset(double x, double y, double z, double stiffness) = 0;
  virtual void SetTiltScale(double scale) = 0;

  // One of the 35 tuning parameters by id; every value given is kept.
  virtual void SetTuning(int id, double value) = 0;
  // The value last given for an id, or nothing.
  virtual std::optional<double> Tuning(int id) const = 0;
  virtual double WheelRadius() const = 0;

  // Looks and sound.
  virtual void SetEngineLoop(std::string_view file) = 0;
  virtual void ShowBodyVariant(int variant) = 0;
  virtual void SetBodyColor(int slot, double r, double g, double b) = 0;
  virtual void SetDecal(std::string_view image) = 0;
  virtual void SetReflection(std::string_view texture, double resolution) = 0;
  virtual void AttachSlot(std::string_view slot) = 0;
  virtual void DetachSlot(std::string_view slot) = 0;
  // The effects played at a slot of the body ("nos_open_1").
  virtual SlotEffectSet& SlotEffects(std::string_view slot) = 0;
  // A looping sound on the car; the answer names it for FadeCarLoop (-1
  // when it could not be played).
  virtual int PlayCarLoop(std::string_view file) = 0;
  virtual void FadeCarLoop(int sound) = 0;
  // The camera view of the player's car: 0 chase, 1 cockpit.
  virtual void SetViewMode(int mode) = 0;

  // Driving.
  virtual void StartDriving() = 0;
  virtual void StopDriving() = 0;
  virtual bool IsDriving() const = 0;
  // A boost strength on top of the tuned power at a NOS level (1 half, 2
  // full); a strength of 0 ends it.
  virtual void SetBoost(double strength, int level) = 0;

  // Readings.
  virtual Vector3 ReadPosition() const = 0;
  virtual double SpeedKmh() const = 0;
  // Live position in the race, 1 = leading, lap-aware; every registered car
  // has a distinct one, finished or eliminated cars included.
  virtual int LiveRank() const = 0;
  // The wheels touch the ground (false in the air over a jump).
  virtual bool OnGround() const = 0;
  // While drifting: the angle between the car's heading and its motion, and
  // how far the heading strays from the track's, in radians.
  virtual double SlipAngle() const = 0;
  virtual double HeadingDeviation() const = 0;
  // Track distance to another body in metres, not signed.
  virtual double TrackGap(const VehicleBody& other) const = 0;

  // --- Traffic ---
  // Who drives the body: 0 a player (the body's kind decides), 1 the
  // computer, so that not even a LAN body counts as player kind.
  virtual void SetDriverKind(int kind) = 0;
  // A hidden body stands still and takes part in no contact and no volume.
  virtual void ShowInWorld(bool shown) = 0;
  virtual bool IsShownInWorld() const = 0;
  // The lane the body keeps, in metres from the middle of the track path,
  // positive to the right of the race's direction.
  virtual void SetLaneOffset(double offset) = 0;
  // Drives with the race (true) or towards it (false) along its lane.
  virtual void SetTravelDirection(bool withRace) = 0;
  // The hazard lights blink (a crashed traffic car).
  virtual void SetHazardBlink(bool on) = 0;
  // The point `distance` metres along the track path from the body,
  // `offset` metres to the right of the race's direction, wrapping at the
  // lap; and the track's unit heading there.
  virtual Vector3 TrackPointAhead(double distance, double offset) const = 0;
  virtual Vector3 TrackHeadingAhead(double distance) const = 0;
  // The speed in m/s that drives `laps` laps of this track in `scoreMs`
  // milliseconds.
  virtual double PaceForScore(double scoreMs, int laps) const = 0;

  // --- The race screen's view of the player's car ---
  // Where the body stands on the screen, in screen units relative to the
  // screen's centre with y up (z 0).
  virtual Vector3 ScreenPointOf() const = 0;
  // Where the body stands on the city's map drawn `width` x `height` layout
  // units large, relative to the map's centre with y up (z 0).
  virtual Vector3 MapPosition(double width, double height) const = 0;
  // The race screen's controls: tilt steering on or off; touch steering
  // -1 straight, 0 left, 1 right; the brake held or released; back onto
  // the track after a crash.
  virtual void EnableTiltSteering(bool on) = 0;
  virtual void SteeringInput(int direction) = 0;
  virtual void BrakeInput(bool on) = 0;
  virtual void ResetToTrack() = 0;
};

// A body of a placed item that cars touch but never drive: a prop (speed
// pad, road block, coin) or a pick-up (a NOS bottle). The world reports the
// cars touching it to the entity named by ReceiveContactsFor: "Enter" and
// "Leave" (car id) for a prop, "OnItemCollision" (car id) for a pick-up.
class PropBody {
 public:
  virtual ~PropBody() = default;
  virtual PlacedEntity& Entity() = 0;
  // Loads the item's model; false when there is no such model.
  virtual bool LoadBodyFile(std::string_view file) = 0;
  // Placement: position, forward direction and scale.
  virtual void Place(const Vector3& position, const Vector3& forward, double scale) = 0;
  virtual void SetForward(const Vector3& forward) = 0;
  virtual void EnableSteering(bool on) = 0;
  // The collider: the model's named one, or a sphere of a radius at a
  // height above the placement, with a mass.
  virtual void UseNamedCollider(std::string_view name) = 0;
  virtual void AddSphereCollider(double radius, double height, double mass) = 0;
  virtual void EnableContacts(bool on) = 0;
  // The entity whose behaviour hears the contacts.
  virtual void ReceiveContactsFor(PlacedEntity& entity) = 0;
  // No more contacts until they are enabled again; a car touching it leaves.
  virtual void StopContacts() = 0;
  // The body's own frame updates (animation); contacts and the behaviour
  // of its entity go on either way.
  virtual void EnableFrameUpdates(bool on) = 0;
};

// A pick-up: a prop whose touches are reported as "OnItemCollision".
class PickupBody : public PropBody {};

// The race camera. Each view replaces the one before; with interpolate the
// camera blends into it at the blend rate instead of cutting.
class RaceCamera {
 public:
  virtual ~RaceCamera() = default;
  virtual void SetLookHeight(double height) = 0;
  // A camera placed in the level, by name ("camera").
  virtual void UseNamedCamera(std::string_view name, bool interpolate) = 0;
  // Flies the named camera along a position track while it looks along a
  // target track of the level, at a speed.
  virtual void FlyAlongTracks(std::string_view positionTrack, std::string_view targetTrack, double speed) = 0;
  // Follows a car at an offset in the car's frame.
  virtual void FollowAtOffset(double x, double y, double z, const VehicleBody& car, bool interpolate) = 0;
  // Watches a car from a camera placed in the level.
  virtual void WatchFromPoint(std::string_view name, const VehicleBody& car, bool interpolate) = 0;
  // Sits in a car at an offset.
  virtual void CockpitView(const VehicleBody& car, double x, double y, double z, bool interpolate) = 0;
  // The chase view of the race, at an offset with a height bias.
  virtual void ChaseView(const VehicleBody& car, double x, double y, double z, double heightBias, bool interpolate) = 0;
  virtual void SetBlendRate(double ratio, double acceleration) = 0;
};

// The entity world of the loaded level.
class EntityWorld {
 public:
  virtual ~EntityWorld() = default;

  // Starts an event graph file ("eventgraph/level.xml"); false (with one
  // diagnostic line) when it is missing, unreadable or already running.
  virtual bool RunEventGraph(std::string_view file) = 0;

  virtual PlacedEntity* FindEntity(int id) = 0;
  // The entity registered under a name ("Player", "ent_level"), or null.
  virtual PlacedEntity* FindNamedEntity(std::string_view name) = 0;
  // Registers an entity under a name, replacing an earlier holder.
  virtual void NameEntity(PlacedEntity& entity, std::string_view name) = 0;
  // The behaviour bound to an entity, or null.
  virtual EntityBehaviour* ScriptOf(PlacedEntity& entity) = 0;

  // A new vehicle body of a kind, placed at the origin, not yet driving.
  virtual VehicleBody* CreateVehicle(VehicleKind kind) = 0;
  // Takes part in the race: ranked, stepped and counted by LiveRank.
  virtual void RegisterRaceVehicle(VehicleBody& body) = 0;

  // Unit groups, in insertion order.
  virtual UnitGroup UnitGroupNamed(std::string_view name) = 0;
  virtual void AddToGroup(UnitGroup group, PlacedEntity& entity) = 0;
  virtual void RemoveFromGroup(UnitGroup group, PlacedEntity& entity) = 0;
  virtual int GroupSize(UnitGroup group) const = 0;
  // Id of the member at an index from 0, or kNoHandle.
  virtual int GroupMemberId(UnitGroup group, int index) const = 0;

  // Contact classes.
  virtual ContactClass ContactClassNamed(std::string_view name) = 0;
  virtual void AssignContactClass(PlacedEntity& entity, ContactClass contactClass) = 0;
  virtual void EnableContacts(PlacedEntity& entity) = 0;
  virtual void StopContacts(PlacedEntity& entity) = 0;

  virtual RaceCamera& Camera() = 0;

  // --- Items and messages ---
  // A new item body, placed at the origin, touching nothing yet.
  virtual PropBody* CreatePropBody() = 0;
  virtual PickupBody* CreatePickupBody() = 0;
  // A message of a code with a text value to the entity `target`, after
  // `delay` seconds (0: at once). A vehicle body takes 1005 and 1006 as the
  // speed factors of their code ("1.3"); a delayed message is dropped when
  // the target got a newer one of its code after it was posted.
  virtual void PostTimedMessage(int code, std::string_view text, int target, int sender, double delay) = 0;
  // A one-off effect at a point of the world.
  virtual void PlayWorldEffect(std::string_view file, const Vector3& at) = 0;
  // The sky texture of the level.
  virtual void LoadSky(std::string_view texture) = 0;
};

}  // namespace racecore
