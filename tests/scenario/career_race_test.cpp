// A career race end to end, as a host and a player make it: start-up, the
// level selected, started, loaded and raced with the driver at the wheel to
// the result page; the results paid and saved, and a later session on the
// same store file finds them.

#include <gtest/gtest.h>

#include "entity/level.h"
#include "headless/platform.h"
#include "headless/temp_folder.h"
#include "scripts/game.h"
#include "scripts/player/car.h"

namespace racecore {
namespace {

using headless::PlatformOptions;
using headless::Session;

// What a scored race left in the player's state.
struct Career {
  double cash = 0;
  double stars = 0;
  LevelRecord level;
  double cityLap = 0;
  std::string cityCar;
  int finishes = 0;
};

Career Read(Game& game, int type, int index) {
  Career career;
  career.cash = game.currency.GetCash();
  career.stars = game.currency.GetStar();
  if (const LevelRecord* record = game.record_level.GetRecord(type, index)) career.level = *record;
  if (const CityRecord* city = game.record_level.GetCityRecord(game.level_data.GetRaceData(type, index)->m_city)) {
    career.cityLap = city->time;
    career.cityCar = city->car;
  }
  career.finishes = game.record_racer.m_finish_count;
  return career;
}

TEST(CareerRace, ARaceIsPaidSavedAndFoundByTheNextSession) {
  const headless::testing::TempFolder folder("racecore-career");
  PlatformOptions options;
  options.savePath = folder.File("career.db");
  // Level 5 of the first class: two laps of a normal race in Macau, with a
  // jump for its bonus goal.
  constexpr int kType = 1;
  constexpr int kLevel = 5;
  Career after;
  {
    Session s(options);
    s.Boot();
    s.game.StartTestMode();
    LevelInfo& info = s.game.levelinfo;
    const Career before = Read(s.game, kType, kLevel);
    const std::size_t saves = s.journal.NamesOf("save").size();

    info.SelectLevel(kType, kLevel);
    ASSERT_TRUE(s.StartRace());
    ASSERT_TRUE(
        s.RunUntil([&] { return info.GetLevelManager() != nullptr && info.GetLevelManager()->m_bRaceBegin; }, 60 * 20));
    headless::DriverInput* driver = s.PlayerDriver();
    ASSERT_NE(driver, nullptr);
    *driver = headless::DriverInput{true, 1, 0, 0};
    ASSERT_TRUE(s.RunUntilOpen("tip_endinf", 60 * 60 * 5));

    // Paid as scored.
    const Car* player = info.GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->m_bFinish);
    EXPECT_GE(info.m_raceRank, 1);
    EXPECT_EQ(info.m_raceRate, info.GetStarRate(MODE_NORMAL, info.m_raceRank, info.m_raceTimer, 0));
    EXPECT_GT(info.m_racePointTotal, 0);
    after = Read(s.game, kType, kLevel);
    EXPECT_EQ(after.cash - before.cash, info.m_raceGoldTotal + s.game.vip_info.GetLevelCash(info.m_raceGoldTotal));
    EXPECT_EQ(after.stars - before.stars, std::max(info.m_raceRate - before.level.star, 0.0));
    EXPECT_EQ(after.level.play, before.level.play + 1);
    EXPECT_EQ(after.level.star, std::max<double>(info.m_raceRate, before.level.star));
    EXPECT_EQ(after.level.helmet > 0, info.m_bArmet || before.level.helmet > 0);
    EXPECT_EQ(after.finishes, before.finishes + 1);
    EXPECT_GE(after.cityLap, RecordLevel::kMinLapTime);
    EXPECT_EQ(after.cityCar, player->m_name);
    // Saved once by the scoring.
    EXPECT_EQ(s.journal.NamesOf("save").size(), saves + 1);
  }

  Session next(options);
  next.Boot();
  const Career loaded = Read(next.game, kType, kLevel);
  EXPECT_EQ(loaded.cash, after.cash);
  EXPECT_EQ(loaded.stars, after.stars);
  EXPECT_EQ(loaded.level.play, after.level.play);
  EXPECT_EQ(loaded.level.star, after.level.star);
  EXPECT_EQ(loaded.level.helmet, after.level.helmet);
  EXPECT_EQ(loaded.level.time, after.level.time);
  EXPECT_EQ(loaded.level.rank, after.level.rank);
  EXPECT_EQ(loaded.level.win, after.level.win);
  EXPECT_EQ(loaded.cityLap, after.cityLap);
  EXPECT_EQ(loaded.cityCar, after.cityCar);
  EXPECT_EQ(loaded.finishes, after.finishes);
}

}  // namespace
}  // namespace racecore
