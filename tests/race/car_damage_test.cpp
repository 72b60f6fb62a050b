// Collisions of the player's car: the cool-down, crash combos, damage to the
// saved life by VIP level and mode, safe driving, near misses, and what a
// LAN race leaves out.

#include "race/car_support.h"
#include "scripts/levelinfo.h"

namespace racecore::race_test {
namespace {

class CarDamageTest : public CarTest {
 protected:
  void Hit(double otherId, double speedChange) { Raise(*player, "OnCollision", otherId, speedChange); }
  CarRecord& Record() { return *s.game.record_car.GetRecordByName(player->m_name); }
};

TEST_F(CarDamageTest, HitsHalfASecondApartCountOnceAndTheCoolDownReArmsAfterOneSecond) {
  const double life = Record().life;
  Hit(-1, 10);
  s.RunSeconds(0.5);
  Hit(-1, 10);
  EXPECT_EQ(player->m_collisionCount_race, 1);
  EXPECT_EQ(player->m_collisionCount_round, 1);
  EXPECT_DOUBLE_EQ(Record().life, life - 10);
  s.RunSeconds(0.6);
  Hit(-1, 10);
  EXPECT_EQ(player->m_collisionCount_race, 2);
}

struct ComboCase {
  const char* what;
  double otherId;
  double thirdAt;
  double combos;
};

TEST_F(CarDamageTest, ThreeHitsOnBodiesWithinFourSecondsOfEachOtherMakeACombo) {
  const ComboCase cases[] = {
      {"bodies at 0, 3, 6.5 s", 2, 6.5, 1},
      {"scenery never", -1, 6.5, 0},
      {"a gap of 4.5 s ends the series", 2, 7.5, 0},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.what);
    info().m_achvList.clear();
    player->m_crashCount = 0;
    Hit(c.otherId, 5);
    s.RunSeconds(3);
    Hit(c.otherId, 5);
    s.RunSeconds(c.thirdAt - 3);
    Hit(c.otherId, 5);
    EXPECT_EQ(Achv(AR_CRASH_COMBO_3), c.combos);
    s.RunSeconds(5);
  }
}

struct DamageCase {
  const char* what;
  int vip;
  int mode;
  double afterStart;  // life taken by the start charge
  double afterHits;   // life taken once a hit of 25 and one of 10 came
};

TEST_F(CarDamageTest, TheStartChargeAndHitsCostLifeUntilTheRunningCostPassesEighty) {
  const DamageCase cases[] = {
      {"VIP 0", 0, MODE_NORMAL, 30, 55},  // running cost 60, then 85: the second hit costs nothing
      {"VIP 5", 5, MODE_NORMAL, 0, 0},
      {"VIP 1 scales by 0.8", 1, MODE_NORMAL, 24, 52},  // running cost 54, 74, then 82
      {"test drive: only the start charge", 0, MODE_TEST, 30, 30},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    s.game.currency.m_vip_lv = c.vip;
    info().m_Mode = c.mode;
    info().m_damage = 0;
    player->m_collisionCost = 30;
    Record().life = 800;
    player->CalcuDamage(LevelOf(s)->m_levelCost);
    EXPECT_DOUBLE_EQ(800 - Record().life, c.afterStart);
    Hit(-1, 25);
    s.RunSeconds(1.1);
    Hit(-1, 10);
    s.RunSeconds(1.1);
    EXPECT_DOUBLE_EQ(800 - Record().life, c.afterHits);
    EXPECT_DOUBLE_EQ(info().m_damage, c.afterHits);
  }
}

TEST_F(CarDamageTest, TheSavedLifeNeverGoesBelowZero) {
  Record().life = 10;
  player->CalcuDamage(30);
  EXPECT_EQ(Record().life, 0);
}

TEST_F(CarDamageTest, TwentySecondsWithoutACollisionAreASafeDrive) {
  player->RaceBegin(true);
  s.RunSeconds(10);
  Hit(-1, 1);
  s.RunSeconds(19.9);
  EXPECT_EQ(Achv(AR_SAFE_DRIVE), 0);
  s.RunSeconds(0.2);
  EXPECT_EQ(Achv(AR_SAFE_DRIVE), 1);
  s.RunSeconds(20);
  EXPECT_EQ(Achv(AR_SAFE_DRIVE), 2);
}

TEST_F(CarDamageTest, ANearMissPaysTheLocalPlayerOnlyAndPlaysOnePassBySound) {
  // The announcer is busy, so the only draws are the two chances of the sound.
  LevelOf(s)->m_bVoicePlaying = true;
  s.engine.ScriptDraws({0.5, 0.4});
  const std::size_t mark = Mark();
  Raise(*player, "OnCloseCar", 1.0, 2.0);
  EXPECT_EQ(Achv(AR_DANGER_DRIVE), 1);
  EXPECT_EQ(NamesSince(s, mark, "sound"), std::vector<std::string>{s.game.ui_sound.battle_pass_by_2});
  EXPECT_EQ(player->m_nosIncre, 4);

  Car& ai = *GroupCars(s, "AI")[0];
  Raise(ai, "OnCloseCar", 2.0, 1.0);
  EXPECT_EQ(Achv(AR_DANGER_DRIVE), 1) << "an AI's near miss pays no one";
}

TEST_F(CarDamageTest, ALanRacePaysNoNearMissComboOrDamage) {
  info().m_bOnline = true;
  const double life = Record().life;
  Raise(*player, "OnCloseCar", 1.0, 2.0);
  for (int k = 0; k < 3; ++k) {
    Hit(2, 20);
    player->m_bDamage = true;  // the cool-down re-arms only offline
  }
  player->CalcuDamage(30);
  EXPECT_TRUE(info().m_achvList.empty());
  EXPECT_EQ(Record().life, life);
  EXPECT_EQ(player->m_collisionCount_race, 3);
  info().m_bOnline = false;
}

TEST_F(CarDamageTest, AnAiRacersCollisionsCountNothing) {
  Car& ai = *GroupCars(s, "AI")[0];
  Raise(ai, "OnCollision", 1.0, 40.0);
  EXPECT_EQ(ai.m_collisionCount_race, 0);
  EXPECT_TRUE(ai.m_bDamage);
}

}  // namespace
}  // namespace racecore::race_test
