// The sign-in's car gift reaches the garage the lobby frame shows.

#include <gtest/gtest.h>

#include "repair/repair_support.h"

namespace racecore::repair_test {
namespace {

// Checks that a sign-in giving a car also makes it the current one and updates the garage already
// on screen.
TEST(SignInCarGift, TheShownGarageSwitchesToTheGivenCar) {
  auto s = LobbyWithCar("audi_tt", 500);
  s->game.record_racer.m_dailycheck = 6;
  // Both sign-in fields are set before DailyCheck runs, since the gift expected below depends on
  // them.
  s->game.record_racer.m_bDailyCheck = true;
  const std::size_t mark = Mark(*s);
  s->game.record_racer.DailyCheck();
  EXPECT_TRUE(s->game.record_car.IsGetCar("camaro"));
  EXPECT_EQ(s->game.property_car.GetCurCarIndex(), CarIndex(*s, "camaro"));
  EXPECT_EQ(KeyOf(*s, "Shenya", "st_car_name"), "camaro");
  for (const std::string& line : catalogue_test::LogSince(*s, mark))
    EXPECT_FALSE(line.starts_with("DailyCheck")) << line;
}

}  // namespace
}  // namespace racecore::repair_test
