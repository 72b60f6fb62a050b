#pragma once
// The headless entity world: the level scene loaded from a level file over a
// few frames, its placed entities with ports, links and listeners, the
// vehicle bodies of the vehicle model, unit groups, contact classes, event
// graphs and the race camera. A frame of the world runs the graph timers,
// the vehicle step and the entity updates, in that order, all frozen while
// the world is paused.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headless/event_graph.h"
#include "headless/journal.h"
#include "headless/level_file.h"
#include "headless/track_path.h"
#include "headless/vehicle_model.h"
#include "host/entity_world.h"

namespace racecore::headless {

class HeadlessWorld;

// An entity of the headless world: placed by the level file or made for a
// vehicle body.
class HeadlessEntity : public PlacedEntity {
 public:
  HeadlessEntity(HeadlessWorld& world, int id, std::string type);

  int EntityId() const override { return m_id; }
  const std::string& TypeName() const override { return m_type; }
  // A vehicle on a track reads its place from the vehicle model.
  Vector3 Position() const override;
  Vector3 Forward() const override;
  void SetPosition(const Vector3& position) override;
  void SetForward(const Vector3& forward) override;
  std::optional<Value> Properties(std::string_view key) const override;
  const std::map<std::string, Value, std::less<>>& AllProperties() const override { return m_properties; }
  void FireOutput(std::string_view port, const Value& value) override;
  void AddListener(PlacedEntity& listener) override;
  void NotifyListeners(std::string_view event, const Value& a, const Value& b) override;
  EntityBehaviour* Script() override { return m_script.get(); }
  VehicleBody* AsVehicle() override { return m_vehicle.get(); }

  // --- Headless side ---
  const std::string& PlacedName() const { return m_placedName; }
  // The placement as last set, whatever the vehicle model made of it.
  const Vector3& PlacedPosition() const { return m_position; }
  const Vector3& PlacedForward() const { return m_forward; }
  HeadlessVehicle* Vehicle() { return m_vehicle.get(); }
  // The item body of this entity, or null.
  HeadlessProp* Prop() { return m_prop.get(); }
  const std::vector<LinkData>& Links() const { return m_links; }
  const std::vector<int>& Listeners() const { return m_listeners; }
  ContactClass AssignedContactClass() const { return m_contactClass; }
  bool ContactsOn() const { return m_contactsOn; }

 private:
  friend class HeadlessWorld;
  HeadlessWorld& m_world;
  int m_id;
  std::string m_type;
  std::string m_placedName;
  Vector3 m_position;
  Vector3 m_forward{0, 0, 1};
  std::map<std::string, Value, std::less<>> m_properties;
  std::vector<LinkData> m_links;
  std::vector<int> m_listeners;
  std::unique_ptr<EntityBehaviour> m_script;
  std::unique_ptr<HeadlessVehicle> m_vehicle;
  std::unique_ptr<HeadlessProp> m_prop;
  ContactClass m_contactClass = kNoHandle;
  bool m_contactsOn = false;
};

// The race camera: keeps what the system set, for tests to read.
class HeadlessCamera : public RaceCamera {
 public:
  enum class View { None, Named, Flight, FollowOffset, WatchFromPoint, Cockpit, Chase };
  // The view last set; fields a view doesn't use keep their defaults.
  struct ViewState {
    View view = View::None;
    // The placed camera's name (Named, Flight, WatchFromPoint).
    std::string name;
    std::string positionTrack;
    std::string targetTrack;
    double speed = 0;
    // The car's body id, or -1.
    int car = -1;
    Vector3 offset;
    double heightBias = 0;
    bool interpolate = false;
  };

  void SetLookHeight(double height) override { m_lookHeight = height; }
  void UseNamedCamera(std::string_view name, bool interpolate) override;
  void FlyAlongTracks(std::string_view positionTrack, std::string_view targetTrack, double speed) override;
  void FollowAtOffset(double x, double y, double z, const VehicleBody& car, bool interpolate) override;
  void WatchFromPoint(std::string_view name, const VehicleBody& car, bool interpolate) override;
  void CockpitView(const VehicleBody& car, double x, double y, double z, bool interpolate) override;
  void ChaseView(const VehicleBody& car, double x, double y, double z, double heightBias, bool interpolate) override;
  void SetBlendRate(double ratio, double acceleration) override;

  double LookHeight() const { return m_lookHeight; }
  const ViewState& Current() const { return m_view; }
  double BlendRatio() const { return m_blendRatio; }
  double BlendAcceleration() const { return m_blendAcceleration; }
  // Views set since the level loaded.
  int ViewChanges() const { return m_changes; }

 private:
  void SetView(ViewState view);

  double m_lookHeight = 0;
  ViewState m_view;
  double m_blendRatio = 0;
  double m_blendAcceleration = 0;
  int m_changes = 0;
};

// The folder of the project's assets (scene/, eventgraph/).
std::string DefaultAssetDir();

// The entity world of the headless host; one per session.
class HeadlessWorld : public EntityWorld {
 public:
  // Frames a level load spans: the level reports loaded on the last.
  static constexpr int kLoadFrames = 3;
  // Input deliveries nested deeper than this are dropped (a link cycle).
  static constexpr int kMaxDeliveryDepth = 32;
  // One outside call (a frame, an input or output fired from outside)
  // delivers at most this many inputs; the rest are dropped (links that
  // branch in a cycle would otherwise never end).
  static constexpr int kMaxChainDeliveries = 4096;
  // Delayed inputs waiting at most; later ones are dropped.
  static constexpr std::size_t kMaxPendingInputs = 4096;

  HeadlessWorld(Journal& journal, std::uint64_t seed, std::string assetDir = DefaultAssetDir());
  ~HeadlessWorld() override;

  // --- EntityWorld ---
  bool RunEventGraph(std::string_view file) override;
  PlacedEntity* FindEntity(int id) override { return Entity(id); }
  PlacedEntity* FindNamedEntity(std::string_view name) override { return Named(name); }
  void NameEntity(PlacedEntity& entity, std::string_view name) override;
  EntityBehaviour* ScriptOf(PlacedEntity& entity) override { return entity.Script(); }
  VehicleBody* CreateVehicle(VehicleKind kind) override;
  void RegisterRaceVehicle(VehicleBody& body) override;
  UnitGroup UnitGroupNamed(std::string_view name) override;
  void AddToGroup(UnitGroup group, PlacedEntity& entity) override;
  void RemoveFromGroup(UnitGroup group, PlacedEntity& entity) override;
  int GroupSize(UnitGroup group) const override;
  int GroupMemberId(UnitGroup group, int index) const override;
  ContactClass ContactClassNamed(std::string_view name) override;
  void AssignContactClass(PlacedEntity& entity, ContactClass contactClass) override;
  void EnableContacts(PlacedEntity& entity) override;
  void StopContacts(PlacedEntity& entity) override;
  RaceCamera& Camera() override { return m_camera; }
  PropBody* CreatePropBody() override { return MakeItem(false); }
  PickupBody* CreatePickupBody() override { return MakeItem(true); }
  void PostTimedMessage(int code, std::string_view text, int target, int sender, double delay) override;
  void PlayWorldEffect(std::string_view file, const Vector3& at) override;
  void LoadSky(std::string_view texture) override;

  // Timed messages waiting at most; later ones are dropped with one line.
  static constexpr std::size_t kMaxTimedMessages = 256;
  // The sky texture last loaded ("" before any).
  const std::string& Sky() const { return m_sky; }
  std::size_t WaitingMessages() const { return m_messages.size(); }

  // --- The level scene, for the bridge ---
  // The behaviours bound to entities by type name.
  void SetBehaviours(const EntityBehaviourRegistry& registry) { m_registry = &registry; }
  // Starts loading a level file (a path under the asset folder); a file that
  // can't be read or is malformed is refused with one line and the loaded
  // level stays.
  void LoadLevel(std::string_view file);
  // The same with the file's text at hand.
  bool LoadLevelText(std::string_view origin, std::string_view text);
  bool IsLoading() const { return m_pending != nullptr; }
  // A level is loaded and bound.
  bool IsLoaded() const { return m_loaded; }
  const std::string& LevelFile() const { return m_levelFile; }
  void Unload();
  void Pause() { m_paused = true; }
  void Resume() { m_paused = false; }
  bool IsPaused() const { return m_paused; }

  // Starts a graph from its text (the graph file's name given for refusals
  // and for telling whether it runs).
  bool RunEventGraphText(std::string_view file, std::string_view text);
  bool IsGraphRunning(std::string_view file) const;
  std::size_t RunningGraphs() const;

  // --- Graph triggers from outside the world ---
  enum class PageEventKind { Opened, Closed, Message };
  // A page opened or closed, or a control's message (`page` its page), for
  // the hooks of the graphs running now: queued, and heard at the start of
  // the next world frame, paused or not, in the order they came.
  void HearPageEvent(PageEventKind kind, std::string_view page, std::string_view control, std::string_view message);
  // The game-state conditions hooks name: the condition's state now, or
  // nothing for a name the table doesn't know (a graph naming one is refused).
  using ConditionSource = std::function<std::optional<bool>(std::string_view)>;
  void SetConditions(ConditionSource source) { m_conditions = std::move(source); }
  // Ends every graph, menu graphs too, and drops their nodes.
  void StopGraphs();
  // Page events waiting at most; later ones are dropped with one line.
  static constexpr std::size_t kMaxPageEvents = 256;
  // Nodes of menu graphs take ids from here on, apart from the level's.
  static constexpr int kFirstMenuNodeId = 1000000;

  // One frame: the load's progress, then (unless paused) graph timers and
  // delayed links, the vehicle step and every bound entity's Update.
  void Frame(double seconds);
  // Seconds the world has run, paused frames left out.
  double Time() const { return m_time; }

  // --- Driver API ---
  HeadlessEntity* Entity(int id);
  HeadlessEntity* Named(std::string_view name);
  // Every live entity of the level in id order (menu graphs' nodes not among them).
  std::vector<HeadlessEntity*> Entities();
  // Delivers an input as a link would, at once; the behaviour's answer, or 0.
  int FireInput(PlacedEntity& entity, std::string_view input, const Value& value);
  const TrackPath* Path(std::string_view name) const;
  VehicleModel& Vehicles() { return m_model; }
  HeadlessCamera& CameraStandIn() { return m_camera; }
  // Members' ids of a group by its name (empty when there is no such group).
  std::vector<int> GroupMembers(std::string_view group) const;
  const std::string& ContactClassName(ContactClass contactClass) const;

  // --- For entities and bodies ---
  void Log(std::string line);
  // A journal entry of a host call that is no diagnostic (sounds of a car).
  void Record(std::string kind, std::string name, Value param = {});
  // A fresh id for a sound of a car, never reused in the session.
  int NextSoundId() { return ++m_lastSoundId; }
  // Makes a fresh behaviour of a type name for an entity, binds it and runs
  // its Init; null (with one line) when no behaviour has the name.
  EntityBehaviour* BindScript(HeadlessEntity& entity, std::string_view behaviour);
  void OutputFired(HeadlessEntity& source, std::string_view port, const Value& value);
  void Notify(HeadlessEntity& source, std::string_view event, const Value& a, const Value& b);

 private:
  struct RunningGraph {
    std::string file;
    GraphData data;
    double elapsed = 0;
    std::size_t nextStep = 0;
    // The ids of its nodes, in file order.
    std::vector<int> nodes;
    // Per hook: timers fired, conditions true when last looked at.
    std::vector<char> hookState;
    // Page events from this serial on are its own.
    std::uint64_t firstEvent = 0;
    bool started = false;
    // An end fired: it hears nothing more and goes at the next safe point.
    bool ended = false;
  };
  struct PageEvent {
    PageEventKind kind = PageEventKind::Opened;
    std::string page;
    std::string control;
    std::string message;
    std::uint64_t serial = 0;
  };
  struct PendingInput {
    double due = 0;
    int target = 0;
    std::string input;
    Value value;
  };
  // Counts the calls into behaviours under way, so that an unload inside
  // one keeps the dropped entities alive until it returns. The outermost
  // one is an outside call: a frame, an input fired, an output fired by
  // the system; it begins a new budget of deliveries.
  struct BusyScope {
    explicit BusyScope(HeadlessWorld& world) : m_world(world) {
      if (m_world.m_busy++ == 0) m_world.StartChain();
    }
    ~BusyScope() { --m_world.m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    HeadlessWorld& m_world;
  };

  struct TimedMessage {
    double due = 0;
    int code = 0;
    double value = 0;
    int target = 0;
    std::uint64_t number = 0;
  };
  HeadlessEntity& AddEntity(int id, std::string type);
  HeadlessProp* MakeItem(bool pickup);
  // A message reaches its target's vehicle body.
  void DeliverMessage(const TimedMessage& message);
  void RunMessages();
  void FinishLoading();
  // An input to an entity: at once for delay 0, else by the world's timers.
  void Deliver(int target, std::string_view input, const Value& value, double delay);
  // An outside call begins: its budget of deliveries is full again.
  void StartChain();
  bool Matches(const EntitySelector& selector, const HeadlessEntity& entity) const;
  // Calls fn with the id of each entity a selector means now; how many.
  template <class Fn>
  int ForEachSelected(const EntitySelector& selector, Fn&& fn);
  void RunTimers(double seconds);
  // Makes, binds and initialises a graph's nodes; false (with one line and
  // nothing made) when one can't be.
  bool MakeNodes(RunningGraph& graph);
  // Triggers that don't wait for the world's clock: the start, page events,
  // conditions; then menu graphs' timers and their nodes' updates.
  void RunGraphTriggers(double seconds);
  // A graph's steps and timer hooks that fell due.
  void AdvanceGraph(RunningGraph& graph, double seconds);
  // Fires a hook (its input on its targets, or the graph's end).
  void FireHook(RunningGraph& graph, const GraphHook& hook, const Value& value);
  // Graphs that ended go, with their nodes.
  void SweepEndedGraphs();
  void DropNodes(const RunningGraph& graph);
  void UpdateEntities(double seconds);
  std::vector<int>* GroupOf(UnitGroup group);
  const std::vector<int>* GroupOf(UnitGroup group) const;

  Journal& m_journal;
  std::string m_assetDir;
  const EntityBehaviourRegistry* m_registry = nullptr;
  // Index = id - 1; null where no entity has that id.
  std::vector<std::unique_ptr<HeadlessEntity>> m_entities;
  std::map<std::string, int, std::less<>> m_names;
  // Group and contact class handles stay valid for the whole session;
  // unloading empties the groups.
  std::vector<std::string> m_groupNames;
  std::vector<std::vector<int>> m_groups;
  std::vector<std::string> m_contactClasses;
  std::vector<std::unique_ptr<TrackPath>> m_paths;
  VehicleModel m_model;
  HeadlessCamera m_camera;
  std::vector<std::unique_ptr<RunningGraph>> m_graphs;
  // Nodes of menu graphs: they outlive level scenes.
  std::map<int, std::unique_ptr<HeadlessEntity>> m_menuNodes;
  std::map<std::string, int, std::less<>> m_menuNames;
  int m_lastMenuNode = kFirstMenuNodeId - 1;
  std::vector<PageEvent> m_pageEvents;
  std::vector<PageEvent> m_pageEventsNow;
  std::uint64_t m_nextPageEvent = 0;
  bool m_pageEventsFullNoted = false;
  ConditionSource m_conditions;
  // By due time, then firing order.
  std::vector<PendingInput> m_pendingInputs;
  std::vector<PendingInput> m_dueInputs;
  bool m_pendingFullNoted = false;
  std::unique_ptr<LevelData> m_pending;
  std::string m_pendingFile;
  int m_loadFramesLeft = 0;
  std::string m_levelFile;
  bool m_loaded = false;
  bool m_paused = false;
  double m_time = 0;
  // Bumped by every unload: loops over a frame stop when it changes.
  std::uint64_t m_generation = 0;
  int m_busy = 0;
  int m_lastSoundId = 0;
  int m_depth = 0;
  int m_chainDeliveries = 0;
  bool m_chainNoted = false;
  // What an unload or a rebinding dropped while a behaviour ran.
  std::vector<std::unique_ptr<HeadlessEntity>> m_dropped;
  std::vector<std::unique_ptr<TrackPath>> m_droppedPaths;
  std::vector<std::unique_ptr<EntityBehaviour>> m_droppedScripts;
  std::vector<int> m_snapshot;
  std::vector<TimedMessage> m_messages;
  std::uint64_t m_messageNumber = 0;
  bool m_messagesFullNoted = false;
  std::string m_sky;
};

}  // namespace racecore::headless
