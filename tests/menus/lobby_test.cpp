// The lobby frame: its sub-page, the red dot, the wallet labels, the back
// key and the VIP shortcut.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the lobby frame page through a headless session. Tests boot their own session with
// AtLobby, so records and open pages do not carry over, then act by taps, key events, direct edits
// of the game state or a resize. Results are read from the list of open pages, from the controls
// and from the journal. Where the journal is checked, Mark is taken after the setup, so that only
// what the tested step caused is compared.
TEST(LobbyFrame, OpeningShowsTheCareerOnItsGarageAndClosingClosesIt) {
  auto s = AtLobby();
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_car");
  s->game.ui.Close("Racing_model");
  EXPECT_THAT(OpenNames(*s), IsEmpty());
}

TEST(LobbyFrame, RedDotByWinsTasksAndRewards) {
  struct Case {
    int won;
    bool taskOpen;
    bool reward;
    bool dot;
  };
  // The dot follows reward or (won at least 3 and tasks open). Two wins with open tasks give no
  // dot, three wins do, and a waiting reward shows it at either count.
  const std::vector<Case> cases{
      {2, false, false, false}, {2, true, false, false}, {2, false, true, true}, {2, true, true, true},
      {3, false, false, false}, {3, true, false, true},  {3, false, true, true}, {3, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.won) + " won, tasks " + (c.taskOpen ? "open" : "done") + ", reward " +
                 (c.reward ? "waiting" : "none"));
    // A new session per row, since wins and rewards set for one row would otherwise count in the
    // next.
    auto s = AtLobby();
    for (int i = 1; i <= c.won; ++i) s->game.record_level.GetRecord(1, i)->win = true;
    // Every task is set, not just one, so that no task's initial state can decide the row.
    for (TaskRecord& task : s->game.record_racer.m_task) task.state = c.taskOpen ? 0 : 1000;
    if (c.reward) {
      // An achievement at level 1 whose reward is still 0 is what counts as a waiting reward here.
      s->game.record_racer.m_achv[0].level = 1;
      s->game.record_racer.m_achv[0].reward = 0;
    }
    // The records were changed after the lobby opened, so a frame has to run before the dot is
    // read.
    s->Frame(1.0 / 60);
    EXPECT_EQ(Shown(*s, "Racing_model", "st_dot_info"), c.dot);
  }
}

TEST(LobbyFrame, WalletLabelsCountStarsAgainstEveryCareerLevel) {
  auto s = AtLobby();
  s->Frame(1.0 / 60);
  EXPECT_EQ(TextOf(*s, "Racing_model", "st_star"), "30/" + std::to_string(3 * s->game.record_level.LevelCount()));
  // The line above follows the level count; this one pins it: 144 stars at 3 a level are 48
  // levels.
  EXPECT_EQ(TextOf(*s, "Racing_model", "st_star"), "30/144");
  EXPECT_EQ(TextOf(*s, "Racing_model", "st_cash"), "9999999");
  EXPECT_EQ(TextOf(*s, "Racing_model", "st_crystal"), "99999");
}

TEST(LobbyFrame, BackKeyWaitsForTheTutorial) {
  // Test mode is off here because it would mark the tutorial as done.
  auto s = AtLobby({"", "en", false});
  auto* lobby = s->GetPage("Racing_model")->GetBehaviour();
  EXPECT_EQ(lobby->EventKeyUp(27), 0);
  s->game.record_racer.m_tutorial_beginner = true;
  const std::size_t mark = Mark(*s);
  EXPECT_EQ(lobby->EventKeyUp(27), 1);
  // The key is turned into a click of the return button, so both ways out share one message.
  EXPECT_THAT(NamesSince(*s, mark, "message"), ElementsAre("Racing_model.btn_return_lobby BN_CLICK"));
  EXPECT_EQ(lobby->EventKeyUp(13), 0);
}

TEST(LobbyFrame, TabsShowTheirSubPagesOneAtATime) {
  auto s = AtLobby();
  Tap(*s, "Racing_model", "btn_racer");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "page_inf"));
  Tap(*s, "Racing_model", "btn_market");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "iapshop"));
  Tap(*s, "Racing_model", "btn_career");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
  // The next opening starts on the career again.
  Tap(*s, "Racing_model", "btn_market");
  // Closed on the shop tab on purpose: a remembered tab would bring back iapshop instead of
  // Shenya.
  s->game.ui.Close("Racing_model");
  s->game.ui.OpenWindow("Racing_model");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
}

TEST(LobbyFrame, VipShortcutFromTheShopPostsNothing) {
  auto s = AtLobby();
  Tap(*s, "Racing_model", "btn_open_vip");
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "iapshop"));
  // Marked after the first tap, which did switch the tab and open the shop.
  const std::size_t mark = Mark(*s);
  Tap(*s, "Racing_model", "btn_open_vip");
  EXPECT_THAT(NamesSince(*s, mark, "message"), ElementsAre("Racing_model.btn_open_vip BN_CLICK"))
      << "the shop tab is checked already: no click of its own";
  EXPECT_THAT(PageChangesSince(*s, mark), IsEmpty());
}

TEST(LobbyFrame, SizeChangeReshowsTheSubPageOnlyWhileOpen) {
  auto s = AtLobby();
  Tap(*s, "Racing_model", "btn_racer");
  std::size_t mark = Mark(*s);
  s->Resize(0.5);
  // The sub-page is closed and opened anew, and it is the current tab's page, not the career's.
  EXPECT_THAT(PageChangesSince(*s, mark), ElementsAre("close page_inf", "open window page_inf"));
  s->game.ui.Close("Racing_model");
  mark = Mark(*s);
  // Back to scale 1, so that the size really changes again while the frame is closed.
  s->Resize(1);
  EXPECT_THAT(PageChangesSince(*s, mark), IsEmpty()) << "a closed frame opens nothing";
}

}  // namespace
}  // namespace racecore::menus_test
