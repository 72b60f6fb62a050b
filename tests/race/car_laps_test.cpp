// Lap counting from the lap line's passes in each direction, lap times,
// split points of a time trial, the finish, and elimination.

#include <string>

#include "race/car_support.h"
#include "scripts/levelinfo.h"
#include "scripts/record_level.h"

namespace racecore::race_test {
namespace {

// Laps are counted by calling the car's line and checkpoint methods directly, so position and
// driving play no part.
class CarLapsTest : public CarTest {
 protected:
  // Passes: 'L' the line, '2' and '3' the checkpoints; the lap counter after the last.
  static int Pass(Car& car, const std::string& passes) {
    // Starting from the car's own counter makes an empty string return the present round.
    int round = car.GetRound();
    for (const char pass : passes) {
      // Any letter other than 'L' and '2' counts as checkpoint 3.
      round = pass == 'L' ? car.GetCheckPoint1() : pass == '2' ? car.GetCheckPoint2() : car.GetCheckPoint3();
    }
    return round;
  }
  // Lap times and splits are read off this clock, which the level keeps in protected form, hence
  // the conversion. Set it before the pass that is to be timed.
  void RaceClock(double seconds) { LevelOf(s)->m_raceTimer = Set_protection(seconds); }
};

// `round` is the counter after all passes. It starts at 0 and the start pass makes it 1, so 2
// means one full lap.
struct LapCase {
  int direction;
  const char* passes;
  int round;
};

TEST_F(CarLapsTest, ALapCountsOnlyWhenTheCheckpointsComeInTheTracksOrder) {
  const LapCase cases[] = {
      {0, "L23L", 2},  {0, "L32L", 1}, {1, "L32L", 2}, {1, "L23L", 1}, {0, "L23L23L", 3},  // two laps
      {0, "L2L3L", 1},  // a missed checkpoint restarts the flags at that line pass
  };
  // More laps than any case drives, so no car finishes halfway through the table.
  info().m_Round = 5;
  for (const LapCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction) + " " + c.passes);
    Car& car = *GroupCars(s, "AI")[0];
    car.m_Round = 0;
    // With all three flags set the first line pass counts as the start. The same car serves every
    // case, so both flags and counter must be put back.
    car.m_Checkpoint1 = car.m_Checkpoint2 = car.m_Checkpoint3 = true;
    LevelOf(s)->m_direction = c.direction;
    EXPECT_EQ(Pass(car, c.passes), c.round);
  }
}

TEST_F(CarLapsTest, InARaceOfOneLapTheSecondLinePassFinishesAndThatLapIsTheBest) {
  info().m_Round = 1;
  EXPECT_EQ(Pass(*player, "L"), 1);
  EXPECT_EQ(Get_protection(info().m_timeLap), 0) << "the start pass times nothing";
  RaceClock(42.5);
  // The order 2, 3 completes a lap without setting a direction, so the loaded level must run in
  // direction 0.
  EXPECT_EQ(Pass(*player, "23L"), 2);
  EXPECT_DOUBLE_EQ(Get_protection(info().m_timeLap), 42.5);
  EXPECT_DOUBLE_EQ(Get_protection(info().m_timeLapTotal), 42.5);
  EXPECT_EQ(Achv(AR_PERFECT_ROUND), 1);
  EXPECT_FALSE(player->m_bFinish) << "the player's own finish is the lap line's";
}

TEST_F(CarLapsTest, TheBestLapIsTheFastestAndALapWithACollisionIsNoPerfectRound) {
  info().m_Round = 3;
  Pass(*player, "L");
  RaceClock(40);
  Pass(*player, "23L");
  Raise(*player, "OnCollision", -1.0, 5.0);
  // The second lap takes 75 - 40 = 35 s, which beats the first lap's 40. The total is the clock
  // itself, 75.
  RaceClock(75);
  Pass(*player, "23L");
  EXPECT_DOUBLE_EQ(Get_protection(info().m_timeLap), 35);
  EXPECT_DOUBLE_EQ(Get_protection(info().m_timeLapTotal), 75);
  // Only the first lap was free of collisions. The line pass then clears the count of the round
  // but leaves that of the race.
  EXPECT_EQ(Achv(AR_PERFECT_ROUND), 1);
  EXPECT_EQ(player->m_collisionCount_round, 0);
  EXPECT_EQ(player->m_collisionCount_race, 1);
}

TEST_F(CarLapsTest, ATimeTrialOfTwoLapsHasFiveSplitsAndCheckpointTwoTwiceGivesTwoSplitsAndOneLap) {
  info().m_Mode = MODE_TIMING;
  info().m_Round = 2;
  LevelRecord& record = *info().GetRecord();
  // A saved first split of 9 is faster than the 10 driven below, yet TimePoint(1) must still read
  // 10.
  record.time_point[0] = 9;
  for (const char* passes : {"L", "2", "3", "L", "2", "3", "L"}) {
    // Split n is due at 10 x n seconds. The start and finish passes record none, which leaves 2,
    // 3, L, 2, 3: five splits.
    RaceClock(10 * (player->m_checkNum + 1));
    Pass(*player, passes);
  }
  EXPECT_EQ(player->m_checkNum, 5);
  EXPECT_EQ(player->m_Round, 3);
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(*info().TimePoint(n), 10 * n) << n;
  EXPECT_EQ(*info().TimePoint(6), 0);

  Car& again = *player;
  again.m_checkNum = 0;
  again.m_Round = 1;
  // This line pass follows a completed lap with no checkpoints between, so it adds neither lap nor
  // split. Both passes of checkpoint 2 give a split, and only "3L" then completes a lap.
  Pass(again, "L22");
  EXPECT_EQ(again.m_checkNum, 2);
  EXPECT_EQ(Pass(again, "3L"), 2);
}

TEST_F(CarLapsTest, SplitsAfterTheEighthAreShownWithoutARecordAndNotKept) {
  info().m_Mode = MODE_TIMING;
  info().m_Round = 9;
  Pass(*player, "L");
  // Five pairs without a line pass give ten splits within one lap, two more than there is room to
  // keep.
  for (int k = 0; k < 5; ++k) Pass(*player, "23");
  EXPECT_EQ(player->m_checkNum, 10);
  EXPECT_EQ(info().TimePoint(9), nullptr);
}

TEST_F(CarLapsTest, OnlyATimeTrialWithTheTutorialDoneRecordsSplits) {
  info().m_Mode = MODE_NORMAL;
  Pass(*player, "L23");
  EXPECT_EQ(player->m_checkNum, 0);
  info().m_Mode = MODE_TIMING;
  TutorialDone(false);
  Pass(*player, "L23");
  EXPECT_EQ(player->m_checkNum, 0);
}

TEST_F(CarLapsTest, AnAiFinishesByItsOwnCountingButNotInAnEliminationRace) {
  info().m_Round = 1;
  Car& ai = *GroupCars(s, "AI")[0];
  EXPECT_EQ(Pass(ai, "L23L"), 2);
  EXPECT_TRUE(ai.m_bFinish);
  EXPECT_FALSE(ai.m_bAutoDrive) << "an AI racer drives on by itself";
  EXPECT_FALSE(BodyOf(s, ai).IsAutoPilot());

  // A second racer is needed, as the first has already finished.
  Car& other = *GroupCars(s, "AI")[1];
  info().m_Mode = MODE_TAOTAI;
  Pass(other, "L23L");
  EXPECT_FALSE(other.m_bFinish);
}

TEST_F(CarLapsTest, TheFinishedPlayerDrivesItselfAndItsRankFreezes) {
  info().m_Mode = MODE_TAOTAI;
  player->FinishTime();
  EXPECT_TRUE(player->m_bFinish);
  EXPECT_TRUE(player->m_bAutoDrive);
  EXPECT_TRUE(real->IsAutoPilot());
  EXPECT_EQ(real->Tuning(*carproperty::IdOf("WHEEL_MAX_ANGULAR")), 100);
  // The place the level's ranking gave it at the finish stays.
  const int place = player->m_ranking;
  EXPECT_EQ(LevelOf(s)->m_carRankList[static_cast<std::size_t>(place - 1)], player);
  // The live rank is set to differ from the place held, so a ranking that still followed the body
  // would show.
  body->liveRank = place == 1 ? 2 : 1;
  EXPECT_EQ(player->GetRanking(), place);
  // Finished once: a second call changes nothing.
  real->SetAutoPilot(false);
  // Autopilot was switched off by hand just before, so a finish that ran again would switch it
  // back on.
  player->FinishTime();
  EXPECT_FALSE(real->IsAutoPilot());
}

TEST_F(CarLapsTest, AnEliminatedAiRacerLeavesTheRace) {
  Car& ai = *GroupCars(s, "AI")[4];
  // Read before the call: the place given is the number of cars racing while this one still
  // counts.
  const int racing = LevelOf(s)->m_carCount;
  ai.Taotai();
  EXPECT_TRUE(ai.m_bTaotai);
  EXPECT_TRUE(ai.m_bFinish);
  EXPECT_EQ(ai.m_TaotaiRank, racing);
  EXPECT_EQ(GroupCars(s, "AI").size(), 4u);
}

TEST_F(CarLapsTest, TheRankVoicesFollowThePlayersLiveRank) {
  LevelOf(s)->m_bVoicePlaying = false;
  // This frame settles the last rank at the pinned 6, so that the 5 set next is seen as a place
  // gained and calls for a passing line.
  Frames(1);
  EXPECT_EQ(player->m_lastRank, 6);
  body->liveRank = 5;
  // The rate draw, then the first line's own draw.
  s.engine.ScriptDraws({0, 0});
  const std::size_t mark = Mark();
  Frames(1);
  EXPECT_EQ(player->m_lastRank, 5);
  EXPECT_EQ(NamesSince(s, mark, "sound").size(), 1u);
  EXPECT_EQ(NamesSince(s, mark, "sound")[0], std::string(VoiceGroup("voice_pass")[0].file));
}

}  // namespace
}  // namespace racecore::race_test
