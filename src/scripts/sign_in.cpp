// The sign-in gifts, in claim order.

#include "scripts/sign_in.h"

#include <array>

namespace racecore {

namespace {

constexpr std::array<SignInGift, 7> kGifts{{
    {"gold", 500, ""},
    {"gold", 600, ""},
    {"cry", 3, ""},
    {"cry", 5, ""},
    {"gold", 1500, ""},
    {"cry", 10, ""},
    {"car", 0, "camaro"},
}};

// A money gift has an amount and no car; a car gift names its car.
constexpr bool GiftsAreSound() {
  for (const SignInGift& gift : kGifts) {
    const bool money = gift.type == "gold" || gift.type == "cry";
    if (money && (gift.count <= 0 || !gift.name.empty())) return false;
    if (gift.type == "car" && gift.name.empty()) return false;
    if (!money && gift.type != "car") return false;
  }
  return true;
}
static_assert(GiftsAreSound());

}  // namespace

std::span<const SignInGift> SignIn() { return kGifts; }

}  // namespace racecore
