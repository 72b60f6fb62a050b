// The vehicle model: speeds from the tuning, caps, jumps, the driver and the
// auto-pilot, boosts, live ranks, gaps and paces, and one result per seed.

#include "headless/vehicle_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "world/world_rig.h"

namespace racecore::headless {
namespace {

using ::testing::HasSubstr;
using testing::TrackLevel;
using testing::WorldRig;

// Each test builds its own rig, puts bodies on a start grid, tunes them, steps the world in frames
// and compares speed, progress or rank with values worked out from the tuning. Rival bodies drive
// themselves once started, while a player's body needs an active driver or the auto-pilot. Speeds
// are in m/s unless the method says km/h, and 60 default frames make one second. Tests that count
// log lines clear the journal or the probe log first, so that lines from the setup don't count.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A long narrow loop of 2140 m without caps, so top speeds are reached.
const std::string kOval =
    R"(<level><path name="Railway_path" closed="true" width="14">
      <point x="0" y="0" z="0"/><point x="0" y="0" z="1000"/><point x="-20" y="0" z="1000"/>
      <point x="-20" y="0" z="-50"/><point x="0" y="0" z="-50"/></path></level>)";

// Adds a loaded track and grid placement to the world rig. The car kind is registered before the
// load, so a test can later bind it with ReinitScript and see OnImpact in the log.
struct CarRig : WorldRig {
  explicit CarRig(const std::string& level = kOval, std::uint64_t seed = 1) : WorldRig(seed) {
    Kind("car", {.events = {"OnImpact"}});
    EXPECT_TRUE(Load(level));
  }
  // A body on the track at a grid slot (rows of two behind the start line).
  HeadlessVehicle& Car(VehicleKind kind, int slot, bool race = true) {
    // The world hands out the base type; the cast is unchecked and relies on the headless world
    // making headless vehicles.
    auto* body = static_cast<HeadlessVehicle*>(world.CreateVehicle(kind));
    // Even slots stand left at x -3, odd ones right at x 3. The integer division puts two slots in
    // a row: slot 5 gives row 2, so z is -8 - 16 = -24.
    body->Entity().SetPosition({slot % 2 == 0 ? -3.0 : 3.0, 0, -8.0 - 8.0 * (slot / 2)});
    body->FollowTrack("Railway_path");
    // A body left out of the race still drives but takes no live rank.
    if (race) world.RegisterRaceVehicle(*body);
    body->StartDriving();
    return *body;
  }
  // The mass has a default so that most tests can set acceleration by power alone: 2480 over 1240
  // is a ratio of 2.
  void Tune(HeadlessVehicle& body, double wheelSpin, double power, double mass = 1240) {
    body.SetTuning(kTuningWheelMaxAngular, wheelSpin);
    body.SetTuning(kTuningPower, power);
    body.SetTuning(kTuningChassisMass, mass);
  }
  // Ranks come in the order the bodies were created in the world, not sorted, and unregistered
  // bodies are skipped.
  std::vector<int> Ranks() {
    std::vector<int> ranks;
    for (std::size_t i = 0; i < world.Vehicles().BodyCount(); ++i) {
      HeadlessVehicle& body = world.Vehicles().Body(i);
      if (body.IsRegistered()) ranks.push_back(body.LiveRank());
    }
    return ranks;
  }
};

TEST(VehicleModel, TopSpeedIsTheWheelSpinTimesTheWheelRadiusAndAccelerationPowerOverMass) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::RivalVehicle, 0);
  rig.Tune(car, 200, 2480, 1240);
  EXPECT_DOUBLE_EQ(car.WheelRadius(), 0.3);
  // 200 rad/s times the 0.3 m radius is 60 m/s.
  EXPECT_DOUBLE_EQ(car.TopSpeedMs(), 60);
  EXPECT_DOUBLE_EQ(car.AccelerationMs2(), 2.7 * 2);
  // One second at 2.7 * 2480 / 1240 = 5.4 m/s² from standstill.
  rig.Frames(60);
  EXPECT_NEAR(car.SpeedMs(), 5.4, 1e-9);
  EXPECT_NEAR(car.SpeedKmh(), 5.4 * 3.6, 1e-9);
  // Reaching 60 m/s takes about 11.1 s at this rate, so 15 s more is enough, and the speed must
  // then sit exactly on the top speed.
  rig.Frames(60 * 15);
  EXPECT_DOUBLE_EQ(car.SpeedMs(), 60);
  EXPECT_DOUBLE_EQ(car.SpeedKmh(), 216);
}

TEST(VehicleModel, EveryTuningValueIsKeptAndReadBackAsGiven) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::PlayerVehicle, 0);
  // An id that was not set reads as no value, which differs from a stored 0.
  EXPECT_EQ(car.Tuning(18), std::nullopt);
  for (int id = 0; id < kTuningCount; ++id) car.SetTuning(id, id * 10.5);
  for (int id = 0; id < kTuningCount; ++id) EXPECT_EQ(car.Tuning(id), id * 10.5) << id;
  EXPECT_EQ(car.TuningByKey("POWER"), 27 * 10.5);
  EXPECT_EQ(car.TuningByKey("NO_SUCH_KEY"), std::nullopt);
  // Even a NaN is stored and returned as given, so the model has to guard against it where the
  // value is used, not where it is set.
  car.SetTuning(kTuningPower, kNaN);
  EXPECT_TRUE(std::isnan(*car.Tuning(kTuningPower)));
  rig.journal.Clear();
  // Ids outside the range are dropped, with one log line each.
  car.SetTuning(35, 1);
  car.SetTuning(-1, 1);
  EXPECT_EQ(car.Tuning(35), std::nullopt);
  EXPECT_EQ(rig.Logs().size(), 2u);
}

TEST(VehicleModel, BadTuningValuesKeepSpeedsFiniteAndNeverBelowZero) {
  // The list aims at the arithmetic: a mass of 0 would divide by zero, 2.7 times a power of 1e308
  // exceeds the double range, and negative values could drive a speed below zero.
  const double values[] = {kNaN, kInf, -kInf, -5, 0, 1e308, -1e308, 1e-308};
  for (const int id : {kTuningWheelMaxAngular, kTuningPower, kTuningChassisMass}) {
    for (const double value : values) {
      // A fresh rig for each id and value keeps one bad value from leaking into the next case.
      CarRig rig;
      HeadlessVehicle& rival = rig.Car(VehicleKind::RivalVehicle, 0);
      HeadlessVehicle& player = rig.Car(VehicleKind::PlayerVehicle, 1);
      // Without an active driver the player's car would stand still, and the bad values would not
      // be tried on a driven car.
      player.Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
      for (HeadlessVehicle* car : {&rival, &player}) {
        car->SetTuning(id, value);
        // The same bad value also goes in as the boost percentage.
        car->SetBoost(value, 2);
      }
      for (int frame = 0; frame < 400; ++frame) {
        // Checked after each frame, since a speed that dips below zero and recovers would go
        // unseen at the end.
        rig.Frames(1);
        for (HeadlessVehicle* car : {&rival, &player}) {
          ASSERT_TRUE(std::isfinite(car->SpeedKmh())) << id << " " << value;
          ASSERT_GE(car->SpeedKmh(), 0) << id << " " << value;
          ASSERT_TRUE(std::isfinite(car->Progress())) << id << " " << value;
          const Vector3 at = car->ReadPosition();
          ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        }
      }
    }
  }
}

TEST(VehicleModel, BetterTuningIsFaster) {
  CarRig rig;
  HeadlessVehicle& slow = rig.Car(VehicleKind::RivalVehicle, 0);
  HeadlessVehicle& fast = rig.Car(VehicleKind::RivalVehicle, 1);
  // 226.9 * 0.3 is 68.07 m/s, or about 245 km/h. Both cars start in the first row, 8 m behind the
  // line, so neither has a head start.
  rig.Tune(slow, 226.9, 2300);  // 245 km/h
  rig.Tune(fast, 273.1, 2800);  // 295 km/h, more power
  rig.Frames(60 * 30);
  EXPECT_GT(fast.Progress(), slow.Progress() + 100);
  EXPECT_EQ(fast.LiveRank(), 1);
  EXPECT_EQ(slow.LiveRank(), 2);
}

TEST(VehicleModel, LiveRankIsAPermutationOfEveryRaceCarOverAWholeRace) {
  CarRig rig;
  std::vector<HeadlessVehicle*> cars;
  for (int slot = 0; slot < 5; ++slot) {
    cars.push_back(&rig.Car(VehicleKind::RivalVehicle, slot));
    // Top speeds run from 60 to 66 m/s, while power cycles through 2300, 2400 and 2500, so the car
    // with the best acceleration is not the one with the highest top speed.
    rig.Tune(*cars.back(), 200 + 5 * slot, 2300 + 100 * (slot % 3));
  }
  cars.push_back(&rig.Car(VehicleKind::PlayerVehicle, 5));
  cars.back()->Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 0.3};
  // A traffic car takes no rank.
  HeadlessVehicle& traffic = rig.Car(VehicleKind::TrafficVehicle, 2, false);
  for (int frame = 0; frame < 60 * 90; ++frame) {
    rig.Frames(1);
    if (frame == 600) cars[2]->StopDriving();  // eliminated: stands, still ranked
    if (frame == 900) cars[5]->SetAutoPilot(true);
    // Sorting and comparing with 1 to 6 proves that no rank is shared or left out, whoever holds
    // it.
    std::vector<int> ranks = rig.Ranks();
    std::sort(ranks.begin(), ranks.end());
    ASSERT_EQ(ranks, (std::vector<int>{1, 2, 3, 4, 5, 6})) << frame;
  }
  EXPECT_EQ(traffic.LiveRank(), 0);
  EXPECT_EQ(cars[2]->LiveRank(), 6);  // lapped by everyone
  // Lap-aware: the leader is laps ahead of the stopped car.
  HeadlessVehicle* leader = *std::find_if(cars.begin(), cars.end(), [](auto* c) { return c->LiveRank() == 1; });
  EXPECT_GT(leader->Lap(), cars[2]->Lap() + 1);
  // The gap counts whole laps: the shortest way between two points on this 2140 m loop is at most
  // 1070 m, so a result above 2000 can't come from positions within one lap.
  EXPECT_GT(leader->TrackGap(*cars[2]), 2000);
}

TEST(VehicleModel, OneSeedAndFrameLengthGiveOneResult) {
  // Each call builds its own world, so two runs share nothing but their arguments. 1200 frames of
  // 1/60 s and 600 frames of 1/30 s both cover 20 s.
  const auto race = [](std::uint64_t seed, double frame, int frames) {
    CarRig rig(kOval, seed);
    std::vector<HeadlessVehicle*> cars;
    for (int slot = 0; slot < 6; ++slot) {
      cars.push_back(&rig.Car(VehicleKind::RivalVehicle, slot));
      rig.Tune(*cars.back(), 210 + slot, 2400);
    }
    rig.Frames(frames, frame);
    std::vector<double> state;
    for (HeadlessVehicle* car : cars) {
      state.push_back(car->Progress());
      state.push_back(car->Lane());
      state.push_back(car->LiveRank());
    }
    return state;
  };
  // The values are compared exactly, without a tolerance, so any change in the order of draws or
  // of floating-point steps between runs shows up.
  EXPECT_EQ(race(7, 1.0 / 60, 1200), race(7, 1.0 / 60, 1200));
  EXPECT_NE(race(7, 1.0 / 60, 1200), race(8, 1.0 / 60, 1200));
  // The model steps at 1/60 s whatever the frame length.
  EXPECT_EQ(race(7, 1.0 / 60, 1200), race(7, 1.0 / 30, 600));
}

TEST(VehicleModel, SelfDrivenCarsBrakeForCapsAndEveryCarLosesSpeedAboveOne) {
  // 90 km/h = 25 m/s on the stretch from z 500 to z 600.
  const std::string capped = R"(<level><path name="Railway_path" closed="true">
      <point x="0" y="0" z="0"/><point x="0" y="0" z="500" cap="90"/><point x="0" y="0" z="600"/>
      <point x="0" y="0" z="1000"/><point x="-20" y="0" z="1000"/><point x="-20" y="0" z="-50"/>
      <point x="0" y="0" z="-50"/></path></level>)";
  CarRig rig(capped);
  HeadlessVehicle& rival = rig.Car(VehicleKind::RivalVehicle, 0);
  HeadlessVehicle& player = rig.Car(VehicleKind::PlayerVehicle, 1);
  // 250 * 0.3 gives a top speed of 75 m/s, three times the cap, so both cars reach the stretch too
  // fast unless they slow down for it.
  rig.Tune(rival, 250, 3000);
  rig.Tune(player, 250, 3000);
  player.Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
  double rivalMaxInCap = 0;
  double playerEntry = 0;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    rig.Frames(1);
    const double d = rival.Progress();
    // Takes the highest speed over the whole stretch, so the rival must have finished braking
    // before 500 m.
    if (d > 500 && d < 600) rivalMaxInCap = std::max(rivalMaxInCap, rival.SpeedMs());
    // Zero means not entered yet, so just the first frame past 500 m is recorded.
    if (playerEntry == 0 && player.Progress() > 500) playerEntry = player.SpeedMs();
    // The player is held to the cap only over the last 20 m, because it needs the first part of
    // the stretch to lose its speed.
    if (player.Progress() > 580 && player.Progress() < 600) {
      EXPECT_LE(player.SpeedMs(), 25 + 1e-9);
    }
  }
  // Shows that the rival did drive through the stretch; otherwise the maximum would still be 0 and
  // the next check would pass without testing anything.
  EXPECT_GT(rivalMaxInCap, 0);
  EXPECT_LE(rivalMaxInCap, 25 + 1e-9);
  // The player's driver doesn't brake ahead: it enters fast and scrubs down.
  EXPECT_GT(playerEntry, 40);
}

TEST(VehicleModel, AJumpThrowsTheCarAndItsLandingIsAnImpact) {
  // The jump sits on the track's second point, 50 m past the start line, and its value is the
  // flight time in seconds.
  CarRig rig(TrackLevel("", R"( jump="0.5")"));
  HeadlessVehicle& car = rig.Car(VehicleKind::RivalVehicle, 0);
  // Binding the behaviour writes an Init line, which must be cleared because the loop below ends
  // at the first line in the log.
  car.ReinitScript("car");
  rig.log.clear();
  double highest = 0;
  int airborne = 0;
  // Stops at the landing's event, or after 30 s if none comes. The landing frame is no longer
  // airborne, so the count is exactly 0.5 * 60 = 30.
  for (int frame = 0; frame < 60 * 30 && rig.log.empty(); ++frame) {
    rig.Frames(1);
    if (car.IsAirborne()) ++airborne;
    highest = std::max(highest, car.ReadPosition().y);
  }
  EXPECT_EQ(airborne, 30);  // 0.5 s
  EXPECT_GT(highest, 0.2);
  EXPECT_THAT(rig.log, ::testing::ElementsAre(HasSubstr("event OnImpact")));
  EXPECT_DOUBLE_EQ(car.ReadPosition().y, 0);
}

TEST(VehicleModel, APlayerBodyGoesByItsDriverOrTheAutoPilotAndOtherwiseCoasts) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::PlayerVehicle, 0);
  rig.Tune(car, 200, 2480);
  rig.Frames(60);
  EXPECT_EQ(car.SpeedMs(), 0);  // nobody drives
  car.Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 1};
  rig.Frames(120);
  const double driven = car.SpeedMs();
  // Two seconds at 5.4 m/s² give 10.8 m/s.
  EXPECT_NEAR(driven, 10.8, 1e-6);
  // The road is 14 m wide, so its edge is 7 m from the middle, and the lane stops 1 m short of it.
  EXPECT_DOUBLE_EQ(car.Lane(), 6);  // steered to the road's edge
  // The throttle stays at 1, so the loss of 2 m/s over the next second shows that an inactive
  // driver's pedals are ignored.
  car.Driver().active = false;
  rig.Frames(60);
  EXPECT_NEAR(car.SpeedMs(), driven - 2, 1e-6);  // coasting
  car.SetAutoPilot(true);
  EXPECT_TRUE(car.IsAutoPilot());
  rig.Frames(60);
  EXPECT_GT(car.SpeedMs(), driven);
  car.SetAutoPilot(false);
  car.Driver() = {.active = true, .throttle = 0, .brake = 1, .steer = 0};
  // Two seconds of full brake must end at exactly 0, without running backwards.
  rig.Frames(120);
  EXPECT_EQ(car.SpeedMs(), 0);
  car.Driver() = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
  // StopDriving outranks an active driver at full throttle.
  car.StopDriving();
  rig.Frames(60);
  EXPECT_EQ(car.SpeedMs(), 0);  // held still
  EXPECT_FALSE(car.IsDriving());
}

TEST(VehicleModel, BoostsRaiseTopSpeedAndAccelerationUntilEnded) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::RivalVehicle, 0);
  rig.Tune(car, 200, 2480);
  // The first argument is a percentage and the second the level. With 50, acceleration becomes 5.4
  // * 1.5 = 8.1 and top speed 60 * 1.5 = 90.
  car.SetBoost(50, 2);
  EXPECT_EQ(car.BoostLevel(), 2);
  rig.Frames(60);
  EXPECT_NEAR(car.SpeedMs(), 5.4 * 1.5, 1e-9);
  rig.Frames(60 * 20);
  EXPECT_NEAR(car.SpeedMs(), 90, 1e-9);
  car.SetBoost(0, 0);
  EXPECT_EQ(car.BoostLevel(), 0);
  // Ending the boost lowers the limit under the current 90 m/s, and the car must be back at its
  // plain top speed within 10 s.
  rig.Frames(60 * 10);
  EXPECT_NEAR(car.SpeedMs(), 60, 1e-9);
}

TEST(VehicleModel, PlacingFollowsTheTrackFromBehindTheStartLine) {
  CarRig rig(TrackLevel(""));
  HeadlessVehicle& car = rig.Car(VehicleKind::RivalVehicle, 1);
  EXPECT_EQ(car.Track(), rig.world.Path("Railway_path"));
  // Behind the start line progress is negative rather than 392 on the 400 m lap, so a car on the
  // grid hasn't gained a lap's distance over one past the line.
  EXPECT_DOUBLE_EQ(car.Progress(), -8);
  EXPECT_DOUBLE_EQ(car.Lane(), 3);
  EXPECT_EQ(car.Lap(), 0);
  EXPECT_EQ(car.ReadPosition(), (Vector3{3, 0, -8}));
  EXPECT_EQ(car.Entity().Position(), car.ReadPosition());
  EXPECT_EQ(car.Entity().Forward(), (Vector3{0, 0, 1}));  // along the closing stretch
  // Laid on a slot again in a later lap: stays in that lap.
  rig.Frames(60 * 40);
  const int lap = car.Lap();
  // A new position moves the car within its current lap, without resetting the lap count. The
  // height of -0.2 is below the road, which gives SettleOnGround something to correct.
  car.Entity().SetPosition({0, -0.2, 50});
  EXPECT_EQ(car.Lap(), lap);
  car.SettleOnGround();
  EXPECT_DOUBLE_EQ(car.ReadPosition().y, 0);
  rig.journal.Clear();
  // The level has no such path, so the call is refused with one line.
  car.FollowTrack("camera1_pos");
  EXPECT_THAT(rig.Logs(), ::testing::ElementsAre(HasSubstr("no closed path camera1_pos")));
}

TEST(VehicleModel, PaceForScoreAndTrackGap) {
  CarRig rig(TrackLevel(""));
  HeadlessVehicle& a = rig.Car(VehicleKind::RivalVehicle, 0);
  HeadlessVehicle& b = rig.Car(VehicleKind::RivalVehicle, 5);
  // Two laps of 400 m are 800 m, and a score of 40000 ms is 40 s, so the pace is 20 m/s. A zero,
  // negative or NaN score, or no laps, gives 0.
  EXPECT_DOUBLE_EQ(a.PaceForScore(40000, 2), 20);
  EXPECT_DOUBLE_EQ(a.PaceForScore(0, 2), 0);
  EXPECT_DOUBLE_EQ(a.PaceForScore(-1, 2), 0);
  EXPECT_DOUBLE_EQ(a.PaceForScore(kNaN, 2), 0);
  EXPECT_DOUBLE_EQ(a.PaceForScore(40000, 0), 0);
  // 4e8 m over 1e-303 s would overflow to infinity, so the pace has to be bounded.
  EXPECT_TRUE(std::isfinite(a.PaceForScore(1e-300, 1000000)));
  // Slot 0 stands at -8 and slot 5 at -24; the gap is a distance, the same from either side.
  EXPECT_DOUBLE_EQ(a.TrackGap(b), 16);
  EXPECT_DOUBLE_EQ(b.TrackGap(a), 16);
  // This body follows no track, so it has neither a gap nor a pace, and both calls answer 0.
  auto* loose = static_cast<HeadlessVehicle*>(rig.world.CreateVehicle(VehicleKind::RivalVehicle));
  EXPECT_EQ(a.TrackGap(*loose), 0);
  EXPECT_EQ(loose->PaceForScore(40000, 2), 0);
}

TEST(VehicleModel, PauseFreezesBodies) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::RivalVehicle, 0);
  rig.Frames(60);
  const double progress = car.Progress();
  rig.world.Pause();
  rig.Frames(120);
  EXPECT_EQ(car.Progress(), progress);
  rig.world.Resume();
  // A single frame after resuming must already move the car, which shows that the pause kept its
  // speed.
  rig.Frames(1);
  EXPECT_GT(car.Progress(), progress);
}

TEST(VehicleBodies, ReinitScriptBindsAFreshBehaviourAndKeepsTheLooks) {
  CarRig rig;
  HeadlessVehicle& car = rig.Car(VehicleKind::PlayerVehicle, 0);
  EXPECT_TRUE(car.IsPlayerKind());
  EXPECT_FALSE(rig.Car(VehicleKind::RivalVehicle, 1).IsPlayerKind());
  EXPECT_TRUE(rig.Car(VehicleKind::NetVehicle, 2).IsPlayerKind());
  EntityBehaviour* first = car.ReinitScript("car");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(rig.world.ScriptOf(car.Entity()), first);
  EXPECT_EQ(first->Entity(), &car.Entity());
  EXPECT_EQ(car.Entity().TypeName(), "car");
  EntityBehaviour* second = car.ReinitScript("car");
  EXPECT_NE(second, first);
  EXPECT_EQ(car.Entity().Script(), second);
  // The two lines expected below come from the unknown kind and the empty body file, one each.
  rig.journal.Clear();
  EXPECT_EQ(car.ReinitScript("nothing"), nullptr);
  EXPECT_FALSE(car.LoadBodyFile(""));
  EXPECT_EQ(rig.Logs().size(), 2u);
  EXPECT_TRUE(car.LoadBodyFile("obj/audi_tt/audi_tt.zc"));
  car.SetBodyColor(2, 0.5, 0.25, 1);
  car.DetachSlot("NOS1");
  car.AttachSlot("night_1");
  car.SetChaseOffset(0, 0.8, -4.5, 12.0 / 11);
  car.SetSeat(3);
  car.SetAuthority(false);
  const BodyLooks& looks = car.Looks();
  EXPECT_EQ(looks.bodyFile, "obj/audi_tt/audi_tt.zc");
  EXPECT_EQ(looks.colors[2], (std::array<double, 3>{0.5, 0.25, 1}));
  // A detached slot stays in the map as false instead of being removed, so it can be told apart
  // from a slot that was not touched.
  EXPECT_EQ(looks.slots.at("NOS1"), false);
  EXPECT_EQ(looks.slots.at("night_1"), true);
  EXPECT_EQ(looks.chaseOffset[3], 12.0 / 11);
  EXPECT_EQ(looks.seat, 3);
  EXPECT_FALSE(looks.authority);
}

}  // namespace
}  // namespace racecore::headless
