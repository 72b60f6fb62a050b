// Whole races with traffic, one on each block level the level catalogue
// uses: traffic appears 200 to 300 m ahead of the leader on the side its
// direction and the city give it, within the caps, never while the leader is
// between the level's block_car_off and block_car_on zones, and the pool's
// bodies are handed back and reused.

#include <cmath>
#include <map>
#include <set>

#include "scenario/scenario_support.h"
#include "scripts/block_car_data.h"
#include "scripts/block_car_mgr.h"
#include "scripts/game.h"

namespace racecore::race_test {
namespace {

using TrafficRaceTest = RunningRaceTest;

// The first level (type, index) of each block level in the catalogue.
std::map<int, std::pair<int, int>> LevelsByBlockLevel(Game& game) {
  std::map<int, std::pair<int, int>> found;
  for (int type = 1; type <= 5; ++type) {
    for (int index = 1; index <= 40; ++index) {
      const LevelRow* row = game.level_data.GetRaceData(type, index);
      if (row == nullptr) break;
      found.emplace(row->m_blockLevel, std::make_pair(type, index));
    }
  }
  return found;
}

TEST_F(TrafficRaceTest, EachBlockLevelPlacesTrafficAheadOfTheLeaderWithinTheCaps) {
  const auto levels = LevelsByBlockLevel(s.game);
  ASSERT_FALSE(levels.empty());
  for (const auto& [blockLevel, level] : levels) {
    Session race;
    race.Boot();
    race.game.record_racer.m_tutorial_beginner = true;
    ASSERT_TRUE(RunToRaceBegin(race, level.first, level.second));
    LevelInfo& levelinfo = race.game.levelinfo;
    levelinfo.m_Round = 100;
    levelinfo.GetPlayer()->m_object->SetAutoPilot(true);
    BlockCarMgr& traffic = race.game.block_car_mgr;
    const double length = BodyOf(race, *levelinfo.GetPlayer()).Track()->Length();
    const bool leftGo = levelinfo.m_City == "london" || levelinfo.m_City == "tokyo";
    const int cap = traffic.TypeCapacity();
    // The stretch without new traffic: from block_car_off's zone to block_car_on's.
    const double offAt = 0.40 * length;
    const double onAt = 0.55 * length;
    int placed = 0;
    const double seconds = blockLevel == 1 ? 260 : 150;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      race.Frame(1.0 / 60);
      // The head-up display ranks the cars every frame; the leader is its first.
      LevelOf(race)->ReRanking();
      ASSERT_LE(traffic.TotalOnRoad(), traffic.MAX_ACTIVE_CAR);
      for (const std::string_view type : BlockVehicleTypes(levelinfo.m_City)) ASSERT_LE(traffic.CountOf(type), cap);
      if (traffic.Tally().placed == placed) continue;
      placed = traffic.Tally().placed;
      ASSERT_NE(traffic.m_fistCar, nullptr);
      const headless::HeadlessVehicle& leader = BodyOf(race, *traffic.m_fistCar);
      EXPECT_GE(traffic.m_dist, 200);
      EXPECT_LE(traffic.m_dist, 300);
      // The newest car on the road.
      const headless::HeadlessVehicle* newest = nullptr;
      for (const std::string& name : traffic.PoolNames()) {
        if (traffic.StateOf(name) != STATE_IN_STAGE) continue;
        const auto* body = race.Body(traffic.CarOf(name)->Entity().EntityId());
        if (body->LaneOffset() == traffic.m_offset) newest = body;
      }
      ASSERT_NE(newest, nullptr);
      double gap = std::fmod(newest->Progress() - leader.Progress(), length);
      if (gap < 0) gap += length;
      EXPECT_NEAR(gap, traffic.m_dist, 12) << "block level " << blockLevel;
      EXPECT_EQ(newest->LaneOffset() > 0, newest->WithRace() != leftGo) << levelinfo.m_City;
      const double at = leader.Track()->Wrap(leader.Progress());
      EXPECT_FALSE(at > offAt + 6 && at < onAt)
          << "a car placed at " << at << " m, between the zones, " << levelinfo.m_City << " block level " << blockLevel
          << " auto " << traffic.m_bAutoGenerate;
    }
    EXPECT_GT(traffic.Tally().placed, 0) << "block level " << blockLevel;
    if (blockLevel >= 4) {
      EXPECT_GT(traffic.Tally().handedBack, 0) << "block level " << blockLevel;
      EXPECT_LT(traffic.PoolNames().size(), static_cast<std::size_t>(traffic.Tally().placed))
          << "bodies reused at block level " << blockLevel;
    }
  }
}

}  // namespace
}  // namespace racecore::race_test
