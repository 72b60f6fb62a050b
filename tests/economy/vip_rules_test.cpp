// The VIP rules: the extra share of rewards and the VIP prices, floored as the
// double products fall, and the sale factor applied after the VIP factor (the
// sale factor's own cases are in the table of the profile's sale factors).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "economy/economy_support.h"

namespace racecore::economy_test {
namespace {

using VipOp = double (VipRules::*)(double) const;

struct VipCase {
  int vip;
  std::string op;
  VipOp rule;
  double input;
  double expected;
};

void PrintTo(const VipCase& c, std::ostream* os) { *os << "VIP " << c.vip << " " << c.op << "(" << c.input << ")"; }

std::string CaseName(const ::testing::TestParamInfo<VipCase>& info) {
  std::string input = NumberText(info.param.input);
  for (char& ch : input) {
    if (ch == '.') ch = '_';
  }
  return "Vip" + std::to_string(info.param.vip) + "_" + info.param.op + "_" + input;
}

class VipRuleTable : public ::testing::TestWithParam<VipCase> {};

TEST_P(VipRuleTable, GivesTheAmountOfTheWalletsLevel) {
  const VipCase& c = GetParam();
  auto s = Started();
  s->game.currency.m_vip_lv = c.vip;
  EXPECT_EQ((s->game.vip_info.*c.rule)(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, VipRuleTable,
                         ::testing::Values(
                             // No VIP: prices as they are, no bonus, full damage.
                             VipCase{0, "GetCarGold", &VipRules::GetCarGold, 3000, 3000},
                             VipCase{0, "GetLevelCash", &VipRules::GetLevelCash, 1000, 0},
                             VipCase{0, "GetTaskReward", &VipRules::GetTaskReward, 100, 0},
                             VipCase{0, "GetAchivReward", &VipRules::GetAchivReward, 100, 0},
                             VipCase{0, "GetPaintCrystal", &VipRules::GetPaintCrystal, 20, 20},
                             VipCase{0, "GetDamageValue", &VipRules::GetDamageValue, 12.5, 12.5},
                             // VIP 1: 500 gold car costs 450; winnings of 100 pay 40 on top.
                             VipCase{1, "GetCarGold", &VipRules::GetCarGold, 500, 450},
                             VipCase{1, "GetCarCrystal", &VipRules::GetCarCrystal, 15, 13},
                             VipCase{1, "GetLevelCash", &VipRules::GetLevelCash, 100, 40},
                             VipCase{1, "GetDamageValue", &VipRules::GetDamageValue, 10, 8},
                             // VIP 2: the double product 90 x 0.7 lies just below 63.
                             VipCase{2, "GetUpgradeGold", &VipRules::GetUpgradeGold, 90, 62},
                             VipCase{2, "GetPaintCrystal", &VipRules::GetPaintCrystal, 20, 20},
                             // VIP 3 and up: colours are free.
                             VipCase{3, "GetPaintCrystal", &VipRules::GetPaintCrystal, 20, 0},
                             VipCase{4, "GetPaintCrystal", &VipRules::GetPaintCrystal, 20, 0},
                             VipCase{5, "GetPaintCrystal", &VipRules::GetPaintCrystal, 20, 0},
                             // VIP 5: no damage, winnings of 300 pay 600 on top, a full upgrade of 5 costs 2.
                             VipCase{5, "GetDamageValue", &VipRules::GetDamageValue, 37.5, 0},
                             VipCase{5, "GetLevelCash", &VipRules::GetLevelCash, 300, 600},
                             VipCase{5, "GetUpgradeCrystal", &VipRules::GetUpgradeCrystal, 5, 2},
                             VipCase{5, "GetCarGold", &VipRules::GetCarGold, 3000, 1500},
                             // Damage is scaled, not floored.
                             VipCase{3, "GetDamageValue", &VipRules::GetDamageValue, 7, 7 * 0.6},
                             // Task rewards: nothing at VIP 1 and 2, the reward at 3, three times it at 5.
                             VipCase{1, "GetTaskReward", &VipRules::GetTaskReward, 100, 0},
                             VipCase{2, "GetTaskReward", &VipRules::GetTaskReward, 100, 0},
                             VipCase{3, "GetTaskReward", &VipRules::GetTaskReward, 100, 100},
                             VipCase{5, "GetTaskReward", &VipRules::GetTaskReward, 100, 300},
                             // Achievement rewards grow only from VIP 4 on.
                             VipCase{3, "GetAchivReward", &VipRules::GetAchivReward, 100, 0},
                             VipCase{4, "GetAchivReward", &VipRules::GetAchivReward, 100, 100},
                             VipCase{5, "GetAchivReward", &VipRules::GetAchivReward, 100, 200}),
                         CaseName);

TEST(VipSaleFactor, ComesAfterTheVipFactorEachStepFloored) {
  auto s = Started();
  s->game.currency.m_vip_lv = 1;
  // floor(floor(3 x 0.9) x 0.5) = 1, where the other order would give 0.
  EXPECT_EQ(s->game.vip_info.CarGoldPrice(3, 0.5), 1);
  EXPECT_EQ(s->game.vip_info.CarCrystalPrice(3, 0.5), 1);
  // floor(floor(5 x 0.8) x 0.5) = 2, where the other order would give 1.
  EXPECT_EQ(s->game.vip_info.UpgradeGoldPrice(5, 0.5), 2);
  EXPECT_EQ(s->game.vip_info.UpgradeCrystalPrice(5, 0.5), 2);
  // No sale: the VIP price alone.
  EXPECT_EQ(s->game.vip_info.CarGoldPrice(500, -1), 450);
}

}  // namespace
}  // namespace racecore::economy_test
