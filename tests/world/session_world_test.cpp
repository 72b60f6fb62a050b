// The race world through the session: the bridge's level-scene calls, the
// room stand-in and the driver API.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless/platform.h"
#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::Probe;

// The tests load levels through the session's bridge, run frames until the load is done, then
// check what the world did. The fixture maps the entity types level and startpoint to probes,
// which write the calls they get into the shared log, while the bridge's own calls land in the
// session's journal, from which Kinds picks lines. Behaviours must be set before a level loads,
// since the load is what creates and initialises them. The last test needs no level and reads room
// seats directly.
struct WorldSession : ::testing::Test {
  WorldSession() {
    // The log holds "Init" from two sources: the world's Init call on a new behaviour writes no
    // value, while an input named Init fired with 1.0 writes "Init 1".
    registry.Add("level", [this] { return std::make_unique<Probe>(log, Probe::Ports{.inputs = {"Init"}}); });
    registry.Add("startpoint", [this] {
      return std::make_unique<Probe>(log, Probe::Ports{.inputs = {"CreateAI", "CreatePlayer"}});
    });
    session.world.SetBehaviours(registry);
  }
  // The result keeps the journal's order, whatever the order of the kinds passed in, so one
  // comparison checks both which calls were made and their sequence.
  std::vector<std::string> Kinds(std::initializer_list<std::string_view> kinds) {
    std::vector<std::string> out;
    for (const HostCall& call : session.journal.Calls()) {
      for (const std::string_view kind : kinds) {
        if (call.kind == kind) out.push_back(call.kind + " " + call.name);
      }
    }
    return out;
  }

  // Probes hold a reference to this list, so it is declared before the session: members are
  // destroyed in reverse order, and the list must outlive the world's behaviours.
  std::vector<std::string> log;
  EntityBehaviourRegistry registry;
  Session session;
};

TEST_F(WorldSession, TheBridgeLoadsTheLevelSceneOverFramesAndRecordsItsCalls) {
  HostBridge& bridge = session.bridge;
  EXPECT_FALSE(bridge.IsLevelLoading());
  bridge.LoadLevelScene("scene/levels/london/london.lv");
  bridge.SetColorGrade("scene/textures/london_filter.png");
  bridge.EnableColorGrade(true);
  EXPECT_TRUE(bridge.IsLevelLoading());
  // The colour grade was set while the load was still running, which is why its two journal lines
  // come before "level loaded" below.
  EXPECT_TRUE(session.RunUntilLoaded());
  EXPECT_FALSE(bridge.IsLevelLoading());
  // Entities without a registered name show up by their id, here 2 to 6.
  EXPECT_THAT(
      log, ElementsAre("ent_level Init", "2 Init", "3 Init", "4 Init", "5 Init", "6 Init", "startpoint_player Init"));
  bridge.PauseWorld();
  EXPECT_TRUE(session.world.IsPaused());
  bridge.ResumeWorld();
  bridge.StartMotionBlur(1.3, 0.8);
  EXPECT_TRUE(session.bridge.IsMotionBlurOn());
  EXPECT_EQ(session.bridge.MotionBlurStrength(), 1.3);
  EXPECT_EQ(session.bridge.MotionBlurFade(), 0.8);
  bridge.StopMotionBlur();
  bridge.UnloadLevelScene();
  EXPECT_FALSE(session.world.IsLoaded());
  // Unloading leaves the colour grade as it was; the blur is off because it was stopped before the
  // unload.
  EXPECT_EQ(session.bridge.ColorGrade(), "scene/textures/london_filter.png");
  EXPECT_TRUE(session.bridge.IsColorGradeOn());
  EXPECT_FALSE(session.bridge.IsMotionBlurOn());
  EXPECT_THAT(Kinds({"load level", "level loaded", "color grade", "color grade on", "pause world", "resume world",
                     "motion blur", "unload level"}),
              ElementsAre("load level scene/levels/london/london.lv", "color grade scene/textures/london_filter.png",
                          "color grade on on", "level loaded scene/levels/london/london.lv", "pause world PauseWorld",
                          "resume world ResumeWorld", "motion blur StartMotionBlur", "motion blur StopMotionBlur",
                          "unload level UnloadLevelScene"));
}

TEST_F(WorldSession, AMissingLevelFileIsRefusedWithOneLineAndNothingLoads) {
  session.bridge.LoadLevelScene("scene/levels/race9/race9.lv");
  EXPECT_FALSE(session.bridge.IsLevelLoading());
  EXPECT_FALSE(session.RunUntilLoaded(10));
  EXPECT_THAT(session.LogLines(), ElementsAre(HasSubstr("race9.lv refused: there is no such file")));
}

TEST_F(WorldSession, DriverApiFiresInputsAndFindsBodiesAndThePlayersDriver) {
  session.bridge.LoadLevelScene("scene/levels/japan/japan.lv");
  ASSERT_TRUE(session.RunUntilLoaded());
  // Drops the Init lines of the load, so the list checked below holds just the fired inputs.
  log.clear();
  // The result counts the entities that took the input, found by name or by id. An unknown name,
  // an unknown id and an undeclared input each give 0 and write nothing to the log.
  EXPECT_EQ(session.FireInput("ent_level", "Init", 1.0), 1);
  EXPECT_EQ(session.FireInput(7, "CreatePlayer", 3.0), 1);
  EXPECT_EQ(session.FireInput("nobody", "Init"), 0);
  EXPECT_EQ(session.FireInput(99, "Init"), 0);
  EXPECT_EQ(session.FireInput("ent_level", "NoSuchInput"), 0);
  EXPECT_THAT(log, ElementsAre("ent_level Init 1", "startpoint_player CreatePlayer 3"));
  EXPECT_EQ(session.PlayerDriver(), nullptr);
  VehicleBody* body = session.world.CreateVehicle(VehicleKind::PlayerVehicle);
  session.world.NameEntity(body->Entity(), "Player");
  body->Entity().SetPosition(session.world.Named("startpoint_player")->Position());
  body->FollowTrack("Railway_path");
  body->SetTuning(kTuningPower, 2500);
  EXPECT_EQ(session.Body("Player"), body);
  EXPECT_EQ(session.Body(body->Entity().EntityId()), body);
  EXPECT_EQ(session.Body("ent_level"), nullptr);
  EXPECT_EQ(session.Body("Player")->TuningByKey("POWER"), 2500);
  DriverInput* driver = session.PlayerDriver();
  ASSERT_NE(driver, nullptr);
  *driver = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
  body->StartDriving();
  session.RunFrames(60);
  EXPECT_GT(body->SpeedKmh(), 0);
}

TEST_F(WorldSession, TheVehicleModelDrawsFromItsOwnGeneratorNotTheEngines) {
  session.bridge.LoadLevelScene("scene/levels/bali/bali.lv");
  ASSERT_TRUE(session.RunUntilLoaded());
  for (int slot = 0; slot < 6; ++slot) {
    VehicleBody* body = session.world.CreateVehicle(VehicleKind::RivalVehicle);
    body->FollowTrack("Railway_path");
    session.world.RegisterRaceVehicle(*body);
    body->StartDriving();
  }
  // Queued after the cars are set up, so the check covers the 600 driven frames. Both draws must
  // still be waiting, and the next one taken must be the first queued, 0.25.
  session.engine.ScriptDraws({0.25, 0.75});
  session.RunFrames(600);
  EXPECT_EQ(session.engine.ScriptedDrawsLeft(), 2u);
  EXPECT_EQ(session.engine.RandomUnit(), 0.25);
}

TEST(RoomStandIn, SeatsLocalSeatAndHostFlagAreSettable) {
  HeadlessRooms rooms;
  SeatRecord record;
  EXPECT_EQ(rooms.CountRaceSeats(), 0);
  EXPECT_FALSE(rooms.ReadSeat(0, record));
  rooms.SetSeats({{.carname = "audi_tt", .name = "Ann"}, {.carname = "porsche", .name = "Bo", .autodriver = true}});
  rooms.SetLocalSeat(1);
  rooms.SetRoomHost(true);
  EXPECT_EQ(rooms.CountRaceSeats(), 2);
  EXPECT_EQ(rooms.LocalSeat(), 1);
  EXPECT_TRUE(rooms.IsRoomHost());
  ASSERT_TRUE(rooms.ReadSeat(1, record));
  EXPECT_EQ(record.name, "Bo");
  EXPECT_TRUE(record.autodriver);
  // With two seats the valid indexes are 0 and 1, so 2 and -1 are both refused.
  EXPECT_FALSE(rooms.ReadSeat(2, record));
  EXPECT_FALSE(rooms.ReadSeat(-1, record));
  Session session;
  EXPECT_EQ(&session.bridge.Rooms(), &session.bridge.RoomsStandIn());
}

}  // namespace
}  // namespace racecore::headless
