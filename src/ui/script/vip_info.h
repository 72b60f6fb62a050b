#pragma once
// VIP benefits: the extra share of rewards and the factors on prices and
// damage for each VIP level, and the money rules every screen shares.

#include <array>

namespace racecore {

class Game;

// One VIP level's benefits.
struct VipRow {
  double level_reward;
  double task_reward;
  double achiv_reward;
  double car_off;
  double upgrade_off;
  double paint_free;
  double damage_off;
};

// Rows for VIP levels 1 to 5; level 0 has none.
inline constexpr std::array<VipRow, 5> vip_info{{
    {0.4, 0, 0, 0.9, 0.8, 1, 0.8},
    {0.6, 0, 0, 0.8, 0.7, 1, 0.7},
    {0.8, 1, 0, 0.7, 0.6, 0, 0.6},
    {1, 2, 1, 0.6, 0.5, 0, 0.5},
    {2, 3, 2, 0.5, 0.4, 0, 0},
}};

// The remote sale factor applies only when 0 <= factor < 1; the result is
// floored. Any other factor leaves the price as it is.
double ApplySaleFactor(double price, double factor);

// The VIP rules, read against the wallet's VIP level at the moment of the call.
class VipRules {
 public:
  explicit VipRules(Game& game) : m_game(game) {}

  // Extra on top of a reward: floor(amount x share), 0 without VIP.
  double GetLevelCash(double winnings) const;
  double GetTaskReward(double reward) const;
  double GetAchivReward(double reward) const;
  // Whole price to pay: floor(price x factor), the price itself without VIP.
  double GetCarGold(double price) const;
  double GetCarCrystal(double price) const;
  double GetUpgradeGold(double price) const;
  double GetUpgradeCrystal(double price) const;
  double GetPaintCrystal(double price) const;
  // Damage of one hit, scaled and not floored.
  double GetDamageValue(double damage) const;

  // A price through its VIP factor, then the sale factor: the order every
  // screen shows and pays.
  double CarGoldPrice(double price, double saleFactor) const { return ApplySaleFactor(GetCarGold(price), saleFactor); }
  double CarCrystalPrice(double price, double saleFactor) const {
    return ApplySaleFactor(GetCarCrystal(price), saleFactor);
  }
  double UpgradeGoldPrice(double price, double saleFactor) const {
    return ApplySaleFactor(GetUpgradeGold(price), saleFactor);
  }
  double UpgradeCrystalPrice(double price, double saleFactor) const {
    return ApplySaleFactor(GetUpgradeCrystal(price), saleFactor);
  }

 private:
  // The row of the wallet's VIP level, or null at level 0.
  const VipRow* Row() const;
  double Bonus(double amount, double VipRow::*share) const;
  double Price(double price, double VipRow::*factor) const;

  Game& m_game;
};

}  // namespace racecore
