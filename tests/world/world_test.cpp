// The headless entity world: loading over frames, binding, names, links,
// listeners, groups, contact classes, pause and unload.

#include "headless/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Probe;
using testing::TrackLevel;
using testing::WorldRig;

// A level entity, two start points and a lap line whose type no behaviour has.
const std::string kGrid = TrackLevel(R"(
  <entity id="3" type="startpoint"><position x="0" y="0" z="-8"/></entity>
  <entity id="1" type="level" name="ent_level">
    <link output="Spawn" target="3" input="Create" delay="0"/>
    <link output="Spawn" target="2" input="Create"/>
    <link output="Later" target="2" input="Create" delay="0.5"/>
    <link output="Later" target="3" input="Create" delay="0.25"/>
    <listener target="2"/>
  </entity>
  <entity id="2" type="startpoint" name="startpoint_player"><position x="3" y="0" z="-8"/>
    <property key="bEnable" bool="true"/><property key="label" text=""/><property key="count" number="2"/>
  </entity>
  <entity id="7" type="round"/>
)");

// Registers behaviours for two of the three types in the level text, which leaves "round" unknown
// on purpose. A reaction pairs an input with the output it fires, so sending "Go" to entity 1
// fires "Spawn" through its immediate links, and "GoLater" fires "Later" through its delayed ones.
struct GridRig : WorldRig {
  GridRig() {
    Kind("level", {.inputs = {"Init", "Go", "GoLater"}, .reactions = {{"Go", "Spawn"}, {"GoLater", "Later"}}});
    Kind("startpoint", {.inputs = {"Create"}, .events = {"Hello"}});
  }
};

// Steps the world frame by frame instead of calling the rig's Load, so that the state between
// frames can be checked.
TEST(WorldLoading, SpansThreeFramesThenBindsTheLevelFirstAndTheOthersInFileOrder) {
  GridRig rig;
  ASSERT_TRUE(rig.world.LoadLevelText("grid.lv", kGrid));
  EXPECT_TRUE(rig.world.IsLoading());
  rig.world.Frame(WorldRig::kFrame);
  rig.world.Frame(WorldRig::kFrame);
  EXPECT_TRUE(rig.world.IsLoading());
  // A level half way through loading shows none of its entities and has run no Init. Everything
  // appears together in the third frame.
  EXPECT_EQ(rig.world.Entity(1), nullptr);
  EXPECT_TRUE(rig.log.empty());
  rig.world.Frame(WorldRig::kFrame);
  EXPECT_FALSE(rig.world.IsLoading());
  EXPECT_TRUE(rig.world.IsLoaded());
  // The file lists 3, 1, 2. The level is pulled to the front and the rest keep their order, giving
  // 1, 3, 2. Entity 3 has no name, so its id stands in the log.
  EXPECT_THAT(rig.log, ElementsAre("ent_level Init", "3 Init", "startpoint_player Init"));
  // The lap line's type has no behaviour: it is there, unbound, with one line.
  ASSERT_NE(rig.world.Entity(7), nullptr);
  EXPECT_EQ(rig.world.Entity(7)->Script(), nullptr);
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("entity 7 (round)")));
}

TEST(WorldLoading, RegistersPlacedNamesAndKeepsPlacementAndProperties) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  HeadlessEntity* level = rig.world.Named("ent_level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->EntityId(), 1);
  EXPECT_EQ(level->TypeName(), "level");
  EXPECT_EQ(rig.world.FindNamedEntity("startpoint_player"), rig.world.Entity(2));
  PlacedEntity& start = *rig.world.Entity(2);
  EXPECT_EQ(start.Position(), (Vector3{3, 0, -8}));
  // The file gives this entity no rotation, so it faces along positive z.
  EXPECT_EQ(start.Forward(), (Vector3{0, 0, 1}));
  EXPECT_EQ(start.Properties("bEnable"), Value(true));
  // Absent is kept apart from "".
  EXPECT_EQ(start.Properties("label"), Value(std::string()));
  // A key the file never sets yields nullopt, while an empty text yields an empty string value.
  // Callers can tell the two apart.
  EXPECT_EQ(start.Properties("missing"), std::nullopt);
  EXPECT_EQ(start.Properties("count"), Value(2.0));
  EXPECT_EQ(rig.world.ScriptOf(start), start.Script());
  // Names registered later replace the holder.
  rig.world.NameEntity(start, "ent_level");
  // The name now leads to entity 2 instead of the level entity that held it from the file.
  EXPECT_EQ(rig.world.FindNamedEntity("ent_level"), &start);
}

TEST(WorldLinks, DelayZeroIsDeliveredAtOnceInLinkOrder) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  rig.log.clear();
  // The result is 1 although two links deliver inputs as well, so deliveries made through links
  // are not counted in it.
  EXPECT_EQ(rig.world.FireInput(*rig.world.Entity(1), "Go", 4.0), 1);
  // The order is that of the links in the file, 3 before 2, not that of the ids. One link says
  // delay 0 and the other leaves the delay out, and both arrive before FireInput returns. The
  // value 4 travels with them.
  EXPECT_THAT(rig.log, ElementsAre("ent_level Go 4", "3 Create 4", "startpoint_player Create 4"));
}

TEST(WorldLinks, LaterLinksWaitForTheWorldsTimersAndArriveByTheirTime) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  rig.log.clear();
  rig.world.FireInput(*rig.world.Entity(1), "GoLater", std::string("x"));
  EXPECT_THAT(rig.log, ElementsAre("ent_level GoLater x"));
  rig.Frames(14);  // 0.233 s
  EXPECT_EQ(rig.log.size(), 1u);
  rig.Frames(1);  // 0.25 s
  EXPECT_THAT(rig.log, ElementsAre("ent_level GoLater x", "3 Create x"));
  // Thirty frames in total make 0.5 s, which is when the other link falls due.
  rig.Frames(15);
  EXPECT_THAT(rig.log, ElementsAre("ent_level GoLater x", "3 Create x", "startpoint_player Create x"));
}

TEST(WorldLinks, InputsNoBehaviourTakesAreDroppedWithOneLine) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="level"><link output="Spawn" target="2" input="Nope"/>
      <link output="Spawn" target="3" input="Create"/></entity>
    <entity id="2" type="startpoint"/><entity id="3" type="round"/>)")));
  // Loading already wrote a line about the type without a behaviour, so the journal is emptied to
  // leave only what the links write.
  rig.journal.Clear();
  // One output meets both ways of being dropped: a behaviour that lacks the input, and an entity
  // with no behaviour at all. The first drop doesn't keep the second link from being tried.
  rig.world.Entity(1)->FireOutput("Spawn", Value{});
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("entity 2 (startpoint): no input Nope"),
                                      HasSubstr("entity 3 (round): no behaviour takes input Create")));
  rig.journal.Clear();
  // An output that no link names is normal and leaves no line.
  rig.world.Entity(1)->FireOutput("Unwired", Value{});
  EXPECT_TRUE(rig.Logs().empty());
}

// Each relay turns its input into an output that feeds the other one at once, so without a depth
// limit the calls would nest forever.
TEST(WorldLinks, ACycleOfLinksStopsAtTheNestingLimitWithOneLine) {
  WorldRig rig;
  rig.Kind("relay", {.inputs = {"In"}, .reactions = {{"In", "Out"}}});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="relay"><link output="Out" target="2" input="In"/></entity>
    <entity id="2" type="relay"><link output="Out" target="1" input="In"/></entity>)")));
  rig.journal.Clear();
  rig.world.FireInput(*rig.world.Entity(1), "In", Value{});
  // Two Inits, the input fired, then one delivery per level of nesting.
  EXPECT_EQ(rig.log.size(), 2u + HeadlessWorld::kMaxDeliveryDepth);
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("nested deeper")));
}

// With two links back to itself, deliveries could double at each level: 2, 4, 8 and so on. A depth
// limit alone would still allow a huge number of them, so one chain also has a total budget.
TEST(WorldLinks, LinksThatBranchInACycleStopAtTheDeliveryBudgetWithOneLine) {
  WorldRig rig;
  rig.Kind("relay", {.inputs = {"In"}, .reactions = {{"In", "Out"}}});
  // Each delivery makes two more.
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="relay"><link output="Out" target="1" input="In"/><link output="Out" target="1" input="In"/>
    </entity>)")));
  rig.journal.Clear();
  rig.log.clear();
  rig.world.FireInput(*rig.world.Entity(1), "In", Value{});
  // The input fired by hand is the 1 and is not charged to the budget. Only deliveries made
  // through links are.
  EXPECT_EQ(rig.log.size(), 1u + HeadlessWorld::kMaxChainDeliveries);
  EXPECT_EQ(rig.Logs().size(), 1u);
}

// The delay is far shorter than a frame. If an input queued during delivery could be served in the
// same frame, this self-link would keep that frame busy without end.
TEST(WorldLinks, InputsADelayedLinkFiresWaitForALaterFrameHoweverShortTheirDelay) {
  WorldRig rig;
  rig.Kind("relay", {.inputs = {"In"}, .reactions = {{"In", "Out"}}});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="relay"><link output="Out" target="1" input="In" delay="0.000000000001"/></entity>)")));
  rig.log.clear();
  rig.world.FireInput(*rig.world.Entity(1), "In", Value{});
  rig.Frames(3);
  // The input fired by hand, then one delivery in each of the three frames.
  EXPECT_EQ(rig.log.size(), 4u);
}

// The delay of 0.01 s is shorter than a frame, so what is queued in one frame is due in the next.
// Three links to itself triple the waiting inputs each time, 3, 9, 27, until the limits hold.
TEST(WorldLinks, DelayedLinksThatMultiplyStopAtTheQueuesLimitWithOneLine) {
  WorldRig rig;
  rig.Kind("relay", {.inputs = {"In"}, .reactions = {{"In", "Out"}}});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="relay"><link output="Out" target="1" input="In" delay="0.01"/>
      <link output="Out" target="1" input="In" delay="0.01"/><link output="Out" target="1" input="In" delay="0.01"/>
    </entity>)")));
  rig.journal.Clear();
  rig.world.FireInput(*rig.world.Entity(1), "In", Value{});
  rig.Frames(30);
  // Each frame delivers what waits (one budget per frame) and the queue stays bounded.
  EXPECT_LE(rig.log.size(), 1u + 30u * HeadlessWorld::kMaxChainDeliveries);
  // One line for each frame that found the queue full.
  const std::vector<std::string> lines = rig.Logs();
  EXPECT_FALSE(lines.empty());
  // At most one line per frame, however many inputs that frame had to turn away.
  EXPECT_LE(lines.size(), 30u);
  for (const std::string& line : lines) EXPECT_THAT(line, HasSubstr("delayed inputs wait already"));
}

TEST(WorldListeners, NotificationsReachEveryListenerOnce) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  PlacedEntity& level = *rig.world.Entity(1);
  level.AddListener(*rig.world.Entity(3));
  level.AddListener(*rig.world.Entity(2));  // already listening from the file
  rig.log.clear();
  level.NotifyListeners("Hello", 7.0, Value{});
  // Entity 2 keeps the first place it got from the file. Adding it again neither moves it behind 3
  // nor makes it hear the event twice.
  EXPECT_THAT(rig.log, ElementsAre("startpoint_player event Hello 7", "3 event Hello 7"));
}

TEST(WorldGroups, KeepInsertionOrderAndHandlesOutliveUnloads) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  const UnitGroup ai = rig.world.UnitGroupNamed("AI");
  const UnitGroup player = rig.world.UnitGroupNamed("Player");
  EXPECT_NE(ai, player);
  EXPECT_EQ(rig.world.UnitGroupNamed("AI"), ai);
  rig.world.AddToGroup(ai, *rig.world.Entity(3));
  rig.world.AddToGroup(ai, *rig.world.Entity(1));
  rig.world.AddToGroup(ai, *rig.world.Entity(2));
  // After this the order is still 3, 1, 2: the repeated entity stays where it was.
  rig.world.AddToGroup(ai, *rig.world.Entity(3));  // once only
  EXPECT_EQ(rig.world.GroupSize(ai), 3);
  EXPECT_EQ(rig.world.GroupMemberId(ai, 0), 3);
  EXPECT_EQ(rig.world.GroupMemberId(ai, 2), 2);
  // Indexes run from 0 to 2 here, so 3 is one past the end. That and a negative index give
  // kNoHandle instead of failing.
  EXPECT_EQ(rig.world.GroupMemberId(ai, 3), kNoHandle);
  EXPECT_EQ(rig.world.GroupMemberId(ai, -1), kNoHandle);
  rig.world.RemoveFromGroup(ai, *rig.world.Entity(1));
  // Removing the middle member closes the gap and keeps the order of the others.
  EXPECT_THAT(rig.world.GroupMembers("AI"), ElementsAre(3, 2));
  EXPECT_EQ(rig.world.GroupSize(player), 0);
  // Handles that no group name returned act like an empty group.
  EXPECT_EQ(rig.world.GroupSize(99), 0);
  EXPECT_EQ(rig.world.GroupMemberId(-5, 0), kNoHandle);
  rig.world.Unload();
  EXPECT_EQ(rig.world.GroupSize(ai), 0);
  // Unloading empties the group but keeps its name and number, so a handle stored before the
  // unload still means the same group afterwards.
  EXPECT_EQ(rig.world.UnitGroupNamed("AI"), ai);
}

TEST(WorldContacts, ClassesByNameAreAssignedAndSwitched) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  const ContactClass ai = rig.world.ContactClassNamed("AI");
  const ContactClass online = rig.world.ContactClassNamed("OnlineAI");
  EXPECT_NE(ai, online);
  EXPECT_EQ(rig.world.ContactClassNamed("AI"), ai);
  HeadlessEntity& start = *rig.world.Entity(2);
  rig.world.AssignContactClass(start, online);
  rig.world.EnableContacts(start);
  // The handle is turned back into its name, which shows that the entity stores the class it was
  // given and not the one registered first.
  EXPECT_EQ(rig.world.ContactClassName(start.AssignedContactClass()), "OnlineAI");
  EXPECT_TRUE(start.ContactsOn());
  rig.world.StopContacts(start);
  EXPECT_FALSE(start.ContactsOn());
  rig.journal.Clear();
  // No class has this number. The call leaves the earlier class in place and writes one line.
  rig.world.AssignContactClass(start, 42);
  EXPECT_EQ(start.AssignedContactClass(), online);
  EXPECT_EQ(rig.Logs().size(), 1u);
}

TEST(WorldPause, FreezesEntityUpdatesAndTimersAndLoadingGoesOn) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  Probe& level = *rig.ProbeOf(1);
  // The frame that finished the load ran the first update.
  EXPECT_EQ(level.updates, 1);
  rig.Frames(1);
  EXPECT_EQ(level.updates, 2);
  // The links are queued before the pause. The 60 paused frames span 1 s, longer than both delays,
  // so a timer that kept running would show up in the log.
  rig.world.FireInput(*rig.world.Entity(1), "GoLater", Value{});
  rig.log.clear();
  rig.world.Pause();
  rig.Frames(60);
  EXPECT_EQ(level.updates, 2);
  EXPECT_TRUE(rig.log.empty());
  const double time = rig.world.Time();
  rig.world.Resume();
  rig.Frames(15);
  // The 2 updates from before the pause plus 15 after it.
  EXPECT_EQ(level.updates, 17);
  // Only the link of 0.25 s has arrived. The one of 0.5 s still has its other half to wait.
  EXPECT_THAT(rig.log, ElementsAre("3 Create"));
  EXPECT_NEAR(rig.world.Time() - time, 0.25, 1e-9);
  // A load made while paused still completes.
  rig.world.Pause();
  // This load replaces the level that owns the probe held above, so that reference must not be
  // used from here on.
  ASSERT_TRUE(rig.Load(kGrid));
  EXPECT_TRUE(rig.world.IsLoaded());
}

TEST(WorldUnload, DropsEntitiesNamesBodiesAndPendingLinks) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  VehicleBody* body = rig.world.CreateVehicle(VehicleKind::RivalVehicle);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Entity().EntityId(), 8);  // after the highest placed id
  rig.world.RegisterRaceVehicle(*body);
  rig.world.AddToGroup(rig.world.UnitGroupNamed("AI"), body->Entity());
  // Leaves two delayed inputs waiting, so that the unload has something to cancel.
  rig.world.FireInput(*rig.world.Entity(1), "GoLater", Value{});
  rig.log.clear();
  rig.world.Unload();
  EXPECT_FALSE(rig.world.IsLoaded());
  EXPECT_EQ(rig.world.Entity(1), nullptr);
  EXPECT_EQ(rig.world.FindNamedEntity("ent_level"), nullptr);
  EXPECT_EQ(rig.world.Path("Railway_path"), nullptr);
  EXPECT_EQ(rig.world.Vehicles().BodyCount(), 0u);
  EXPECT_TRUE(rig.world.GroupMembers("AI").empty());
  // One second of frames outlasts both delays, so an input that survived the unload would be
  // logged here.
  rig.Frames(60);
  EXPECT_TRUE(rig.log.empty());
}

TEST(WorldUnload, InsideABehavioursHandlerLeavesItsObjectsAliveUntilTheFrameEnds) {
  WorldRig rig;
  HeadlessWorld& world = rig.world;
  // The handler unloads the world that is calling it, then keeps using its own entity. That works
  // only while the unloaded objects are still held.
  rig.Kind("level", {.inputs = {"Stop"}, .onInput = [&world](Probe& self, std::string_view) {
                       world.Unload();
                       // The handler goes on with its entity and world.
                       self.Entity()->FireOutput("Spawn", Value{});
                       self.Entity()->NotifyListeners("Hello", Value{}, Value{});
                     }});
  rig.Kind("startpoint", {.inputs = {"Create"}});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(
    <entity id="1" type="level"><link output="Go" target="1" input="Stop"/>
      <link output="Go" target="2" input="Create"/></entity>
    <entity id="2" type="startpoint"/>)")));
  rig.world.Entity(1)->FireOutput("Go", Value{});
  // Both links hang on the same output, but the first delivery unloads the level, so the Create
  // meant for entity 2 is never made.
  EXPECT_THAT(rig.log, ElementsAre("1 Init", "2 Init", "1 Stop"));
  EXPECT_FALSE(world.IsLoaded());
  // Runs on past the unload, so that letting go of the held objects is exercised too.
  rig.Frames(2);
}

TEST(WorldLoading, ANewLoadReplacesTheLevelAndAnotherLoadReplacesAPendingOne) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  ASSERT_TRUE(rig.world.LoadLevelText("a.lv", kGrid));
  // The old level goes as soon as the new load is accepted, not when that load finishes.
  EXPECT_EQ(rig.world.Entity(1), nullptr);
  rig.Frames(1);
  ASSERT_TRUE(rig.world.LoadLevelText("b.lv", TrackLevel(R"(<entity id="4" type="level"/>)")));
  // Three frames have now passed since a.lv was asked for, but only two since b.lv. Still loading
  // means that the second request started the count again.
  rig.Frames(2);
  EXPECT_TRUE(rig.world.IsLoading());
  rig.Frames(1);
  EXPECT_EQ(rig.world.LevelFile(), "b.lv");
  EXPECT_EQ(rig.world.Entity(1), nullptr);
  EXPECT_NE(rig.world.Entity(4), nullptr);
}

TEST(WorldLoading, ARefusedFileLeavesTheLoadedLevelWithOneLine) {
  GridRig rig;
  ASSERT_TRUE(rig.Load(kGrid));
  rig.journal.Clear();
  // The text never closes its element, so it is refused before the loaded level is touched.
  EXPECT_FALSE(rig.world.LoadLevelText("bad.lv", "<level>"));
  rig.world.LoadLevel("scene/levels/nowhere/nowhere.lv");
  // A path that climbs out of the asset folder gets a message of its own, different from the one
  // for a missing file.
  rig.world.LoadLevel("../secrets.lv");
  EXPECT_THAT(rig.Logs(), ElementsAre(HasSubstr("level file bad.lv refused"),
                                      HasSubstr("nowhere.lv refused: there is no such file"),
                                      HasSubstr("../secrets.lv refused: not a file name under the asset folder")));
  EXPECT_FALSE(rig.world.IsLoading());
  EXPECT_TRUE(rig.world.IsLoaded());
  EXPECT_NE(rig.world.Named("ent_level"), nullptr);
}

TEST(WorldUpdates, EntitiesMadeOrDroppedDuringUpdatesDontUpsetTheFrame) {
  WorldRig rig;
  HeadlessWorld& world = rig.world;
  int made = 0;
  // Adds entities to the world from inside an update, while the world is going through its
  // entities.
  struct Maker : EntityBehaviour {
    Maker(HeadlessWorld& w, int& n) : world(w), count(n) {}
    int Update(double) override {
      // Every update makes a vehicle body and binds a probe to it.
      VehicleBody* body = world.CreateVehicle(VehicleKind::TrafficVehicle);
      body->ReinitScript("probe");
      ++count;
      return 1;
    }
    HeadlessWorld& world;
    int& count;
  };
  rig.registry.Add("maker", [&world, &made] { return std::make_unique<Maker>(world, made); });
  rig.Kind("probe", {});
  ASSERT_TRUE(rig.Load(TrackLevel(R"(<entity id="1" type="maker"/>)")));
  // The frame that finished the load updated the maker once.
  rig.Frames(2);
  // One update in the frame that finished the load and one in each of the two frames after it.
  EXPECT_EQ(made, 3);
  // Bodies made in a frame get their first update in the next.
  int updated = 0;
  for (HeadlessEntity* entity : world.Entities()) {
    // The cast picks out the bodies' probes and passes over the maker's own behaviour.
    if (auto* probe = dynamic_cast<Probe*>(entity->Script())) updated += probe->updates;
  }
  // Three bodies, one per frame: the last has had no update yet, the second one, and the first
  // two.
  EXPECT_EQ(updated, 0 + 1 + 2);
}

TEST(WorldFrame, GraphTimersThenTheVehicleStepThenEntityUpdates) {
  WorldRig rig;
  std::vector<std::string>& log = rig.log;
  // Logs from two places in a frame: the input, which the event graph sends, and the update, which
  // reads the speed to tell whether the vehicle step has already run.
  struct Watcher : EntityBehaviour {
    explicit Watcher(std::vector<std::string>& l) : log(l) { DeclareInput("Tick", "any", &Watcher::Tick); }
    void Tick(const Value&) { log.push_back("graph step"); }
    int Update(double) override {
      VehicleBody* body = Entity()->AsVehicle();
      // The body starts from rest, so in the first frame a speed above zero can only come from a
      // vehicle step made before this update.
      log.push_back(body->SpeedKmh() > 0 ? "update after the step" : "update before the step");
      return 1;
    }
    std::vector<std::string>& log;
  };
  rig.registry.Add("watcher", [&log] { return std::make_unique<Watcher>(log); });
  ASSERT_TRUE(rig.Load(TrackLevel("")));
  VehicleBody* body = rig.world.CreateVehicle(VehicleKind::RivalVehicle);
  body->FollowTrack("Railway_path");
  body->ReinitScript("watcher");
  // The graph below addresses its entity by name, so the body needs one before the step can reach
  // it.
  rig.world.NameEntity(body->Entity(), "car");
  body->StartDriving();
  ASSERT_TRUE(
      rig.world.RunEventGraphText("g.xml", R"(<eventgraph><step at="0" entity="car" input="Tick"/></eventgraph>)"));
  // A single frame is enough: the graph step is due at time 0, and a second frame would hide the
  // order, as the car would already be moving.
  rig.Frames(1);
  EXPECT_THAT(log, ElementsAre("graph step", "update after the step"));
}

}  // namespace
}  // namespace racecore::headless
