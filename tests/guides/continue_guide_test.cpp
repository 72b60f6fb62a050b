// When the garage runs the continue guide instead of its guide chooser.

#include "scripts/continue_guide.h"

#include <gtest/gtest.h>

#include "guides/guides_support.h"

namespace racecore::guides_test {
namespace {

// Checks ContinueGuideDue with a table of small changes to a state in which it holds. Each case
// builds its own lobby, sets the same baseline, applies its change and compares the answer. A
// pending sign-in normally turns the answer false, but with m_dailycheck at 7 it no longer counts.
TEST(ContinueGuideDue, OnlyOnceWithNoSignInDueARaceableCarAndANextLevel) {
  struct Case {
    const char* label;
    void (*change)(Game&);
    bool due;
  };
  const std::vector<Case> cases{
      {"all hold", [](Game&) {}, true},
      {"tutorial not done", [](Game& g) { g.record_racer.m_tutorial_beginner = false; }, false},
      {"guide done", [](Game& g) { g.record_racer.m_bFlowGuide = true; }, false},
      {"sign-in due", [](Game& g) { g.record_racer.m_bDailyCheck = true; }, false},
      {"every sign-in taken",
       [](Game& g) {
         g.record_racer.m_bDailyCheck = true;
         g.record_racer.m_dailycheck = 7;
       },
       true},
      {"car not owned", [](Game& g) { g.record_car.GetRecord(g.property_car.GetCurCarIndex())->unlock = false; },
       false},
      {"car broken", [](Game& g) { g.record_car.GetRecord(g.property_car.GetCurCarIndex())->life = 0; }, false},
      {"car under repair", [](Game& g) { g.record_car.GetRecord(g.property_car.GetCurCarIndex())->fix = true; }, false},
      {"last level of its class", [](Game& g) { g.levelinfo.SelectLevel(2, g.level_data.GetRaceCount(2)); }, false},
      {"the tutorial race", [](Game& g) { g.levelinfo.SelectLevel(0, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = AtLobby();
    Game& g = s->game;
    // The baseline has to come before c.change: set afterwards, it would undo cases such as the
    // sign-in flag or the car that is not owned.
    g.record_racer.m_bDailyCheck = false;
    g.record_racer.m_bFlowGuide = false;
    g.record_car.BuyCar(g.property_car.GetCurCarIndex());
    // Level 3 of class 2 has a level after it, which the last-level case takes away.
    g.levelinfo.SelectLevel(2, 3);
    c.change(g);
    EXPECT_EQ(ContinueGuideDue(g), c.due);
  }
}

}  // namespace
}  // namespace racecore::guides_test
