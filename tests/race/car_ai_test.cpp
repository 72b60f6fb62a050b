// The AI racers' pacing against the player with scripted track gaps and
// ranks: the catch-up level, the rating correction, the eased-off top wheel
// spin of a leading AI, and the chances of its NOS bursts.

#include "race/car_support.h"

namespace racecore::race_test {
namespace {

class CarAiTest : public CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ai = GroupCars(s, "AI")[0];
    // The scripted body is built around the car's real one and then takes its place, so the tests
    // can set gap and rank by hand.
    aiBody.emplace(*ai->m_object);
    ai->m_object = &*aiBody;
    // Comes after the swap, so the race starts with the scripted body already in use.
    ai->RaceBegin(true);
  }
  void TearDown() override {
    // Gives the car its real body back before the fixture is torn down, so it isn't left pointing
    // to the scripted one. The check covers a setup that failed before a car was found.
    if (ai != nullptr) ai->m_object = aiReal();
    CarTest::TearDown();
  }
  // Looked up by entity id, because the car's own pointer leads to the scripted body during a
  // test.
  VehicleBody* aiReal() { return s.Body(ai->Entity()->EntityId()); }
  // The AI leads (rank 1) or trails (rank 6) the player (rank 3).
  void Place(double gap, bool aiAhead) {
    // The gap is a plain distance. Which car is in front comes from the two ranks.
    aiBody->trackGap = gap;
    aiBody->liveRank = aiAhead ? 1 : 6;
    body->liveRank = 3;
  }
  // Runs until the next pacing step has just run.
  void PacingStep() {
    // Past the one-second interval of the pacing, so the very next frame does a step.
    ai->m_aiTimer = 1.5;
    Frames(1);
  }

  Car* ai = nullptr;
  std::optional<ScriptedBody> aiBody;
};

struct PaceCase {
  const char* what;
  int mode;
  double gap;
  bool aiAhead;
  // The wanted lead in steps, where a negative value means staying behind the player.
  int aiDif;
  double level;  // from 3, after one step
};

// The gap is turned into steps and compared with the wanted lead. Too far ahead lowers the level
// by 1, as 150 / 50 = 3 against 2 gives 3 to 2. Too little raises it to 4. An exact match resets
// it to 0. 1000 m would be 20 steps, but the cap makes it 6, which matches the wish of 6.
TEST_F(CarAiTest, TheCatchUpLevelStepsTowardTheWantedLeadInStepsOfFiftyMetres) {
  const PaceCase cases[] = {
      {"2 steps ahead, wants 2", MODE_NORMAL, 100, true, 2, 0},
      {"3 steps ahead, wants 2", MODE_NORMAL, 150, true, 2, 2},
      {"1 step ahead, wants 2", MODE_NORMAL, 50, true, 2, 4},
      {"2 steps behind, wants -2", MODE_NORMAL, 100, false, -2, 0},
      {"2 steps behind, wants 0", MODE_NORMAL, 100, false, 0, 4},
      {"at most 6 steps", MODE_NORMAL, 1000, true, 6, 0},
      {"head-to-head: 20 m a step", MODE_PK, 40, true, 2, 0},
      {"0.8 steps otherwise", MODE_NORMAL, 40, true, 2, 4},
  };
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    info().m_Mode = c.mode;
    Place(c.gap, c.aiAhead);
    ai->m_aiDif = c.aiDif;
    // Set again for each case, because the step before has changed it. At 3 the three outcomes 0,
    // 2 and 4 can be told apart.
    ai->m_aiDnmLv = 3;
    PacingStep();
    EXPECT_EQ(ai->m_aiDnmLv, c.level);
  }
}

TEST_F(CarAiTest, APlayerRatedEightAboveTheBaseMakesEveryAiWantTwoStepsLess) {
  const LevelRow& row = *info().GetCurLevel();
  // The rating the player is measured against, taken from the base points of the current level.
  const double base = s.game.property_car.GetAICarRate(row.m_basePoint[0], row.m_basePoint[1]);
  ai->m_aiDif = 2;
  Place(0, true);
  for (const double above : {0.0, 8.0}) {
    SCOPED_TRACE(above);
    // At the base rating the wish stays 2, and a lead of 0 is too little, so 3 becomes 4. Eight
    // points more lower the wish to 0, which a lead of 0 meets, so the level resets.
    player->m_carRate = base + above;
    ai->m_aiDnmLv = 3;
    PacingStep();
    // 0 steps: below a wish of 2, equal to a wish of 0.
    EXPECT_EQ(ai->m_aiDnmLv, above == 0 ? 4 : 0);
  }
}

TEST_F(CarAiTest, TheLevelMovesOneASecondWithinSixAndALeadingAiSpinsItsWheelsLess) {
  const int wheel = *carproperty::IdOf("WHEEL_MAX_ANGULAR");
  const double spin = *ai->Tuned(wheel);
  ai->m_aiDif = 0;
  // 300 m ahead is 6 steps where 0 are wanted, so each pacing step lowers the level by 1.
  Place(300, true);
  s.RunSeconds(3.5);
  EXPECT_EQ(ai->m_aiDnmLv, -3);
  // Each level below 0 takes 3 off the wheel spin: 3 * 3 = 9 here, and 6 * 3 = 18 at the lower
  // limit.
  EXPECT_DOUBLE_EQ(*BodyOf(s, *ai).Tuning(wheel), spin - 9);
  // Six more seconds would lead to -9, but the level stops at -6.
  s.RunSeconds(6);
  EXPECT_EQ(ai->m_aiDnmLv, -6);
  EXPECT_DOUBLE_EQ(*BodyOf(s, *ai).Tuning(wheel), spin - 18);
  // With no gap the wish is met, so a single step brings the level back to 0 and restores the full
  // wheel spin.
  Place(0, true);
  PacingStep();
  EXPECT_EQ(ai->m_aiDnmLv, 0);
  EXPECT_DOUBLE_EQ(*BodyOf(s, *ai).Tuning(wheel), spin);

  Place(300, false);
  s.RunSeconds(9);
  EXPECT_EQ(ai->m_aiDnmLv, 6);
  EXPECT_DOUBLE_EQ(*BodyOf(s, *ai).Tuning(wheel), spin) << "a trailing AI keeps its own wheel spin";
}

struct ChanceCase {
  const char* what;
  double timer;  // the NOS clock before the frame
  double level;
  // The NOS starts when this is below the chance, so 0.3 no longer fires at a chance of 0.3.
  double draw;
  bool fires;
};

// Level 4 gives 4 * 0.1 = 0.4, and level 10 gives 1, so even a draw of 0.999 fires. Levels of 0
// and below share the chance of 0.06. At 2.9 on the clock one frame doesn't reach 3, so even a
// draw of 0 does nothing.
TEST_F(CarAiTest, NosChancesAreOnePointThreeFirstThenATenthPerLevelElseSixHundredths) {
  const ChanceCase cases[] = {
      {"first update, 0.29", 0, 0, 0.29, true},  {"first update, 0.3", 0, 0, 0.3, false},
      {"level 4, 0.39", 3.5, 4, 0.39, true},     {"level 4, 0.4", 3.5, 4, 0.4, false},
      {"level 0, 0.059", 3.5, 0, 0.059, true},   {"level 0, 0.06", 3.5, 0, 0.06, false},
      {"level -3, 0.059", 3.5, -3, 0.059, true}, {"10 m/s short of the pace", 3.5, 10, 0.999, true},
      {"3 s is not yet time", 2.9, 6, 0, false},
  };
  for (const ChanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends a burst left from the case before, which would otherwise hide whether this draw fired.
    ai->NosOver();
    ai->m_bAiNosInUse = false;
    ai->m_aiNosTimer = c.timer;
    ai->m_aiDnmLv = c.level;
    // Keeps the pacing step out of this frame, as it would change the level the case has just set.
    ai->m_aiTimer = 0;
    // The first draw decides whether the burst starts and the second sets its length, where 1
    // gives 6 seconds. A case that doesn't fire leaves draws behind, and they are used up at the
    // end of the round so the next case doesn't get them.
    s.engine.ScriptDraws({c.draw, 1});
    Frames(1);
    EXPECT_EQ(ai->m_bAiNosInUse, c.fires);
    if (c.fires) {
      EXPECT_NEAR(ai->m_aiNosDur, 6, 1e-9);
    }
    while (s.engine.ScriptedDrawsLeft() > 0) s.engine.RandomUnit();
  }
}

}  // namespace
}  // namespace racecore::race_test

namespace racecore::race_test {
namespace {

// An event in London whose first rival has a recorded score to pace toward.
class CarRivalTest : public RaceTest {
 protected:
  void SetUp() override {
    TutorialDone(true);
    s.game.events_manager.AddEvent("cup_7", LondonRobotEvent());
    // Fills the rival list of the event, which is then changed in place.
    s.game.events_manager.GetRivals("cup_7");
    std::vector<EventRival>& rivals = s.game.events_manager.PlayerList["cup_7"];
    ASSERT_FALSE(rivals.empty());
    // Changed before the level is loaded, so the rival's car is set up from the recorded score and
    // not as a robot.
    rivals[0].fields.insert_or_assign("bRob", false);
    rivals[0].fields.insert_or_assign("score", 95000.0);
    ASSERT_TRUE(LoadLevel(s, -1, 1));
    ASSERT_EQ(s.FireInput("ent_level", "Init"), 1);
    for (Car* car : GroupCars(s, "AI")) {
      if (car->m_posId == 1) rival = car;
    }
    ASSERT_NE(rival, nullptr);
    // Kept before the swap, both to put it back in TearDown and to read the tuning that really
    // reaches the vehicle.
    real = &BodyOf(s, *rival);
    body.emplace(*rival->m_object);
    rival->m_object = &*body;
    rival->RaceBegin(true);
  }
  void TearDown() override {
    if (rival != nullptr) rival->m_object = real;
  }

  Car* rival = nullptr;
  headless::HeadlessVehicle* real = nullptr;
  std::optional<ScriptedBody> body;
};

TEST_F(CarRivalTest, ARivalTenMetresASecondShortOfItsPaceSpeedsUpAndFiresNosAtEveryChance) {
  // With a pace of 30 the rival is 10 m/s short, and that difference becomes the level directly.
  // It isn't held within 6 as it is for the other AI cars.
  body->speedKmh = 72;  // 20 m/s
  body->pace = 30;
  const int speed = rival->m_speedLv;
  const int accl = rival->m_acclLv;
  // Both clocks are due, so one frame does the pacing step first and then the NOS draw with the
  // new level.
  rival->m_aiTimer = 1.5;
  rival->m_aiNosTimer = 3.5;
  // The step's two spreads, then the NOS draw and the burst's length.
  s.engine.ScriptDraws({0, 0, 0.999, 0});
  s.RunFrames(1);
  EXPECT_DOUBLE_EQ(rival->m_aiDnmLv, 10);
  EXPECT_EQ(rival->m_speedLv, speed + 1);
  EXPECT_EQ(rival->m_acclLv, accl + 1);
  // A level of 10 makes the chance 10 * 0.1 = 1, so the draw of 0.999 still fires.
  EXPECT_TRUE(rival->m_bAiNosInUse);
  const int power = *carproperty::IdOf("POWER");
  EXPECT_DOUBLE_EQ(*real->Tuning(power), *rival->Tuned(power) * 1.5) << "the start boost comes back with the step";

  // Now the rival is 10 m/s too fast, 10 - 20 = -10, and the extra speed level is taken back,
  // which leaves the value it started with.
  body->pace = 10;
  rival->m_aiTimer = 1.5;
  s.RunFrames(1);
  EXPECT_DOUBLE_EQ(rival->m_aiDnmLv, -10);
  EXPECT_EQ(rival->m_speedLv, speed);
}

}  // namespace
}  // namespace racecore::race_test
