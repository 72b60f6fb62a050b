// A career race played the way a player plays it, through the public entry
// points and the driver API only: the loading page, the intro with the city
// tip and the start lights, the head-up display, the pause menu (settings,
// continue, restart), the result table as the cars finish and the results
// page counting up, to the repair page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless/platform.h"
#include "scripts/game.h"

namespace racecore {
namespace {

using headless::HeadlessWidget;
using headless::Session;

class ScreensRaceTest : public ::testing::Test {
 protected:
  ScreensRaceTest() {
    s.Boot();
    s.RunUntilOpen("startgame", 60 * 20);
    s.game.ui.Close("startgame");
    s.game.record_racer.m_tutorial_beginner = true;
    s.game.record_racer.m_bGuide_rank = true;
  }
  std::size_t Mark() const { return s.journal.Calls().size(); }
  std::vector<std::string> Since(std::size_t mark, std::string_view kind) const {
    std::vector<std::string> names;
    const auto& calls = s.journal.Calls();
    for (std::size_t i = mark; i < calls.size(); ++i) {
      if (calls[i].kind == kind) names.push_back(calls[i].name);
    }
    return names;
  }
  HeadlessWidget& W(std::string_view page, std::string_view control) { return *s.GetControl(page, control); }
  bool Visible(std::string_view page, std::string_view control) {
    return s.IsOpen(page) && W(page, control).IsVisible();
  }
  // From the loading page's opening to the race's begin.
  void LoadAndStart() {
    std::size_t mark = Mark();
    s.game.ui.OpenWindow("start_page");
    s.Frame(1.0 / 60);
    EXPECT_TRUE(Since(mark, "load level").empty()) << "the first frame only draws the page";
    s.Frame(1.0 / 60);
    EXPECT_EQ(Since(mark, "load level").size(), 1u);
    // A tap before the end of loading does nothing.
    EXPECT_FALSE(W("start_page", "click_start").IsShown());
    s.ui.TapAt(0, Point2{0, 0});
    ASSERT_TRUE(s.RunUntil([&] { return W("start_page", "click_start").IsShown(); }, 600));
    EXPECT_FALSE(s.IsOpen("tip_city"));
    // A tap now starts the race once; the page closes half a second later.
    mark = Mark();
    s.ui.TapAt(0, Point2{0, 0});
    s.RunSeconds(0.3);
    s.ui.TapAt(0, Point2{0, 0});
    EXPECT_TRUE(s.IsOpen("start_page"));
    s.RunSeconds(0.25);
    EXPECT_FALSE(s.IsOpen("start_page"));
    const std::vector<std::string> opened = Since(mark, "open window");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "tip_city"), 1);
  }
  // The intro: exactly one light at each step, the light steps' sounds red, red, green.
  void Intro() {
    const std::size_t mark = Mark();
    ASSERT_TRUE(s.RunUntilOpen("light_box", 60 * 20));
    std::vector<int> order;
    while (s.IsOpen("light_box")) {
      int shown = 0;
      int which = 0;
      for (int i = 1; i <= 3; ++i) {
        if (W("light_box", "st_countdown" + std::to_string(i)).IsShown()) {
          ++shown;
          which = i;
        }
      }
      if (shown > 1) ADD_FAILURE() << "two lights at once";
      if (which != 0 && (order.empty() || order.back() != which)) order.push_back(which);
      s.Frame(1.0 / 60);
    }
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    std::vector<std::string> lights;
    for (const std::string& file : Since(mark, "sound")) {
      if (file == s.game.ui_sound.battle_ui_red_light) lights.push_back("red");
      if (file == s.game.ui_sound.battle_ui_green_light) lights.push_back("green");
    }
    ASSERT_GE(lights.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lights.begin(), lights.begin() + 3),
              (std::vector<std::string>{"red", "red", "green"}));
    ASSERT_TRUE(s.RunUntilOpen("Racing_body", 60 * 5));
    *s.PlayerDriver() = headless::DriverInput{true, 1, 0, 0};
  }

  Session s;
};

TEST_F(ScreensRaceTest, ACareerRaceFromTheLoadingPageToTheRepairPage) {
  s.game.levelinfo.SelectLevel(1, 1);
  LoadAndStart();
  Intro();

  // The head-up display follows the race.
  s.RunSeconds(3);
  EXPECT_EQ(W("Racing_body", "st_lap").PlainText(),
            std::to_string(s.game.levelinfo.GetCurRound()) + "/" + std::to_string(s.game.levelinfo.m_Round));
  EXPECT_NE(W("Racing_body", "st_rank_hud").PlainText().find("/6"), std::string::npos);
  EXPECT_FALSE(W("Racing_body", "st_time").PlainText().empty());

  // Pause, settings over the menu, continue.
  ASSERT_TRUE(s.Click("Racing_body", "btn_game_pause"));
  ASSERT_TRUE(s.IsOpen("page_pause"));
  const double paused = s.game.levelinfo.GetRaceTimer();
  ASSERT_TRUE(s.ui.Tap("page_pause", "btn_setting_pause"));
  EXPECT_TRUE(s.IsOpen("option"));
  s.RunSeconds(1);
  EXPECT_DOUBLE_EQ(s.game.levelinfo.GetRaceTimer(), paused);
  s.game.ui.Close("option");
  ASSERT_TRUE(s.ui.Tap("page_pause", "btn_continue_pause"));
  EXPECT_FALSE(s.IsOpen("page_pause"));
  EXPECT_TRUE(s.IsOpen("Racing_body"));
  s.RunSeconds(1);
  EXPECT_GT(s.game.levelinfo.GetRaceTimer(), paused);

  // Restart from the pause menu: the same race loads again through the loading page.
  ASSERT_TRUE(s.Click("Racing_body", "btn_game_pause"));
  ASSERT_TRUE(s.ui.Tap("page_pause", "btn_restart_pause"));
  EXPECT_TRUE(s.IsOpen("start_page"));
  s.game.ui.Close("start_page");
  LoadAndStart();
  Intro();

  // The result table fills as the cars finish, the player's row green.
  ASSERT_TRUE(s.RunUntilOpen("tip_endinf", 60 * 60 * 5));
  // The table opened during the world's part of the frame; its rows come with its first update.
  s.Frame(1.0 / 60);
  int rowsAtOpening = 0;
  for (int i = 1; i <= 6; ++i) rowsAtOpening += W("tip_endinf", "rank" + std::to_string(i)).IsShown() ? 1 : 0;
  EXPECT_EQ(rowsAtOpening, 6);
  bool green = false;
  for (int i = 1; i <= 6; ++i) {
    const std::string row = "rank" + std::to_string(i);
    if (W("tip_endinf", row + "_name").Key() == "player") {
      green = W("tip_endinf", row + "_time").TextColor() == std::array<double, 3>{0, 1, 0};
    }
  }
  EXPECT_TRUE(green);
  s.RunSeconds(3.9);
  EXPECT_FALSE(Visible("tip_endinf", "btn_continue_end"));
  s.RunSeconds(0.2);
  ASSERT_TRUE(Visible("tip_endinf", "btn_continue_end"));
  ASSERT_TRUE(s.ui.Tap("tip_endinf", "btn_continue_end"));

  // The results page counts up in 3 s after half a second, then continues to the repair page.
  ASSERT_TRUE(s.IsOpen("page_winlose"));
  const double opened = s.clock;
  ASSERT_TRUE(s.RunUntil([&] { return Visible("page_winlose", "btn_continue"); }, 60 * 10));
  EXPECT_NEAR(s.clock - opened, 3.5, 0.1);
  EXPECT_EQ(W("page_winlose", "st_score_level").PlainText(), NumberText(std::floor(s.game.levelinfo.m_racePointTotal)));
  EXPECT_FALSE(W("page_winlose", "list_tech").Children().empty());
  ASSERT_TRUE(s.ui.Tap("page_winlose", "btn_continue"));
  ASSERT_TRUE(s.RunUntilOpen("page_weihu", 60));
  EXPECT_FALSE(s.IsOpen("page_winlose"));
}

}  // namespace
}  // namespace racecore
