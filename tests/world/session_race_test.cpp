// A race started as the loading page starts it: the level's graph from the
// spawn through the intro into the race, the driver's brake, jump, NOS and
// lap line reaching the car, and the lap line's race over stopping the clock
// and leading to the results.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "entity/level.h"
#include "race/race_support.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore::race_test {
namespace {

using SessionRace = RaceTest;

TEST_F(SessionRace, TheGraphRunsTheRaceAndTheDriverReachesTheCarsEvents) {
  TutorialDone(true);
  info().SelectLevel(1, 1);
  ASSERT_TRUE(s.StartRace());
  EXPECT_TRUE(s.world.IsGraphRunning(Session::kLevelGraph));
  s.RunSeconds(10);
  Level* level = LevelOf(s);
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->m_bRaceBegin);
  s.RunSeconds(0.6);
  EXPECT_TRUE(level->m_bRaceBegin);
  Car* player = PlayerCar(s);
  ASSERT_NE(player, nullptr);
  headless::HeadlessVehicle& body = BodyOf(s, *player);

  // NOS from the start charge of 30: the button's first press, half boost.
  ASSERT_TRUE(s.PressNos());
  EXPECT_EQ(player->GetNosState(), 1);
  EXPECT_EQ(body.BoostLevel(), 1);

  // Full throttle; the brake in the first curve, at London's 210 m.
  headless::DriverInput& driver = *s.PlayerDriver();
  driver = {.active = true, .throttle = 1, .brake = 0, .steer = 0};
  bool drifted = false;
  bool flew = false;
  bool landed = false;
  const int laps = info().m_Round;
  for (int frame = 0; frame < 60 * 400 && !info().m_bRaceOver; ++frame) {
    const double at = std::fmod(body.Progress(), body.Track()->Length());
    driver.brake = at > 212 && at < 230 ? 0.3 : 0;
    s.Frame(1.0 / 60);
    drifted = drifted || player->m_bInDrift;
    flew = flew || (player->m_bInAir && !body.OnGround());
    landed = landed || (flew && !player->m_bInAir && body.OnGround());
  }
  EXPECT_TRUE(drifted);
  EXPECT_TRUE(flew);
  EXPECT_TRUE(landed);
  ASSERT_TRUE(info().m_bRaceOver);
  // The lap line's race over reached RACE_OVER at once: the clock stopped
  // with the crossing, and the results follow the ending camera.
  EXPECT_TRUE(level->m_bRaceOver);
  EXPECT_EQ(player->GetRound(), laps + 1);
  const double raceTime = level->GetRaceTimer();
  EXPECT_GT(raceTime, 0);
  EXPECT_EQ(s.world.CameraStandIn().Current().positionTrack, "camera_over_pos");
  s.RunSeconds(2.1);
  EXPECT_EQ(level->GetRaceTimer(), raceTime);
  EXPECT_TRUE(s.IsOpen("tip_endinf") || s.IsOpen("page_winlose"));
  // Every crossing, zone and event found its behaviour.
  for (const std::string& line : s.LogLines()) {
    EXPECT_THAT(line, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("entity "), ::testing::HasSubstr("vehicle "),
                                                      ::testing::HasSubstr("event graph"))));
  }
}

TEST_F(SessionRace, StartRaceWithoutASelectionLoadsNothingAndStartsNoGraph) {
  EXPECT_FALSE(s.StartRace());
  EXPECT_FALSE(s.world.IsGraphRunning(Session::kLevelGraph));
  EXPECT_FALSE(s.PressNos());
  EXPECT_THAT(s.LogLines(), ::testing::Contains(::testing::HasSubstr("PressNos: there is no player's car")));
}

}  // namespace
}  // namespace racecore::race_test
