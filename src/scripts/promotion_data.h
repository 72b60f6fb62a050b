#pragma once
// The timed offers (gift packs of cars and test-drive offers) as the game
// ships them, and the text keys of the guide tips.

#include <span>
#include <string_view>

namespace racecore {

// A gift pack of cars (an entry of promotion_data), with its run state.
struct GiftPack {
  // Price of the pack in crystals.
  double crystal = 0;
  // Seconds the offer runs; while it runs, seconds left.
  double time = 0;
  bool active = false;
  bool finish = false;
  std::span<const std::string_view> car;
  // The dialog page that presents it.
  std::string_view window;
};

// A test-drive offer of one car (an entry of testdrive_data), with its run state.
struct TestDrive {
  double crystal = 0;
  std::string_view car;
  double time = 0;
  bool active = false;
  bool finish = false;
};

// The five gift packs and the two test-drive offers, waiting, in order.
std::span<const GiftPack> PromotionData();
std::span<const TestDrive> TestdriveData();

// The guide pop-up's text keys: guide-tip number n shows entry n - 1.
std::span<const std::string_view> GuideTipKeys();

}  // namespace racecore
