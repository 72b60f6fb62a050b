// The jump, curve and camera zones: only the player's car is acted on, the
// latches of fly_air and fly_detect, no jump reward in LAN races, and the
// camera zone's outputs, switches, latch and disabled answers.

#include "race/zone_support.h"

namespace racecore::race_test {
namespace {

using View = headless::HeadlessCamera::View;

// Sends Enter and Leave events with car ids straight to zone scripts, then reads the cars' air and
// curve flags, the AR_FLY count, the camera's count of view changes and the output lines kept by
// the test entity. Latches are probed by entering twice, letting a car leave and entering again.
// Camera zones only fire outputs until the player's car has finished; after that they switch the
// view too, provided the autopilot is on. The answer to an event is checked apart from its
// effects, since a car that is ignored still gets 1 from an enabled zone.
class ZoneTableTest : public ZoneTest {
 protected:
  // ViewChanges() is a running count, so tests store it first and compare the difference.
  const headless::HeadlessCamera& Camera() { return s.world.CameraStandIn(); }
};

// What a car shows of the zones' work.
struct CarMarks {
  // The two flags belong to one car, but fly is the level's shared AR_FLY count. The defaulted
  // comparison lets a test check all three at once.
  bool inAir;
  bool inTurning;
  double fly;
  bool operator==(const CarMarks&) const = default;
};

TEST_F(ZoneTableTest, AiAndTrafficCarsChangeNothingInAnyZone) {
  for (const char* type : {"fly_air", "fly_detect", "fly_over", "turn_detect", "camera_ent"}) {
    SCOPED_TRACE(type);
    TestEntity& zone = Make(type);
    // Both cars start in the air, so a fly_over zone that acted on the wrong car would show by
    // clearing a flag.
    player->m_bInAir = true;
    ai->m_bInAir = true;
    const CarMarks before{ai->m_bInAir, ai->m_bInTurning, Achv(AR_FLY)};
    const CarMarks playerBefore{player->m_bInAir, player->m_bInTurning, Achv(AR_FLY)};
    const int views = Camera().ViewChanges();
    // A leaving car is tried as well as an entering one, since turn_detect changes its flag on
    // both events.
    for (const double id : {IdOf(*ai), TrafficId()}) {
      EXPECT_EQ(Enter(zone, id), 1);
      EXPECT_EQ(Leave(zone, id), 1);
    }
    // The extra parentheses are needed: braces do not keep the commas inside from splitting the
    // macro's arguments.
    EXPECT_EQ((CarMarks{ai->m_bInAir, ai->m_bInTurning, Achv(AR_FLY)}), before);
    EXPECT_EQ((CarMarks{player->m_bInAir, player->m_bInTurning, Achv(AR_FLY)}), playerBefore);
    EXPECT_EQ(Camera().ViewChanges(), views);
  }
}

TEST_F(ZoneTableTest, AnIdNamingNoCarIsIgnoredWithOneLine) {
  for (const char* type : {"fly_air", "fly_detect", "fly_over", "turn_detect", "camera_ent", "AICheckInBox"}) {
    // The ids are nothing at all, a number with no car, a negative number, text and a fraction.
    // The last must be refused and not cut down to 1.
    for (const Value& id : {Value{}, Value{8888.0}, Value{-1.0}, Value{std::string("car")}, Value{1.5}}) {
      SCOPED_TRACE(std::string(type) + " " + ValueText(id));
      // A fresh zone for each id keeps the output lists free of earlier events, and marking the
      // journal after Make leaves out anything logged while the zone is set up.
      TestEntity& zone = Make(type);
      const std::size_t mark = Mark();
      zone.script->EntityEvent("Enter", id, 0.0);
      EXPECT_EQ(LogsSince(s, mark).size(), 1u);
      EXPECT_TRUE(zone.fired.empty());
      EXPECT_TRUE(zone.notified.empty());
    }
  }
}

TEST_F(ZoneTableTest, FlyAirStartsOneAirStateAPassage) {
  TestEntity& zone = Make("fly_air");
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_TRUE(player->m_bInAir);
  // The flag is cleared by hand while the latch is still set, so a second start would be visible.
  // Only the player's own leaving re-arms fly_air, unlike the camera zone, which any car re-arms.
  player->m_bInAir = false;
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_FALSE(player->m_bInAir) << "a second entry before leaving starts no new air state";
  EXPECT_EQ(Leave(zone, IdOf(*ai)), 1);
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_FALSE(player->m_bInAir) << "another car's leaving keeps the latch";
  EXPECT_EQ(Leave(zone, IdOf(*player)), 1);
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_TRUE(player->m_bInAir);
}

TEST_F(ZoneTableTest, FlyDetectRewardsOneJumpAPassageOutsideLanRaces) {
  TestEntity& zone = Make("fly_detect");
  Enter(zone, IdOf(*player));
  // The second entry has no leave before it, so the count stays at 1; after a leave the next entry
  // makes it 2.
  Enter(zone, IdOf(*player));
  EXPECT_EQ(Achv(AR_FLY), 1);
  Leave(zone, IdOf(*player));
  Enter(zone, IdOf(*player));
  EXPECT_EQ(Achv(AR_FLY), 2);
  // The player leaves before the race is switched to online, so the latch is clear and cannot be
  // why the last entry gives no reward.
  Leave(zone, IdOf(*player));
  info().m_bOnline = true;
  Enter(zone, IdOf(*player));
  EXPECT_EQ(Achv(AR_FLY), 2);
}

TEST_F(ZoneTableTest, FlyOverEndsTheAirStateAtEveryEntryAndTurnDetectMarksTheCurve) {
  TestEntity& over = Make("fly_over");
  TestEntity& turn = Make("turn_detect");
  // No leave comes between the two entries, which shows that fly_over has no latch and clears the
  // flag each time.
  for (int pass = 0; pass < 2; ++pass) {
    player->m_bInAir = true;
    EXPECT_EQ(Enter(over, IdOf(*player)), 1);
    EXPECT_FALSE(player->m_bInAir);
  }
  EXPECT_EQ(Enter(turn, IdOf(*player)), 1);
  EXPECT_TRUE(player->m_bInTurning);
  EXPECT_EQ(Leave(turn, IdOf(*player)), 1);
  EXPECT_FALSE(player->m_bInTurning);
}

TEST_F(ZoneTableTest, ACameraZoneBeforeTheFinishOnlyFiresItsOutputs) {
  TestEntity& zone = Make("camera_ent", {{"camera_type", std::string("camera_game")}});
  // The fixture's player has not finished yet, so the view must stay although camera_game is a
  // type the zone can switch to.
  const int views = Camera().ViewChanges();
  const double id = IdOf(*player);
  EXPECT_EQ(Enter(zone, id), 1);
  EXPECT_EQ(Leave(zone, id), 1);
  EXPECT_EQ(Camera().ViewChanges(), views);
  const std::string idText = ValueText(id);
  EXPECT_EQ(zone.fired, (std::vector<std::string>{"Enter " + idText, "Leave " + idText}));
  // Notifications carry a second value, the 0 passed by the Enter and Leave helpers, so a car with
  // id 12 gives "Enter 12" as output and "Enter 12 0" as notification.
  EXPECT_EQ(zone.notified, (std::vector<std::string>{"Enter " + idText + " 0", "Leave " + idText + " 0"}));
}

// When switches is false the view field is not used; the test compares with the view held before
// the entry.
struct CameraCase {
  const char* type;
  View view;
  bool switches;
};

TEST_F(ZoneTableTest, TheFinishedPlayersCarSwitchesTheCameraByType) {
  const CameraCase cases[] = {
      {"camera_fixed", View::Named, true},
      {"camera_local_offset", View::FollowOffset, true},
      {"camera_fixed_position", View::WatchFromPoint, true},
      {"camera_fps", View::Cockpit, true},
      {"camera_game", View::Chase, true},
      {"camera_orbit", View::None, false},
  };
  // Finishing also hands the car to the autopilot, which the zone needs before it will switch.
  player->FinishTime();
  ASSERT_TRUE(player->m_bAutoDrive);
  for (const CameraCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case gets the same full set of properties, so only the type differs between them.
    TestEntity& zone = Make("camera_ent", {{"camera_type", std::string(c.type)},
                                           {"camera_name", std::string("cam_a")},
                                           {"camera_offset_x", 1.0},
                                           {"camera_interpolate", true},
                                           {"camera_interpolate_ratio", 0.7}});
    const headless::HeadlessCamera::ViewState before = Camera().Current();
    const int views = Camera().ViewChanges();
    EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
    EXPECT_EQ(zone.fired.size(), 1u) << "the outputs fire whatever the type";
    if (c.switches) {
      EXPECT_EQ(Camera().ViewChanges(), views + 1);
      EXPECT_EQ(Camera().Current().view, c.view);
      EXPECT_TRUE(Camera().Current().interpolate);
      EXPECT_EQ(Camera().BlendRatio(), 0.7);
      // No property above sets the acceleration, so 0.5 is what a zone uses without one, while the
      // ratio of 0.7 comes from its property.
      EXPECT_EQ(Camera().BlendAcceleration(), 0.5);
      if (c.view != View::Named) {
        EXPECT_EQ(Camera().Current().car, IdOf(*player));
      }
    } else {
      EXPECT_EQ(Camera().ViewChanges(), views) << "an unknown type keeps the camera";
      EXPECT_EQ(Camera().Current().view, before.view);
    }
    // Once a passage: a second entry before any car leaves switches nothing.
    const int after = Camera().ViewChanges();
    EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
    EXPECT_EQ(Camera().ViewChanges(), after);
    EXPECT_EQ(Leave(zone, IdOf(*ai)), 1) << "any car's leaving re-arms the zone";
    EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
    EXPECT_EQ(Camera().ViewChanges(), after + (c.switches ? 1 : 0));
  }
}

TEST_F(ZoneTableTest, ACameraZoneWaitsForTheAutoPilotOfTheFinishedCar) {
  TestEntity& zone = Make("camera_ent", {{"camera_type", std::string("camera_game")}});
  player->FinishTime();
  player->m_object->SetAutoPilot(false);
  const int views = Camera().ViewChanges();
  // Without the autopilot the entry is turned down: answer 0, no outputs and no latch set. That is
  // why the next entry can switch the view with no leave in between.
  EXPECT_EQ(Enter(zone, IdOf(*player)), 0);
  EXPECT_TRUE(zone.fired.empty());
  EXPECT_EQ(Camera().ViewChanges(), views);
  player->m_object->SetAutoPilot(true);
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_EQ(Camera().ViewChanges(), views + 1);
}

TEST_F(ZoneTableTest, ADisabledCameraZoneAnswersZeroYetALeavingCarClearsItsLatch) {
  TestEntity& zone = Make("camera_ent", {{"camera_type", std::string("camera_game")}});
  player->FinishTime();
  // This first entry sets the latch that the leave below has to clear.
  ASSERT_EQ(Enter(zone, IdOf(*player)), 1);
  const int views = Camera().ViewChanges();
  zone.fired.clear();
  zone.notified.clear();
  EXPECT_EQ(zone.script->Input("Disable", Value{}), 1);
  EXPECT_EQ(Enter(zone, IdOf(*player)), 0);
  // The disabled zone answers 0 and fires nothing, but the leave still reaches the latch. Were it
  // skipped, a car that left while the zone was off would block the next switch.
  EXPECT_EQ(Leave(zone, IdOf(*player)), 0);
  EXPECT_TRUE(zone.fired.empty());
  EXPECT_TRUE(zone.notified.empty());
  zone.script->Input("Enable", Value{});
  EXPECT_EQ(Enter(zone, IdOf(*player)), 1);
  EXPECT_EQ(Camera().ViewChanges(), views + 1) << "the leave while disabled re-armed the zone";
}

TEST_F(ZoneTableTest, OnlyAnExplicitFalseDisablesACameraZone) {
  // The number 0 is not the bool false, so it leaves the zone enabled, and a missing property does
  // too.
  const std::pair<Value, int> cases[] = {{Value{}, 1}, {Value{true}, 1}, {Value{false}, 0}, {Value{0.0}, 1}};
  for (const auto& [enable, answer] : cases) {
    SCOPED_TRACE(ValueText(enable));
    std::map<std::string, Value, std::less<>> properties;
    if (!IsNothing(enable)) properties.emplace("bEnable", enable);
    TestEntity& zone = Make("camera_ent", std::move(properties));
    // The AI car is enough here: an enabled zone answers 1 even for a car it ignores, so a 0 can
    // only come from the zone being disabled.
    EXPECT_EQ(Enter(zone, IdOf(*ai)), answer);
  }
}

}  // namespace
}  // namespace racecore::race_test
