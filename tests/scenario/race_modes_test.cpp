// Whole races through the level graph, one per race mode, from StartLevel to
// the scoring: the ranking is places 1..n at every frame, and one seed gives
// one journal.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "scenario/scenario_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

using headless::DriverInput;

class RaceModesTest : public RunningRaceTest {
 protected:
  // Every frame until the race was scored (or the frames ran out): the
  // rebuilt ranking holds each car once in places 1..n; `each` sees every frame.
  bool RunToScore(const std::function<void()>& each = {}, int maxFrames = 60 * 400) {
    Level& level = *LevelOf(s);
    for (int frame = 0; frame < maxFrames; ++frame) {
      s.Frame(1.0 / 60);
      if (each) each();
      // As the head-up display does: the ranking rebuilt, then read.
      level.ReRanking();
      ExpectOneToN(level);
      if (::testing::Test::HasFailure()) return false;
      if (Scored()) return true;
    }
    return false;
  }
  bool Scored() const { return Count("notice", "race_over") > 0; }
  void RunAfterScore() {
    s.RunSeconds(3);
    EXPECT_EQ(Count("notice", "race_over"), 1u);
    EXPECT_EQ(Count("open window", "tip_endinf"), 1u);
  }
};

TEST_F(RaceModesTest, ANormalRaceOfOneLapFinishesAtTheSecondLinePass) {
  Level& level = Start(1, 1);
  ASSERT_EQ(info().m_Mode, MODE_NORMAL);
  info().m_Round = 1;
  ASSERT_EQ(level.m_carList.size(), 6u);
  Drive(1);
  ASSERT_TRUE(RunToScore());
  Car* player = PlayerCar(s);
  EXPECT_TRUE(player->m_bFinish);
  EXPECT_EQ(player->GetRound(), 2);
  EXPECT_GT(info().m_raceTimer, 0);
  EXPECT_EQ(info().m_raceRank, player->m_ranking);
  RunAfterScore();
}

TEST_F(RaceModesTest, ATimeTrialSplitsFiveTimesInTwoLaps) {
  Level& level = Start(1, 2);
  ASSERT_EQ(info().m_Mode, MODE_TIMING);
  info().m_Round = 2;
  ASSERT_EQ(level.m_carList.size(), 1u);
  Drive(1);
  ASSERT_TRUE(RunToScore());
  EXPECT_EQ(info().m_raceRank, 1);
  EXPECT_GT(info().time_point_5, 0);
  EXPECT_EQ(info().time_point_6, 0);
  RunAfterScore();
}

TEST_F(RaceModesTest, AnEliminationRaceTakesACarEvery21TicksAndTheThirdPlaceIsThePlayers) {
  Level& level = Start(1, 3);
  ASSERT_EQ(info().m_Mode, MODE_TAOTAI);
  ASSERT_EQ(level.m_carList.size(), 6u);
  Car* player = PlayerCar(s);
  // The player's driver holds its lane: no traffic and no speed pads, which
  // the rivals' lanes cross and the player's doesn't, decide the places.
  s.game.block_car_mgr.Switch(false);
  for (headless::HeadlessEntity* entity : s.world.Entities()) {
    if (entity->TypeName() == "accelerator") s.FireInput(entity->EntityId(), "Disable");
  }
  Drive(1);
  std::vector<double> outAt;
  int count = level.GetCarNum();
  const bool scored = RunToScore([&] {
    if (level.GetCarNum() < count) {
      count = level.GetCarNum();
      outAt.push_back(level.GetRaceTimer());
      // Three cars left: the player falls back to go out third.
      if (count == 3) {
        DriverInput* driver = s.PlayerDriver();
        driver->throttle = 0;
        driver->brake = 1;
      }
    }
  });
  ASSERT_TRUE(scored);
  ASSERT_EQ(outAt.size(), 4u);
  // Ticks of the same length: 42, then every 21.
  const double period = outAt[1] - outAt[0];
  EXPECT_NEAR(outAt[0], 2 * period, 0.05);
  EXPECT_NEAR(outAt[2] - outAt[1], period, 0.05);
  EXPECT_NEAR(outAt[3] - outAt[2], period, 0.05);
  EXPECT_NEAR(period, 21, 0.5);
  EXPECT_TRUE(player->m_bTaotai);
  EXPECT_EQ(player->m_ranking, 3);
  EXPECT_EQ(info().m_raceRank, 3);
}

TEST_F(RaceModesTest, TheLastCarLeftWinsAnEliminationRace) {
  Level& level = Start(1, 3);
  Car* player = PlayerCar(s);
  Drive(1);
  // The rivals stand on the grid: every one goes out behind the player,
  // who passes them down the middle of the road.
  for (Car* car : level.m_carList) {
    if (car != player) car->m_object->StopDriving();
  }
  const double lane = BodyOf(s, *player).Lane();
  *s.PlayerDriver() = DriverInput{true, 0, 0, lane > 0 ? -1.0 : 1.0};
  ASSERT_TRUE(s.RunUntil([&] { return std::abs(BodyOf(s, *player).Lane()) < 0.2; }, 60 * 3));
  Drive(1);
  ASSERT_TRUE(RunToScore());
  EXPECT_FALSE(player->m_bTaotai);
  EXPECT_TRUE(player->m_bFinish);
  EXPECT_EQ(level.GetCarNum(), 1);
  EXPECT_EQ(info().m_raceRank, 1);
}

TEST_F(RaceModesTest, HeadToHeadAndTestDriveShowTheDistanceNegativeWhileBehind) {
  const std::pair<int, int> races[] = {{1, 4}, {0, 1}};
  for (const auto& [type, index] : races) {
    SCOPED_TRACE(type);
    Level& level = Start(type, index);
    ASSERT_TRUE(info().m_Mode == MODE_PK || info().m_Mode == MODE_TEST);
    ASSERT_EQ(level.m_carList.size(), 2u);
    Car* player = PlayerCar(s);
    int behindFrames = 0;
    // Let the rival go first, then drive.
    s.RunSeconds(3);
    Drive(1);
    ASSERT_TRUE(RunToScore([&] {
      if (!level.m_bRaceOver && !player->m_bFinish && player->GetRanking() == 2) {
        ++behindFrames;
        EXPECT_LE(info().m_pkDist, 0);
      }
    }));
    EXPECT_GT(behindFrames, 0);
    RunAfterScore();
  }
}

TEST_F(RaceModesTest, ASpecificCarRaceRunsToItsScore) {
  Level& level = Start(1, 6);
  ASSERT_EQ(info().m_Mode, MODE_SPECIFIC);
  ASSERT_EQ(level.m_carList.size(), 6u);
  Drive(1);
  ASSERT_TRUE(RunToScore());
  EXPECT_GT(info().m_raceRank, 0);
  RunAfterScore();
}

// The same race twice on one seed.
std::vector<std::string> JournalOfARace() {
  PlatformOptions options;
  Session s(std::move(options));
  s.Boot();
  s.game.record_racer.m_tutorial_beginner = true;
  s.game.levelinfo.SelectLevel(1, 1);
  s.StartRace();
  s.RunSeconds(12);
  if (DriverInput* driver = s.PlayerDriver()) *driver = DriverInput{true, 1, 0, 0};
  s.RunSeconds(60);
  std::vector<std::string> lines;
  for (const HostCall& call : s.journal.Calls()) {
    lines.push_back(NumberText(call.time) + " " + call.kind + " " + call.name + " " + ValueText(call.param));
  }
  return lines;
}

TEST(RaceModesJournal, OneSeedGivesOneJournal) {
  const std::vector<std::string> first = JournalOfARace();
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(JournalOfARace(), first);
}

}  // namespace
}  // namespace racecore::race_test
