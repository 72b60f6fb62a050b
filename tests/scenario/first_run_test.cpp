// A new player's first run, end to end on a store file: the title, the
// tutorial race with its steps in tilt and touch steering, the results, the
// gift, the first car bought, class 1 and its first level, which end the menu
// tutorial with the first save; the career race is saved too, and the next
// session on the store opens the lobby. A run ended before the tutorial's end
// stores nothing and starts again at the tutorial race.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "headless/platform.h"
#include "headless/temp_folder.h"
#include "scripts/game.h"
#include "ui/script/page_ops.h"

namespace racecore {
namespace {

using headless::HeadlessWidget;
using headless::PlatformOptions;
using headless::Session;

// The new player's hand: the loading page's tap, the steering choice, the
// control each hint's hand points at (a tap, or a brake pedal held), and the
// continue buttons of the result pages.
class FirstRunHand {
 public:
  FirstRunHand(Session& s, bool tilt) : m_s(s), m_tilt(tilt) {}

  void Act() {
    if (!m_started && m_s.IsOpen("start_page") && Visible("start_page", "click_start")) {
      m_started = true;
      m_s.ui.TapAt(0, Point2{0, 0});
    }
    if (m_s.IsOpen("study_chaozhuo") && !m_chosen) {
      m_chosen = true;
      m_s.ui.Tap("study_chaozhuo", m_tilt ? "btn_accl_choose" : "btn_touch_choose");
    }
    if (m_held > 0 && --m_held == 0) {
      if (const std::optional<Point2> at = m_s.ui.CentreOf("Racing_body", m_pedal)) m_s.ui.TouchEnd(kTouch, *at);
    }
    if (m_s.IsOpen("studybox")) {
      if (++m_reading == kReadFrames) Press();
    } else {
      m_reading = 0;
    }
    if (!m_tableDone && m_s.IsOpen("tip_endinf") && Visible("tip_endinf", "btn_continue_end")) {
      m_tableDone = true;
      m_s.ui.Tap("tip_endinf", "btn_continue_end");
    }
    if (!m_resultsDone && m_s.IsOpen("page_winlose") && Visible("page_winlose", "btn_continue")) {
      m_resultsDone = true;
      m_s.ui.Tap("page_winlose", "btn_continue");
    }
  }
  int Presses() const { return m_presses; }

 private:
  static constexpr int kReadFrames = 45;
  static constexpr int kHoldFrames = 20;
  static constexpr int kTouch = 7;

  bool Visible(std::string_view page, std::string_view control) {
    const HeadlessWidget* w = m_s.GetControl(page, control);
    return w != nullptr && w->IsVisible();
  }
  void Press() {
    static constexpr std::pair<std::string_view, std::string_view> kHands[] = {
        {"hand_nos_accl", "btn_nitrogen"},          {"hand_nos_touch_r", "btn_nitrogen_right"},
        {"hand_nos_touch_l", "btn_nitrogen_left"},  {"hand_brake_accl", "ctrl_break"},
        {"hand_brake_touch_r", "ctrl_break_right"}, {"hand_brake_touch_l", "ctrl_break_left"},
    };
    for (const auto& [hand, control] : kHands) {
      if (!Visible("Racing_body", hand)) continue;
      ++m_presses;
      if (control.starts_with("ctrl_break")) {
        const std::optional<Point2> at = m_s.ui.CentreOf("Racing_body", control);
        if (!at) return;
        m_pedal = std::string(control);
        m_s.ui.TouchBegin(kTouch, *at);
        m_held = kHoldFrames;
      } else {
        m_s.ui.Tap("Racing_body", control);
      }
      return;
    }
  }

  Session& m_s;
  bool m_tilt;
  bool m_started = false;
  bool m_chosen = false;
  bool m_tableDone = false;
  bool m_resultsDone = false;
  int m_reading = 0;
  int m_held = 0;
  int m_presses = 0;
  std::string m_pedal;
};

bool Touchable(Session& s, std::string_view page, std::string_view control) {
  const std::optional<Point2> at = s.ui.CentreOf(page, control);
  HeadlessWidget* w = s.GetControl(page, control);
  if (!at || w == nullptr) return false;
  HeadlessWidget* hit = s.pages.HitTest(at->x, at->y);
  return hit != nullptr && hit->IsWithin(*w);
}

// The title, then the tutorial race driven to the lobby frame; false when a
// stage never came.
bool RaceTheTutorial(Session& s, bool tilt) {
  if (!s.RunUntilOpen("startgame", 60 * 20)) return false;
  if (!s.ui.Tap("startgame", "btn_start")) return false;
  s.Frame(1.0 / 60);
  if (!s.IsOpen("start_page") || s.game.levelinfo.m_type != 0 || s.game.levelinfo.m_index != 1) return false;
  FirstRunHand hand(s, tilt);
  const bool raced = s.RunUntil(
      [&] {
        if (headless::DriverInput* driver = s.PlayerDriver()) *driver = headless::DriverInput{true, 1, 0, 0};
        hand.Act();
        return s.IsOpen("Racing_model");
      },
      60 * 60 * 6);
  return raced && hand.Presses() >= 3;
}

class FirstRun : public ::testing::TestWithParam<bool> {};

TEST_P(FirstRun, TheTutorialRaceAndTheMenuTutorialEndInTheFirstSave) {
  const bool tilt = GetParam();
  const headless::testing::TempFolder folder("racecore-first-run");
  PlatformOptions options;
  options.savePath = folder.File("first.db");
  double pay = 0;
  {
    Session s(options);
    s.Boot();
    Game& g = s.game;
    ASSERT_TRUE(RaceTheTutorial(s, tilt));
    EXPECT_TRUE(s.Stored().empty());
    pay = g.currency.m_cash;
    EXPECT_EQ(std::get<bool>(g.config.GetData(Config::ACCL_CONTROL)), tilt);

    // The gift box over the greyed lobby.
    ASSERT_TRUE(s.RunUntilOpen("giftbox", 10));
    EXPECT_EQ(s.GetControl("giftbox", "st_price_buycar")->PlainText(), "3000");
    ASSERT_TRUE(s.ui.Tap("giftbox", "btn_ok_buycar"));
    s.RunFrames(2);
    EXPECT_EQ(g.currency.m_cash, pay + 3000);

    // Only the buy pane takes the tap: the start button is greyed.
    EXPECT_FALSE(Touchable(s, "Shenya", "btn_start_car"));
    const int audi = g.record_car.GetIndexByName("audi_tt");
    ASSERT_EQ(g.property_car.GetCurCarIndex(), audi);
    ASSERT_TRUE(Touchable(s, "Shenya", "btn_unlock_car"));
    ASSERT_TRUE(s.ui.Tap("Shenya", "btn_unlock_car"));
    s.RunFrames(2);
    ASSERT_TRUE(g.record_car.GetRecord(audi)->unlock);
    EXPECT_EQ(g.currency.m_cash, pay);

    // Start, class 1, level 1.
    ASSERT_TRUE(Touchable(s, "Shenya", "btn_start_car"));
    ASSERT_TRUE(s.ui.Tap("Shenya", "btn_start_car"));
    s.RunFrames(2);
    ASSERT_TRUE(Touchable(s, "Shenya", "career_1"));
    ASSERT_TRUE(s.ui.Tap("Shenya", "career_1"));
    s.RunFrames(2);
    CareerOps* career = g.ui.GetOps<CareerOps>("Shenya", "page_shenya", "GetLevelItem");
    ASSERT_NE(career, nullptr);
    auto* tile = dynamic_cast<HeadlessWidget*>(career->GetLevelItem(1, 1));
    ASSERT_NE(tile, nullptr);
    HeadlessWidget* start = tile->Find("btn_career_start");
    ASSERT_TRUE(start != nullptr && start->IsVisible());
    const Point2 at = start->ScreenPosition();
    s.pages.TouchBegin(1, at.x, at.y);
    s.Frame(1.0 / 60);
    s.pages.TouchEnd(1, at.x, at.y);
    s.RunFrames(2);
    ASSERT_TRUE(s.IsOpen("start_page"));
    EXPECT_EQ(g.levelinfo.m_type, 1);
    EXPECT_EQ(g.levelinfo.m_index, 1);
    EXPECT_TRUE(g.record_racer.m_tutorial_beginner);
    EXPECT_FALSE(s.world.IsGraphRunning("eventgraph/tutorial_buy_car.xml"));

    // The first save: the tutorial race's pay and the car.
    const auto stored = s.Stored();
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.at("currency").GetNumber("cash").value_or(-1), pay);
    const std::size_t saves = s.journal.NamesOf("save").size();

    // The career race is saved as well.
    s.Frame(1.0 / 60);
    FirstRunHand hand(s, tilt);
    ASSERT_TRUE(s.RunUntil(
        [&] {
          if (headless::DriverInput* driver = s.PlayerDriver()) *driver = headless::DriverInput{true, 1, 0, 0};
          hand.Act();
          return s.IsOpen("tip_endinf") || s.IsOpen("page_winlose");
        },
        60 * 60 * 6));
    EXPECT_GT(s.journal.NamesOf("save").size(), saves);
    EXPECT_EQ(s.Stored().at("record_racer").GetNumber("finish_count").value_or(-1), g.record_racer.m_finish_count);
  }
  // The next session finds the saved career: the title opens the lobby.
  Session next(options);
  next.Boot();
  EXPECT_TRUE(next.game.record_racer.m_tutorial_beginner);
  ASSERT_TRUE(next.RunUntilOpen("startgame", 60 * 20));
  ASSERT_TRUE(next.ui.Tap("startgame", "btn_start"));
  next.Frame(1.0 / 60);
  EXPECT_TRUE(next.IsOpen("Racing_model"));
  EXPECT_FALSE(next.IsOpen("start_page"));
}

INSTANTIATE_TEST_SUITE_P(Steering, FirstRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Tilt" : "Touch"; });

TEST(FirstRunCut, EndedBeforeTheMenuTutorialsEndStoresNothingAndRestartsAtTheTutorialRace) {
  const headless::testing::TempFolder folder("racecore-first-cut");
  PlatformOptions options;
  options.savePath = folder.File("cut.db");
  {
    Session s(options);
    s.Boot();
    ASSERT_TRUE(RaceTheTutorial(s, true));
    ASSERT_TRUE(s.RunUntilOpen("giftbox", 10));
    ASSERT_TRUE(s.ui.Tap("giftbox", "btn_ok_buycar"));
    s.RunFrames(2);
    s.game.Save();
    EXPECT_TRUE(s.Stored().empty());
  }
  Session next(options);
  next.Boot();
  EXPECT_TRUE(next.Stored().empty());
  EXPECT_FALSE(next.game.record_racer.m_tutorial_beginner);
  EXPECT_EQ(next.game.currency.m_cash, 0);
  ASSERT_TRUE(next.RunUntilOpen("startgame", 60 * 20));
  ASSERT_TRUE(next.ui.Tap("startgame", "btn_start"));
  next.Frame(1.0 / 60);
  EXPECT_TRUE(next.IsOpen("start_page"));
  EXPECT_EQ(next.game.levelinfo.m_type, 0);
  EXPECT_EQ(next.game.levelinfo.m_index, 1);
}

}  // namespace
}  // namespace racecore
