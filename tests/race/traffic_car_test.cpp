// The traffic car: its start delay, its distance checks against the
// last-placed racer, headlight flashing, the crash blinking and the single
// hand-back to the pool.

#include "race/traffic_support.h"

namespace racecore::race_test {
namespace {

// Holds the racers still and switches the manager off, so the traffic a test sees is the car it
// placed through PlaceAhead, which calls CreateCar directly.
class TrafficCarTest : public TrafficTest {
 protected:
  void SetUp() override {
    Begin(1, 1);
    // The grid stands still: distances change only by the traffic car.
    for (Car* car : LevelOf(s)->m_carList) car->m_object->StopDriving();
    mgr().Switch(false);
  }
};

TEST_F(TrafficCarTest, ItStartsJustAfterATenthOfASecond) {
  PlaceAhead("golf", 250, 4);
  headless::HeadlessVehicle& golf = Traffic("golf");
  EXPECT_FALSE(golf.IsDriving());
  s.RunFrames(6);  // 0.1 s
  EXPECT_FALSE(golf.IsDriving());
  s.RunFrames(1);
  EXPECT_TRUE(golf.IsDriving());
}

// The car is oncoming, so a false m_bApproach after 0.32 s comes from the first check having no
// earlier distance to compare, not from a real gap. By 0.65 s a second check has two distances.
TEST_F(TrafficCarTest, TheFirstCheckCountsAsMovingAwayThenRealDistancesDecide) {
  PlaceAhead("golf", 250, 4, /*withRace=*/false);
  BlockCar& golf = TrafficCar("golf");
  s.RunSeconds(0.32);
  EXPECT_FALSE(golf.m_bApproach);
  EXPECT_GT(golf.m_dist2, 0);
  s.RunSeconds(0.33);
  // Oncoming, it closes in on the grid.
  EXPECT_TRUE(golf.m_bApproach);
  EXPECT_EQ(golf.m_apartTimer, 0);
}

struct HandBackCase {
  const char* what;
  double ahead;
  bool withRace;
  bool crash;
  // Zero is a marker rather than a time; the test adds half a second of slack to the other values,
  // so 4.2 accepts up to 4.7.
  double handedBackBy;  // seconds, 0: not handed back within 8 s
};

TEST_F(TrafficCarTest, HandBackByDistanceOrCrashOnlyOnce) {
  const HandBackCase cases[] = {
      {"moving away far ahead", 250, true, false, 5},      {"moving away but within 173 m", 20, true, false, 0},
      {"oncoming, closing in", 250, false, false, 0},      {"crashed", 250, false, true, 4.2},
      {"crashed while moving away", 250, true, true, 4.2},
  };
  for (const HandBackCase& c : cases) {
    // The tally is expected to be exactly 0 or 1 for each case, so each must start from a fresh
    // Init.
    mgr().Init();
    mgr().Switch(false);
    PlaceAhead("car", c.ahead, 4, c.withRace);
    const std::string name = mgr().PoolNames().back();
    BlockCar& car = TrafficCar(name);
    // Index 34 is the wheel's top spin (kWheelMaxAngular in tuning_test.cpp). At zero the car
    // stays within 173 m for the whole run.
    if (c.withRace && c.ahead < 100) Traffic(name).SetTuning(34, 0);  // it crawls
    if (c.crash) {
      // The start delay is just over 0.1 s, so the crash hits a car already driving, and the time
      // measured below starts at the crash.
      s.RunSeconds(0.2);
      car.Event_OnCollision(Value{1.0}, Value{10.0});
    }
    double at = 0;
    for (int frame = 0; frame < 60 * 8 && at == 0; ++frame) {
      s.Frame(1.0 / 60);
      if (car.m_bHidden) at = (frame + 1) / 60.0;
    }
    if (c.handedBackBy == 0) {
      EXPECT_EQ(at, 0) << c.what;
    } else {
      EXPECT_GT(at, 0) << c.what;
      EXPECT_LE(at, c.handedBackBy + 0.5) << c.what;
    }
    // Two more seconds give a second hand-back the chance to show, as a count below zero or a
    // tally of 2.
    s.RunSeconds(2);
    EXPECT_GE(mgr().CountOf("car"), 0) << c.what;
    EXPECT_EQ(mgr().Tally().handedBack, c.handedBackBy == 0 ? 0 : 1) << c.what;
  }
}

TEST_F(TrafficCarTest, ACrashBlinksFromOneSecondAndAWallChangesNothing) {
  PlaceAhead("golf", 250, 4, false);
  headless::HeadlessVehicle& body = Traffic("golf");
  BlockCar& golf = TrafficCar("golf");
  golf.Event_OnCollision(Value{-1.0}, Value{20.0});
  EXPECT_FALSE(golf.m_bInCrash);
  golf.Event_OnCollision(Value{2.0}, Value{20.0});
  EXPECT_TRUE(golf.m_bInCrash);
  s.RunSeconds(0.95);
  EXPECT_FALSE(body.HazardBlink());
  s.RunSeconds(0.1);
  EXPECT_TRUE(body.HazardBlink());
  s.RunSeconds(3.1);
  EXPECT_FALSE(body.HazardBlink());
  EXPECT_EQ(mgr().StateOf("golf"), STATE_OUTOF_STAGE);
  EXPECT_FALSE(body.IsShownInWorld());
  EXPECT_EQ(mgr().Tally().crashes, 1);
}

TEST_F(TrafficCarTest, AnOncomingCarFlashesItsLightsAndOneWithTheRaceNever) {
  struct Case {
    bool withRace;
    bool flashes;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    mgr().Init();
    mgr().Switch(false);
    PlaceAhead("taxi_1", 250, 4, c.withRace);
    const std::string name = mgr().PoolNames().back();
    headless::HeadlessVehicle& body = Traffic(name);
    int toggles = 0;
    bool last = false;
    for (int frame = 0; frame < 60 * 3; ++frame) {
      s.Frame(1.0 / 60);
      // A slot that has not been set yet counts as off.
      const auto it = body.Looks().slots.find("light_head_l");
      const bool on = it != body.Looks().slots.end() && it->second;
      // Counts changes of state, so one full flash is two toggles and more than four needs a third
      // flash to begin.
      if (on != last) ++toggles;
      last = on;
    }
    EXPECT_EQ(toggles > 4, c.flashes) << c.withRace;
  }
}

TEST_F(TrafficCarTest, WithoutARacerToMeasureAgainstTheCheckWaits) {
  PlaceAhead("golf", 250, 4);
  LevelOf(s)->m_carRankList.clear();
  BlockCar& golf = TrafficCar("golf");
  // Six seconds outlast the 5.5 s within which a car moving away from 250 m is handed back when
  // there is a racer to measure against.
  s.RunSeconds(6);
  EXPECT_EQ(golf.m_dist2, 0);
  EXPECT_FALSE(golf.m_bHidden);
}

}  // namespace
}  // namespace racecore::race_test
