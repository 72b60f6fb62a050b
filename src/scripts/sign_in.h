#pragma once
// The gifts of the seven-day sign-in, claimed one a day in this order.

#include <span>
#include <string_view>

namespace racecore {

// One gift: "gold" cash or "cry" crystals of `count`, or "car" the car `name`.
struct SignInGift {
  std::string_view type;
  double count = 0;
  std::string_view name;
};

// The seven gifts; claim n takes entry n - 1.
std::span<const SignInGift> SignIn();

}  // namespace racecore
