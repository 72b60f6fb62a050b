// The headless world's traffic and items: a traffic body drives its lane
// with or against the race at its town speed, points ahead wrap at the lap,
// hidden bodies stand still out of contacts and volumes, items hear cars
// touching them, speed factors and their delayed messages, and sleeping
// item bodies keep their contacts.

#include <gtest/gtest.h>

#include <cmath>

#include "entity/checkin_box.h"
#include "headless/platform.h"

namespace racecore::headless {
namespace {

// A square lap of 400 m with a volume from 150 to 160 m.
constexpr std::string_view kLevel = R"(<level><path name="Railway_path" closed="true" width="18">
  <point x="0" y="0" z="0"/><point x="0" y="0" z="100"/><point x="-100" y="0" z="100"/><point x="-100" y="0" z="0"/>
  </path>
  <entity id="1" type="AICheckInBox"><volume from="150" to="160"/></entity></level>)";

class TrafficWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s.world.LoadLevelText("square.lv", kLevel));
    ASSERT_TRUE(s.RunUntilLoaded());
  }
  HeadlessVehicle& Traffic(double at, double lane, bool withRace) {
    VehicleBody* body = s.world.CreateVehicle(VehicleKind::TrafficVehicle);
    body->FollowTrack("Railway_path");
    auto& own = *s.Body(body->Entity().EntityId());
    own.PutOnTrack(at, lane);
    own.SetTuning(34, 50);  // 15 m/s
    own.SetLaneOffset(lane);
    own.SetTravelDirection(withRace);
    s.world.AssignContactClass(body->Entity(), s.world.ContactClassNamed("AI"));
    s.world.EnableContacts(body->Entity());
    own.StartDriving();
    return own;
  }
  Session s;
};

TEST_F(TrafficWorld, TrafficDrivesItsLaneWithOrAgainstTheRace) {
  struct Case {
    bool withRace;
    double lane;
    double sign;
  };
  for (const Case c : {Case{true, 4, 1}, Case{false, -6, -1}, Case{true, 12, 1}}) {
    HeadlessVehicle& car = Traffic(50, c.lane, c.withRace);
    s.RunSeconds(10);
    EXPECT_NEAR(car.SpeedMs(), 15, 1e-6);
    EXPECT_NEAR(car.Lane(), std::clamp(c.lane, -8.0, 8.0), 1e-9);
    EXPECT_GT((car.Progress() - 50) * c.sign, 100);
    EXPECT_EQ(car.LiveRank(), 0);
  }
}

TEST_F(TrafficWorld, PointsAheadMeasureAlongThePathAndWrap) {
  HeadlessVehicle& car = Traffic(350, 0, true);
  car.StopDriving();
  struct Case {
    double ahead;
    double offset;
    Vector3 point;
    Vector3 heading;
  };
  const Case cases[] = {
      {0, 0, {-50, 0, 0}, {1, 0, 0}},      // on the last side, heading back to the start
      {100, 0, {0, 0, 50}, {0, 0, 1}},     // round the corner past the start line
      {100, 3, {3, 0, 50}, {0, 0, 1}},     // 3 m right of the race
      {-300, -2, {-2, 0, 50}, {0, 0, 1}},  // behind, wrapping back
  };
  for (const Case& c : cases) {
    const Vector3 at = car.TrackPointAhead(c.ahead, c.offset);
    EXPECT_NEAR(at.x, c.point.x, 1e-9) << c.ahead;
    EXPECT_NEAR(at.z, c.point.z, 1e-9) << c.ahead;
    const Vector3 heading = car.TrackHeadingAhead(c.ahead);
    EXPECT_NEAR(heading.x, c.heading.x, 1e-9) << c.ahead;
    EXPECT_NEAR(heading.z, c.heading.z, 1e-9) << c.ahead;
  }
}

TEST_F(TrafficWorld, AHiddenCarStandsStillAndLeavesVolumes) {
  HeadlessVehicle& car = Traffic(149.5, 0, true);
  s.RunSeconds(1);
  EXPECT_EQ(s.world.Vehicles().Inside(1), std::vector<int>{car.Entity().EntityId()});
  car.ShowInWorld(false);
  const double at = car.Progress();
  s.RunSeconds(1);
  EXPECT_EQ(car.Progress(), at);
  EXPECT_TRUE(s.world.Vehicles().Inside(1).empty());
  car.ShowInWorld(true);
  s.RunFrames(1);
  EXPECT_EQ(s.world.Vehicles().Inside(1).size(), 1u);
  s.world.StopContacts(car.Entity());
  s.RunFrames(1);
  EXPECT_TRUE(s.world.Vehicles().Inside(1).empty());
}

TEST_F(TrafficWorld, AnOncomingCarAndARacerKnockOnceAndBothHearIt) {
  HeadlessVehicle& oncoming = Traffic(60, 0, false);
  HeadlessVehicle& other = Traffic(40, 0, true);
  int knocks = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    const double before = oncoming.SpeedMs() + other.SpeedMs();
    s.Frame(1.0 / 60);
    if (oncoming.SpeedMs() + other.SpeedMs() < before * 0.75) ++knocks;
  }
  EXPECT_EQ(knocks, 1);
}

TEST_F(TrafficWorld, ItemsHearCarsTouchingThemAndPickupsOnlyTheirTouch) {
  PropBody* pad = s.world.CreatePropBody();
  PickupBody* bottle = s.world.CreatePickupBody();
  pad->Place({0, 0, 80}, {0, 0, 1}, 1);
  bottle->Place({0, 0, 90}, {0, 0, 1}, 1);
  pad->AddSphereCollider(1, 1, 0);
  bottle->UseNamedCollider("col");
  // Both report to the volume entity, whose events land in its behaviour:
  // the volume passes them on and logs nothing for a body it can name.
  pad->ReceiveContactsFor(*s.world.Entity(1));
  bottle->ReceiveContactsFor(*s.world.Entity(1));
  pad->EnableContacts(true);
  bottle->EnableContacts(true);
  bottle->EnableFrameUpdates(false);
  HeadlessVehicle& car = Traffic(60, 0, true);
  s.RunSeconds(5);
  HeadlessProp& padBody = *s.world.Entity(pad->Entity().EntityId())->Prop();
  EXPECT_TRUE(padBody.ContactsOn());
  EXPECT_GT(car.Progress(), 100);
  EXPECT_LT(car.Progress(), 150);
  // The pad's touch came as "Enter" (counted by the volume), the bottle's as
  // "OnItemCollision", which a volume doesn't take.
  auto* box = dynamic_cast<AICheckInBox*>(s.world.Entity(1)->Script());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_iTriggerCount, 1);
  // A stopped item forgets the cars on it.
  pad->StopContacts();
  EXPECT_FALSE(padBody.ContactsOn());
}

TEST_F(TrafficWorld, SpeedFactorsScaleTheSpeedAndALaterMessageOfTheCodeWins) {
  HeadlessVehicle& car = Traffic(0, 0, true);
  s.RunSeconds(5);
  const int id = car.Entity().EntityId();
  s.world.PostTimedMessage(1006, "1.3", id, 0, 0);
  s.world.PostTimedMessage(1006, "1.0", id, 0, 3);
  s.world.PostTimedMessage(1005, "0.5", id, 0, 0);
  EXPECT_NEAR(car.SpeedKmh(), 15 * 3.6 * 1.3 * 0.5, 1e-9);
  s.RunSeconds(1);
  s.world.PostTimedMessage(1006, "1.3", id, 0, 0);
  s.world.PostTimedMessage(1006, "1.0", id, 0, 3);
  s.RunSeconds(2.5);
  EXPECT_DOUBLE_EQ(car.SpeedFactor(1006), 1.3);
  s.RunSeconds(0.6);
  EXPECT_DOUBLE_EQ(car.SpeedFactor(1006), 1);
  EXPECT_EQ(s.world.WaitingMessages(), 0u);
  // Bad values are refused with one line.
  const std::size_t lines = s.LogLines().size();
  s.world.PostTimedMessage(1005, "fast", id, 0, 0);
  s.world.PostTimedMessage(1005, "0.3", id, 0, std::nan(""));
  EXPECT_EQ(s.LogLines().size(), lines + 2);
  EXPECT_DOUBLE_EQ(car.SpeedFactor(1005), 0.5);
}

TEST_F(TrafficWorld, ADriverKindOfOneIsNoPlayerKindAndATrafficModelBindsItsBehaviour) {
  VehicleBody* net = s.world.CreateVehicle(VehicleKind::NetVehicle);
  EXPECT_TRUE(net->IsPlayerKind());
  net->SetDriverKind(1);
  EXPECT_FALSE(net->IsPlayerKind());
  net->LoadBodyFile("obj/ai_golf/ai_golf.zc");
  EXPECT_EQ(net->Entity().TypeName(), "block_car");
}

}  // namespace
}  // namespace racecore::headless
