/*
 * Looks up the wallet's VIP row on each call and applies one of its fields to a reward, a price or
 * a hit's damage; Bonus and Price do this through a member pointer, so each getter only names its
 * field.
 */
#include "ui/script/vip_info.h"

#include <cmath>

#include "scripts/game.h"

namespace racecore {

double ApplySaleFactor(double price, double factor) {
  // Written as a negated range test so that a NaN factor also leaves the price unchanged.
  if (!(factor >= 0 && factor < 1)) return price;
  return std::floor(price * factor);
}

const VipRow* VipRules::Row() const { return At1(vip_info, m_game.currency.m_vip_lv); }

double VipRules::Bonus(double amount, double VipRow::*share) const {
  const VipRow* row = Row();
  // The ->* operator binds tighter than *, so the share is read first: 250 at level 1 (0.4) adds
  // 100.
  return row == nullptr ? 0 : std::floor(amount * row->*share);
}

double VipRules::Price(double price, double VipRow::*factor) const {
  const VipRow* row = Row();
  return row == nullptr ? price : std::floor(price * row->*factor);
}

double VipRules::GetLevelCash(double winnings) const { return Bonus(winnings, &VipRow::level_reward); }
double VipRules::GetTaskReward(double reward) const { return Bonus(reward, &VipRow::task_reward); }
double VipRules::GetAchivReward(double reward) const { return Bonus(reward, &VipRow::achiv_reward); }
double VipRules::GetCarGold(double price) const { return Price(price, &VipRow::car_off); }
double VipRules::GetCarCrystal(double price) const { return Price(price, &VipRow::car_off); }
double VipRules::GetUpgradeGold(double price) const { return Price(price, &VipRow::upgrade_off); }
double VipRules::GetUpgradeCrystal(double price) const { return Price(price, &VipRow::upgrade_off); }
double VipRules::GetPaintCrystal(double price) const { return Price(price, &VipRow::paint_free); }

// At level 5 the factor is 0, so hits do nothing.
double VipRules::GetDamageValue(double damage) const {
  const VipRow* row = Row();
  return row == nullptr ? damage : damage * row->damage_off;
}

}  // namespace racecore
