// The lap line: each race car's crossing reaches its own lap counting; the
// player's last crossing earns the finish achievements, ends the race and
// only then finishes the car; elimination races never finish by the line;
// traffic and ids naming no car change nothing.

#include <algorithm>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

class LapLineTest : public RaceTest {
 protected:
  Level& Begin(int mode = MODE_NORMAL, int laps = 1) {
    TutorialDone(true);
    EXPECT_TRUE(LoadLevel(s, 1, 1));
    info().m_Mode = mode;
    info().m_Round = laps;
    s.FireInput("ent_level", "Init");
    s.FireInput("ent_level", "RACE_BEGIN");
    for (headless::HeadlessEntity* entity : s.world.Entities()) {
      if (entity->TypeName() == "round") m_line = entity->EntityId();
    }
    EXPECT_NE(m_line, 0);
    return *LevelOf(s);
  }
  // One whole lap of a car: checkpoints 2 and 3, then the line.
  void Lap(const Car& car) {
    const double id = car.m_object->Entity().EntityId();
    s.FireInput(m_line, "Checkpoint2", id);
    s.FireInput(m_line, "Checkpoint3", id);
    s.FireInput(m_line, "Checkpoint1", id);
  }
  void Line(const Car& car) {
    s.FireInput(m_line, "Checkpoint1", static_cast<double>(car.m_object->Entity().EntityId()));
  }
  double Achv(std::string_view name) const {
    const auto it = s.game.levelinfo.m_achvList.find(name);
    return it == s.game.levelinfo.m_achvList.end() ? 0 : it->second;
  }
  Car* Ai() { return GroupCars(s, "AI").front(); }

  int m_line = 0;
};

TEST_F(LapLineTest, ThePlayersLastCrossingEarnsTheFinishAchievementsBeforeTheCarFinishes) {
  Level& level = Begin();
  Car* player = PlayerCar(s);
  player->m_NosState = 1;
  Line(*player);
  EXPECT_EQ(player->GetRound(), 1);
  EXPECT_FALSE(player->m_bFinish);
  Lap(*player);
  EXPECT_EQ(player->GetRound(), 2);
  // Counted only while the car did not drive itself, so before FinishTime.
  EXPECT_EQ(Achv(AR_GOOD_RUSH), 1);
  EXPECT_EQ(Achv(AR_PERFECT_RACE), 1);
  EXPECT_TRUE(info().m_bRaceOver);
  EXPECT_TRUE(player->m_bFinish);
  EXPECT_TRUE(player->m_bAutoDrive);
  // Without the level graph running the RaceOver output reaches no one.
  EXPECT_FALSE(level.m_bRaceOver);
}

TEST_F(LapLineTest, NoNosNoGoodRushAndACollisionNoPerfectRace) {
  Begin();
  Car* player = PlayerCar(s);
  player->m_NosState = 0;
  player->m_collisionCount_race = 1;
  Line(*player);
  Lap(*player);
  EXPECT_TRUE(player->m_bFinish);
  EXPECT_EQ(Achv(AR_GOOD_RUSH), 0);
  EXPECT_EQ(Achv(AR_PERFECT_RACE), 0);
  EXPECT_TRUE(info().m_bRaceOver);
}

TEST_F(LapLineTest, WithTheGraphRunningThePlayersFinishEndsTheRaceOnce) {
  TutorialDone(true);
  s.game.levelinfo.SelectLevel(1, 1);
  ASSERT_TRUE(s.StartRace());
  info().m_Round = 1;
  ASSERT_TRUE(s.RunUntil([&] { return LevelOf(s)->m_bRaceBegin; }, 60 * 20));
  for (headless::HeadlessEntity* entity : s.world.Entities()) {
    if (entity->TypeName() == "round") m_line = entity->EntityId();
  }
  Level& level = *LevelOf(s);
  Car* player = PlayerCar(s);
  const std::size_t mark = Mark();
  Line(*player);
  Lap(*player);
  EXPECT_TRUE(level.m_bRaceOver);
  level.Event_RaceOver(Value{});
  level.Event_ShowOver(Value{});
  s.RunSeconds(3);
  const std::vector<std::string> notices = NamesSince(s, mark, "notice");
  EXPECT_EQ(std::count(notices.begin(), notices.end(), "race_over"), 1);
  const std::vector<std::string> opened = NamesSince(s, mark, "open window");
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "tip_endinf"), 1);
}

TEST_F(LapLineTest, AnEliminationRaceNeverFinishesByTheLine) {
  Begin(MODE_TAOTAI);
  Car* player = PlayerCar(s);
  for (int lap = 0; lap < 4; ++lap) Lap(*player);
  EXPECT_GT(player->GetRound(), 2);
  EXPECT_FALSE(player->m_bFinish);
  EXPECT_FALSE(info().m_bRaceOver);
}

TEST_F(LapLineTest, AnAiAfterThePlayersFinishIsFinishedByTheLine) {
  Begin();
  Car* player = PlayerCar(s);
  Car* ai = Ai();
  Line(*player);
  Lap(*player);
  ASSERT_TRUE(info().m_bRaceOver);
  Line(*ai);
  EXPECT_FALSE(ai->m_bFinish);
  Lap(*ai);
  EXPECT_TRUE(ai->m_bFinish);
  EXPECT_FALSE(ai->m_bAutoDrive) << "AI racers drive themselves anyway";
  // A finished car passes without a second finish; its count goes on.
  Lap(*ai);
  EXPECT_EQ(ai->GetRound(), 3);
}

TEST_F(LapLineTest, TrafficAndIdsNamingNoCarChangeNothing) {
  Begin();
  VehicleBody* traffic = s.world.CreateVehicle(VehicleKind::TrafficVehicle);
  ASSERT_NE(traffic, nullptr);
  std::size_t mark = Mark();
  for (const char* input : {"Checkpoint1", "Checkpoint2", "Checkpoint3"}) {
    s.FireInput(m_line, input, static_cast<double>(traffic->Entity().EntityId()));
  }
  EXPECT_TRUE(LogsSince(s, mark).empty()) << "traffic is ignored silently";
  for (const Value& id : {Value{}, Value{7777.0}, Value{std::string("x")}}) {
    SCOPED_TRACE(ValueText(id));
    mark = Mark();
    s.FireInput(m_line, "Checkpoint1", id);
    EXPECT_EQ(LogsSince(s, mark).size(), 1u);
  }
  EXPECT_FALSE(info().m_bRaceOver);
}

}  // namespace
}  // namespace racecore::race_test
