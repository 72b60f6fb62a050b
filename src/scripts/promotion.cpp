/*
 * Keeps a mutable copy of the shipped offers and moves each one from waiting to active to
 * finished. The constructor also turns car names into catalogue indexes, kept in lists parallel to
 * the offers, so the per-frame update tests ownership without a name search. Starting a pack only
 * sets its flag; UpdatePromotion then runs the clock and closes the offer. The price methods are
 * separate from that state and pass an amount through a remote factor.
 */
#include "scripts/promotion.h"

#include <cmath>

#include "scripts/game.h"

namespace racecore {

namespace {

// An offer runs when it is active with time left.
template <class Offer>
bool Running(const Offer& offer) {
  return offer.active && offer.time > 0;
}

// The countdown of one list: only its first running offer counts down.
template <class Offer, class Valid>
void CountDown(std::vector<Offer>& list, double duration, Valid&& valid) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    Offer& offer = list[i];
    if (!Running(offer)) continue;
    offer.time -= duration;
    // The test takes positions from 1, hence the + 1. With 0.01 s left and a 0.03 s frame, time
    // becomes -0.02 and the offer ends without the ownership test being run.
    if (offer.time < 0 || !valid(static_cast<int>(i) + 1)) {
      offer.active = false;
      offer.finish = true;
    }
    // Leaving here keeps later offers untouched, even in the frame that ends this one.
    return;
  }
}

}  // namespace

// Reads game.property_car at once, so the catalogue must be constructed before this object.
Promotion::Promotion(Game& game)
    : promotion_data(PromotionData().begin(), PromotionData().end()),
      testdrive_data(TestdriveData().begin(), TestdriveData().end()),
      m_game(game) {
  // A car the catalogue lacks resolves to 0, which no record has: never owned.
  const auto resolve = [&](std::string_view car) { return game.property_car.GetCarIndexByName(car).value_or(0); };
  // One entry is pushed per offer, in table order, so the same number picks an offer and its cars.
  // Adding or reordering offers later would break that pairing.
  for (const GiftPack& pack : promotion_data) {
    std::vector<int> cars;
    for (const std::string_view car : pack.car) cars.push_back(resolve(car));
    m_packCars.push_back(std::move(cars));
  }
  for (const TestDrive& offer : testdrive_data) m_driveCars.push_back(resolve(offer.car));
}

void Promotion::Active(bool uipop) {
  for (std::size_t i = 0; i < promotion_data.size(); ++i) {
    GiftPack& pack = promotion_data[i];
    if (Running(pack)) return;
    // Packs start in table order: with pack 1 finished and none running, this passes over it and
    // pack 2 starts.
    if (pack.finish || pack.active) continue;
    pack.active = true;
    if (uipop) {
      m_game.Log("promotion Active: offer " + std::to_string(i + 1) + " window " + std::string(pack.window));
      m_game.ui.OpenDialog(pack.window);
    }
    return;
  }
}

int Promotion::GetActive() const {
  bool allOver = true;
  for (std::size_t i = 0; i < promotion_data.size(); ++i) {
    if (Running(promotion_data[i])) return static_cast<int>(i) + 1;
    allOver = allOver && promotion_data[i].finish;
  }
  return allOver ? 5 : 0;
}

int Promotion::GetActiveDriver() const {
  for (std::size_t i = 0; i < testdrive_data.size(); ++i) {
    // Only the finish flag counts, so an offer that has not started is returned too;
    // IsActiveDriver tells the two apart.
    if (!testdrive_data[i].finish) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool Promotion::IsActiveDriver(int i) const {
  const TestDrive* offer = At1(testdrive_data, i);
  return offer != nullptr && offer->active;
}

double Promotion::PromotionTimeRemaining(int i) const {
  const GiftPack* pack = At1(promotion_data, i);
  return pack != nullptr ? pack->time : 0;
}

double Promotion::TestDriverTimeRemaining(int i) const {
  const TestDrive* offer = At1(testdrive_data, i);
  return offer != nullptr ? offer->time : 0;
}

// Index 0, given to names the catalogue lacks, finds no record and counts as not owned, so a pack
// holding such a name stays valid until its time runs out.
bool Promotion::Owned(int carIndex) const {
  const CarRecord* car = At1(m_game.record_car.m_cars, carIndex);
  return car != nullptr && car->unlock;
}

bool Promotion::AnyNotOwned(const std::vector<int>& cars) const {
  for (const int car : cars) {
    if (!Owned(car)) return true;
  }
  return false;
}

bool Promotion::IsPromotionValid(int i) const {
  const std::vector<int>* cars = At1(m_packCars, i);
  if (cars == nullptr) {
    m_game.Log("IsPromotionValid: no offer " + std::to_string(i));
    return false;
  }
  return AnyNotOwned(*cars);
}

bool Promotion::IsTestDriverValid(int i) const {
  const int* car = At1(m_driveCars, i);
  if (car == nullptr) {
    m_game.Log("IsTestDriverValid: no offer " + std::to_string(i));
    return false;
  }
  return !Owned(*car);
}

void Promotion::UpdatePromotion(double duration) {
  // A frame time from the host that is no time at all would stop or rewind the clocks.
  if (!std::isfinite(duration) || duration < 0) {
    m_game.Log("UpdatePromotion: frame time " + NumberText(duration) + " ignored");
    return;
  }
  // The lists count down independently, so a pack and a test drive can both lose time in one
  // frame.
  CountDown(promotion_data, duration, [this](int i) { return IsPromotionValid(i); });
  CountDown(testdrive_data, duration, [this](int i) { return IsTestDriverValid(i); });
}

// The section selects which remote value applies. Crystal and gold car prices share "sales", while
// paint and upgrades have their own.
double Promotion::Sale(std::string_view section, std::string_view car, double price) const {
  return ApplySaleFactor(price, m_game.bridge.GetPromotionValue(section, car));
}

double Promotion::GetCrystal(std::string_view car, double crystal) const { return Sale("sales", car, crystal); }
double Promotion::GetGold(std::string_view car, double gold) const { return Sale("sales", car, gold); }
double Promotion::GetColorPrice(std::string_view car, double price) const { return Sale("painting", car, price); }
double Promotion::GetModifyPrice(std::string_view car, double price) const { return Sale("modify", car, price); }

}  // namespace racecore
