#pragma once
// Whole races as the scenario tests run them: started through the level
// graph as a player who has done the beginner tutorial, driven by the
// headless driver, with the host calls counted from the race's start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "race/race_support.h"

namespace racecore::race_test {

class RunningRaceTest : public RaceTest {
 protected:
  // Starts the race of a level through the graph and runs it to its start.
  Level& Start(int type, int index) {
    TutorialDone(true);
    EXPECT_TRUE(RunToRaceBegin(s, type, index));
    m_mark = Mark();
    return *LevelOf(s);
  }
  // Host calls of a kind and name since the race began.
  std::size_t Count(std::string_view kind, std::string_view name) const {
    const std::vector<std::string> names = NamesSince(s, m_mark, kind);
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
  }
  // The ranking holds each car of the race once, in places 1..n.
  static void ExpectOneToN(const Level& level) {
    std::vector<int> rankings;
    for (const Car* car : level.m_carRankList) rankings.push_back(car->m_ranking);
    std::vector<int> expected(level.m_carList.size());
    std::iota(expected.begin(), expected.end(), 1);
    ASSERT_EQ(rankings, expected);
    std::vector<Car*> listed = level.m_carRankList;
    std::vector<Car*> all = level.m_carList;
    std::sort(listed.begin(), listed.end());
    std::sort(all.begin(), all.end());
    ASSERT_EQ(listed, all);
  }
  // The driver holds the wheel straight at a throttle, without braking.
  void Drive(double throttle) {
    headless::DriverInput* driver = s.PlayerDriver();
    ASSERT_NE(driver, nullptr);
    *driver = headless::DriverInput{true, throttle, 0, 0};
  }

  std::size_t m_mark = 0;
};

}  // namespace racecore::race_test
