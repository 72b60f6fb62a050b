#pragma once
// Promotions: the guide-tip numbers, the timed offers (gift packs and test
// drives) with their countdown, and the remote sale factors on in-game
// prices.

#include <string_view>
#include <vector>

#include "scripts/promotion_data.h"

namespace racecore {

class Game;

// The numbers the guide pop-up is given before it opens.
inline constexpr int GUIDE_TASK = 1;
inline constexpr int GUIDE_VIP = 2;
inline constexpr int GUIDE_PACK = 3;
inline constexpr int GUIDE_UPGRADE = 4;
inline constexpr int GUIDE_PAINT = 5;
inline constexpr int GUIDE_RANK = 6;
inline constexpr int GUIDE_PAINT_FREE = 7;
inline constexpr int GUIDE_MAINTAIN = 8;
inline constexpr int GUIDE_MAINTAIN_1 = 9;
inline constexpr int GUIDE_MAINTAIN_2 = 10;
inline constexpr int GUIDE_UPGRADE_2 = 11;
inline constexpr int REWARD_M6 = 12;
inline constexpr int GUIDE_3_WIN = 13;
inline constexpr int GUIDE_3_LOSE = 14;

class Promotion {
 public:
  explicit Promotion(Game& game);

  // Starts the next waiting gift pack unless one runs; with uipop also opens
  // its dialog.
  void Active(bool uipop);
  // The running gift pack (from 1); 5 when every pack is over; else 0.
  int GetActive() const;
  // The first test-drive offer not over (from 1), else 0.
  int GetActiveDriver() const;
  bool IsActiveDriver(int i) const;
  // Seconds left of offer i; 0 when there is no offer i.
  double PromotionTimeRemaining(int i) const;
  double TestDriverTimeRemaining(int i) const;
  // Some car of the offer is not owned yet.
  bool IsPromotionValid(int i) const;
  bool IsTestDriverValid(int i) const;
  // Counts the running offer of each list down by the seconds elapsed and
  // ends it when its time has run out or all its cars are owned.
  void UpdatePromotion(double duration);

  // In-game prices after the remote sale factor of the car.
  double GetCrystal(std::string_view car, double crystal) const;
  double GetGold(std::string_view car, double gold) const;
  double GetColorPrice(std::string_view car, double price) const;
  double GetModifyPrice(std::string_view car, double price) const;

  // The offers of this game with their run state, in table order.
  std::vector<GiftPack> promotion_data;
  std::vector<TestDrive> testdrive_data;

 private:
  // Car positions in the car order, resolved once: the countdown checks
  // ownership every frame.
  bool Owned(int carIndex) const;
  bool AnyNotOwned(const std::vector<int>& cars) const;
  double Sale(std::string_view section, std::string_view car, double price) const;

  Game& m_game;
  std::vector<std::vector<int>> m_packCars;
  std::vector<int> m_driveCars;
};

}  // namespace racecore
