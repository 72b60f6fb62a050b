// The ends of a race meeting: the lap line's finish with the tutorial's and
// the debug win's direct calls score once and open one result page; the
// debug win at live rank 3; the computer's cars taken out and a late
// elimination keep every car in places 1..n.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "scenario/scenario_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

using headless::DriverInput;

using RaceEndTest = RunningRaceTest;

TEST_F(RaceEndTest, TheLapLineAndTheDirectCallsScoreOnceAndOpenOneResultPage) {
  Level& level = Start(1, 1);
  info().m_Round = 1;
  Drive(1);
  ASSERT_TRUE(s.RunUntil([&] { return level.m_bRaceOver; }, 60 * 200));
  const double scored = info().m_raceTimer;
  const int rank = info().m_raceRank;
  s.RunSeconds(1);
  level.Event_RaceOver(Value{});
  level.Event_ShowOver(Value{});
  s.RunSeconds(3);
  level.Event_ShowOver(Value{});
  EXPECT_EQ(info().m_raceTimer, scored);
  EXPECT_EQ(info().m_raceRank, rank);
  EXPECT_EQ(Count("notice", "race_over"), 1u);
  EXPECT_EQ(Count("open window", "tip_endinf") + Count("open window", "page_winlose"), 1u);
  level.ReRanking();
  ExpectOneToN(level);
}

TEST_F(RaceEndTest, TheDebugWinAtLiveRankThreeScoresThirdAndOwnsCarThree) {
  Level& level = Start(1, 1);
  Car* player = PlayerCar(s);
  // Two rivals race on, three stand on the grid: the player passes those
  // three down the middle of the road.
  int rivals = 0;
  for (Car* car : level.m_carList) {
    if (car == player || ++rivals <= 2) continue;
    car->m_object->StopDriving();
  }
  const double lane = BodyOf(s, *player).Lane();
  if (DriverInput* driver = s.PlayerDriver()) *driver = DriverInput{true, 0, 0, lane > 0 ? -1.0 : 1.0};
  ASSERT_TRUE(s.RunUntil([&] { return std::abs(BodyOf(s, *player).Lane()) < 0.2; }, 60 * 3));
  Drive(1);
  ASSERT_TRUE(s.RunUntil([&] { return player->m_object->LiveRank() == 3; }, 60 * 120));
  info().TestWin();
  EXPECT_EQ(info().m_raceRank, 3);
  EXPECT_TRUE(player->m_bFinish);
  const CarRecord* car3 = s.game.record_car.GetRecord(3);
  ASSERT_NE(car3, nullptr);
  EXPECT_TRUE(car3->unlock);
  EXPECT_EQ(car3->life, s.game.property_car.Row(3)->max_life);
  s.RunSeconds(3);
  EXPECT_EQ(Count("notice", "race_over"), 1u);
  EXPECT_EQ(Count("open window", "tip_endinf"), 1u);
  level.ReRanking();
  ExpectOneToN(level);
  EXPECT_EQ(player->m_ranking, 3);
}

TEST_F(RaceEndTest, TakingTheAiCarsOutAndALateEliminationKeepPlacesOneToN) {
  Level& level = Start(1, 3);
  ASSERT_EQ(info().m_Mode, MODE_TAOTAI);
  Drive(1);
  ASSERT_TRUE(s.RunUntil([&] { return level.GetCarNum() == 5; }, 60 * 60));
  level.ReRanking();
  ExpectOneToN(level);
  s.FireInput("ent_level", "RemoveAICars");
  level.ReRanking();
  ExpectOneToN(level);
  level.Taotai();
  level.ReRanking();
  ExpectOneToN(level);
  s.RunSeconds(30);
  level.ReRanking();
  ExpectOneToN(level);
}

}  // namespace
}  // namespace racecore::race_test
