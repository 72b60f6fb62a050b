// The cross-promotion banner and the exit dialogs: keys from the service,
// install pages by slot, and quitting only after the dialog closed.

#include <gtest/gtest.h>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "shop/ads_support.h"

namespace racecore::shop_test {
namespace {

struct ExitCase {
  const char* page;
  const char* quit;
  const char* stay;
};

class ExitDialogs : public ::testing::TestWithParam<ExitCase> {};

// The position in the journal of the first call of a kind and name since a mark.
std::ptrdiff_t Where(const Session& s, std::size_t mark, std::string_view kind, std::string_view name) {
  const auto& calls = s.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].kind == kind && calls[i].name == name) return static_cast<std::ptrdiff_t>(i);
  }
  // A missing call sorts below every real position, so an absent exit request fails the
  // greater-than checks.
  return -1;
}

TEST_P(ExitDialogs, QuitClosesBeforeTheExitRequestBackStaysEnterQuits) {
  const ExitCase& c = GetParam();
  auto s = WithGames(std::vector<PromotedGame>(2));
  s->game.ui.OpenDialog(c.page);
  std::size_t mark = Mark(*s);
  s->Click(c.page, c.quit);
  const std::ptrdiff_t closed = Where(*s, mark, "close", c.page);
  const std::ptrdiff_t exit = Where(*s, mark, "request", "0");
  // Without this check a close that never happened (-1) would make any exit position count as
  // later.
  ASSERT_GE(closed, 0);
  EXPECT_GT(exit, closed);

  s->game.ui.OpenDialog(c.page);
  mark = Mark(*s);
  // 27 is the back key; it must close the dialog without asking to exit.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen(c.page));
  EXPECT_EQ(Where(*s, mark, "request", "0"), -1) << "back stays in the game";

  s->game.ui.OpenDialog(c.page);
  mark = Mark(*s);
  s->Click(c.page, c.stay);
  EXPECT_FALSE(s->IsOpen(c.page));
  EXPECT_EQ(Where(*s, mark, "request", "0"), -1);

  s->game.ui.OpenDialog(c.page);
  mark = Mark(*s);
  Key(*s, 13);
  EXPECT_FALSE(s->IsOpen(c.page));
  // A missing request fails here even when the close is missing too, since -1 is not greater than
  // -1.
  EXPECT_GT(Where(*s, mark, "request", "0"), Where(*s, mark, "close", c.page));
  // Other keys stop at the dialog and change nothing.
  s->game.ui.OpenDialog(c.page);
  Key(*s, 65);
  EXPECT_TRUE(s->IsOpen(c.page));
}

// The page name becomes the suffix of the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shop, ExitDialogs,
                         ::testing::Values(ExitCase{"quitgame", "btn_ok_exit", "btn_cancel_exit"},
                                           ExitCase{"admoregame", "mg_exit", "mg_cancel"},
                                           ExitCase{"moregame", "btn_ok_mg", "btn_cancel_mg"}),
                         [](const auto& info) { return std::string(info.param.page); });

TEST(PosterExitDialog, ShowsThePosterOnlyWhenTheServiceHasOneAndOpensGameZero) {
  auto s = WithGames({});
  s->game.ui.OpenDialog("admoregame");
  EXPECT_EQ(KeyOf(*s, "admoregame", "mg_ad_image"), "") << "the poster keeps what it showed";
  s->game.ui.Close("admoregame");
  // The same session goes on with one game listed, so the poster key can only come from the second
  // opening.
  s->bridge.CrossPromoStandIn().SetGames(std::vector<PromotedGame>(1));
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("admoregame");
  EXPECT_EQ(KeyOf(*s, "admoregame", "mg_ad_image"), "_moregame_image_");
  EXPECT_EQ(menus_test::NoticesSince(*s, mark), std::vector<std::string>{"show_moregame"});
  s->Click("admoregame", "mg_btn_image");
  s->Click("admoregame", "mg_open_url");
  // Whole lists are compared, so a second opened game or a second request from the two clicks
  // would fail.
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames(), std::vector<int>{0});
  EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{2});
  EXPECT_TRUE(s->IsOpen("admoregame")) << "more games leaves the dialog open";
}

TEST(TwoGameExitDialog, ShowsEachPairOnlyWithBothKeysAndTheMoreButtonByChannel) {
  // With one game only the first pair has keys; the second pair must stay empty rather than repeat
  // the first.
  auto s = WithGames(std::vector<PromotedGame>(1));
  s->game.channel.m_bMoreGame = false;
  s->game.ui.OpenDialog("moregame");
  EXPECT_EQ(KeyOf(*s, "moregame", "icon1"), "_moregame_icon_1");
  EXPECT_EQ(KeyOf(*s, "moregame", "name1"), "_moregame_name_1");
  EXPECT_EQ(KeyOf(*s, "moregame", "icon2"), "");
  EXPECT_EQ(KeyOf(*s, "moregame", "name2"), "");
  EXPECT_FALSE(Shown(*s, "moregame", "btn_moregame"));
  // The whole journal is searched, so this also says the sheet was loaded just once.
  EXPECT_EQ(s->journal.NamesOf("promo sheet"), std::vector<std::string>{"moregame.bin"});
  s->game.ui.Close("moregame");

  // A sheet without names leaves both pairs as they were.
  auto t = WithGames(std::vector<PromotedGame>(2));
  // A new session is used because the widgets of the first one already carry keys.
  t->bridge.CrossPromoStandIn().Switches().malformed = true;
  t->game.channel.m_bMoreGame = true;
  t->game.ui.OpenDialog("moregame");
  EXPECT_EQ(KeyOf(*t, "moregame", "icon1"), "");
  EXPECT_EQ(KeyOf(*t, "moregame", "icon2"), "");
  EXPECT_TRUE(Shown(*t, "moregame", "btn_moregame"));
  t->Click("moregame", "btn_game2");
  t->Click("moregame", "btn_game1");
  // The clicks come in the order 2, 1, so the result shows that the slot belongs to the button and
  // needs no readable sheet.
  EXPECT_EQ(t->bridge.CrossPromoStandIn().OpenedGames(), (std::vector<int>{2, 1}));
}

TEST(EdgeBanner, EverySlotShowsItsIconOnEachEdgeAndOpensThatSlot) {
  auto s = WithGames(std::vector<PromotedGame>(4));
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("adbanner");
  for (const char* edge : {"left", "right", "top", "bottom"}) {
    // Banner keys end in an underscore, unlike the exit dialog's "_moregame_icon_1". The first and
    // last slot are read on each of the four edges.
    EXPECT_EQ(KeyOf(*s, "adbanner", std::string("mg_banner_") + edge + "_one"), "_moregame_icon_1_");
    EXPECT_EQ(KeyOf(*s, "adbanner", std::string("mg_banner_") + edge + "_four"), "_moregame_icon_4_");
  }
  s->Click("adbanner", "mg_banner_top_three");
  s->Click("adbanner", "mg_banner_left_one");
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames(), (std::vector<int>{3, 1}));
  // Slots 3 and 1 were clicked, yet both notices read "click_game1": the notice does not carry the
  // slot, only OpenedGames does.
  EXPECT_EQ(menus_test::NoticesSince(*s, mark), (std::vector<std::string>{"click_game1", "click_game1"}));
}

}  // namespace
}  // namespace racecore::shop_test
