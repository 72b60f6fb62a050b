// The player's NOS: the button's steps and the low-tank warning, the burn of
// each state, the queue's inflow and its cut at a full tank, collisions that
// end NOS, and an AI racer's bursts.

#include <cmath>

#include "race/car_support.h"

namespace racecore::race_test {
namespace {

using CarNosTest = CarTest;

// One press with `tank` NOS left should lead to `state`. The limit is strict, so exactly 5 does
// not start.
struct StartCase {
  double tank;
  int state;
};

TEST_F(CarNosTest, ATankOfFiveOnlyWarnsAndFivePointOneStartsNos) {
  for (const StartCase& c : {StartCase{0, 0}, StartCase{5, 0}, StartCase{5.1, 1}}) {
    SCOPED_TRACE(c.tank);
    // Each press must begin from state 0, since a press during NOS steps to the next state instead
    // of testing the tank.
    player->NosOver();
    player->m_NosValue = c.tank;
    player->OnNos();
    EXPECT_EQ(player->m_NosState, c.state);
    EXPECT_EQ(real->BoostLevel(), c.state);
  }
}

// No frames run between the presses, so the tank does not burn down and only the button changes
// the state.
TEST_F(CarNosTest, TheButtonStepsOffNosStrongNosOffWithHalfAndFullBoostAndTheirFlames) {
  player->m_NosValue = 100;
  const double strength = Get_protection(player->m_nosAddition);
  player->OnNos();
  EXPECT_EQ(player->GetNosState(), 1);
  EXPECT_DOUBLE_EQ(real->Boost(), strength * 0.5);
  EXPECT_TRUE(real->Looks().slots.at("NOS1"));
  ASSERT_NE(real->EffectsAt("nos_open_1"), nullptr);
  EXPECT_NE(real->EffectsAt("nos_open_1")->Find("scene/effects/daoju/dec_weiqi_open.zdx"), nullptr);
  EXPECT_EQ(real->CarLoops().size(), 1u);

  player->OnNos();
  EXPECT_EQ(player->GetNosState(), 2);
  EXPECT_DOUBLE_EQ(real->Boost(), strength);
  EXPECT_EQ(real->BoostLevel(), 2);
  EXPECT_TRUE(real->Looks().slots.at("NOS10"));
  // The stronger flame replaces the weaker one; the two are not lit together.
  EXPECT_FALSE(real->Looks().slots.at("NOS1"));

  player->OnNos();
  EXPECT_EQ(player->GetNosState(), 0);
  EXPECT_EQ(real->Boost(), 0);
  EXPECT_FALSE(real->Looks().slots.at("NOS10"));
  // The closing effect is looked up at a different slot from the opening one, nos_open_2 instead
  // of nos_open_1.
  EXPECT_NE(real->EffectsAt("nos_open_2")->Find("scene/effects/daoju/dec_weiqi_close_heavy.zdx"), nullptr);
  EXPECT_TRUE(real->CarLoops().empty());
}

// `presses` is also the state reached. A tank of 100 lasting 10 or 5 seconds means a burn of 10 or
// 20 a second.
struct BurnCase {
  int presses;
  double seconds;
};

TEST_F(CarNosTest, AFullTankBurnsTenSecondsAtStateOneAndFiveAtStateTwo) {
  for (const BurnCase& c : {BurnCase{1, 10}, BurnCase{2, 5}}) {
    SCOPED_TRACE(c.presses);
    player->m_NosValue = 100;
    for (int k = 0; k < c.presses; ++k) player->OnNos();
    ASSERT_EQ(player->m_NosState, c.presses);
    const int frames = static_cast<int>(std::lround(c.seconds * 60));
    Frames(frames - 1);
    EXPECT_EQ(player->m_NosState, c.presses) << "still burning a frame before the end";
    // Two frames, one past the computed end, leave room for rounding in the summed burn.
    Frames(2);
    EXPECT_EQ(player->m_NosState, 0);
    EXPECT_EQ(real->BoostLevel(), 0);
    // The tolerance is wider than one frame's burn, which is 20 / 60 = 0.33 at state 2.
    EXPECT_NEAR(player->m_NosValue, 0, 0.5);
  }
}

// Each frame moves 80 / 60 = 1.33 from queue to tank, so 30 frames bring 40. Once the tank is
// full, what is left in the queue goes to 0.
struct QueueCase {
  double tank;
  double queued;
  int frames;
  double tankAfter;
  double queueAfter;
};

TEST_F(CarNosTest, TheQueueFlowsInAtEightyASecondAndIsDroppedAtAFullTank) {
  const QueueCase cases[] = {
      {0, 100, 30, 40, 60},  // half a second: 40 in
      {90, 40, 8, 100, 0},   // full after 7.5 frames: the rest of the queue is lost
      {100, 10, 1, 100, 0},  // a full tank takes nothing
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.tank);
    player->m_NosValue = c.tank;
    // The first case leaves 60 in the queue, which would otherwise flow into the second.
    player->m_nosIncre = 0;
    player->AddNos(c.queued);
    Frames(c.frames);
    EXPECT_NEAR(player->m_NosValue, c.tankAfter, 1e-9);
    EXPECT_NEAR(player->m_nosIncre, c.queueAfter, 1e-9);
  }
}

TEST_F(CarNosTest, AMirroredLanCarTakesItsTankAndStateFromTheRoom) {
  player->m_bServer = false;
  player->AddNos(50);
  EXPECT_EQ(player->m_nosIncre, 0) << "only the simulating device queues NOS";
  // The room sends the tank in hundredths, so 4200 reads as 42; the second value is the state. The
  // flame follows as if the button had been pressed.
  EXPECT_EQ(Raise(*player, "UpdateNos", 4200.0, 1.0), 1);
  EXPECT_DOUBLE_EQ(player->m_NosValue, 42);
  EXPECT_EQ(player->m_NosState, 1);
  EXPECT_TRUE(real->Looks().slots.at("NOS1"));
}

TEST_F(CarNosTest, ANosStateThatIsNoNumberOrNoStateIsRefusedWithOneLine) {
  // A value of the wrong type, a number outside the states 0 to 2, and an empty value. The event
  // still returns 1, so a refusal shows only in the log and the unchanged state.
  for (const Value& bad : {Value{std::string("fast")}, Value{3.0}, Value{}}) {
    const std::size_t mark = Mark();
    EXPECT_EQ(Raise(*player, "OnNosControl", bad, 0.0), 1);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u);
    EXPECT_EQ(player->m_NosState, 0);
  }
}

// Both limits are strict: 15 keeps NOS and 30 stays silent. Between them NOS ends without a voice.
struct HitCase {
  double speedChange;
  bool nosEnds;
  bool voice;
};

TEST_F(CarNosTest, ASpeedChangeOfFifteenKeepsNosFifteenPointFiveEndsItAndTheVoiceNeedsAboveThirty) {
  const HitCase cases[] = {{15, false, false}, {15.5, true, false}, {30, true, false}, {30.5, true, true}};
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.speedChange);
    player->m_NosValue = 100;
    // The first case leaves NOS burning, and a press would then step it to state 2, so the button
    // is used only when NOS is off.
    if (player->m_NosState == 0) player->OnNos();
    LevelOf(s)->m_bVoicePlaying = false;
    // Every announcer draw plays: the rate, then the group's first line.
    s.engine.ScriptDraws({0, 0});
    const std::size_t drawsBefore = s.engine.ScriptedDrawsLeft();
    // No time runs between the cases, so ending NOS and the voice do not wait for the collision
    // cool-down.
    Raise(*player, "OnCollision", -1.0, c.speedChange);
    EXPECT_EQ(player->m_NosState == 0, c.nosEnds);
    // The voice is detected by the scripted draws it uses up; a silent hit leaves both in place.
    EXPECT_EQ(s.engine.ScriptedDrawsLeft() < drawsBefore, c.voice);
    while (s.engine.ScriptedDrawsLeft() > 0) s.engine.RandomUnit();
  }
}

TEST_F(CarNosTest, AnAiBurstTakesTheFullBoostForFourTimesItsDrawnSpread) {
  Car& ai = *GroupCars(s, "AI")[0];
  headless::HeadlessVehicle& aiBody = BodyOf(s, ai);
  ai.RaceBegin(true);
  // First update: chance 0.3, drawn 0.29; the burst is 4 x (0.6 + 0.9 x 0) = 2.4 s.
  s.engine.ScriptDraws({0.29, 0});
  Frames(1);
  EXPECT_TRUE(ai.m_bAiNosInUse);
  EXPECT_NEAR(ai.m_aiNosDur, 2.4, 1e-12);
  EXPECT_EQ(aiBody.BoostLevel(), 2);
  EXPECT_DOUBLE_EQ(aiBody.Boost(), Get_protection(ai.m_nosAddition));
  // The burst has full boost but shows the flame of the player's state 1, so the flame does not
  // tell an AI's strength.
  EXPECT_TRUE(aiBody.Looks().slots.at("NOS1"));
  EXPECT_EQ(ai.m_NosState, 0) << "an AI's tank plays no part";
  // With the first frame this makes about 2.37 s, just short of 2.4; the next 0.1 s passes the
  // end.
  s.RunSeconds(2.35);
  EXPECT_TRUE(ai.m_bAiNosInUse);
  s.RunSeconds(0.1);
  EXPECT_FALSE(ai.m_bAiNosInUse);
  EXPECT_EQ(aiBody.Boost(), 0);
  EXPECT_FALSE(aiBody.Looks().slots.at("NOS1"));
}

}  // namespace
}  // namespace racecore::race_test
