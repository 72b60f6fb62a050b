// The ad pop-up, its reward dialog and the poster carousel: rows from the
// cross-promotion service, install rewards paid once, drags handed to the
// list, rows reused over openings.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scripts/game.h"
#include "shop/ads_support.h"

namespace racecore::shop_test {
namespace {

using headless::HeadlessWidget;

// The fields are the reward kind, its amount, whether the game is installed and whether the reward
// was already taken. The set covers an installed game with a reward, one with amount 0, one not
// installed and one already taken. Indices into this list are the game numbers the tests expect
// later.
std::vector<PromotedGame> FourGames() {
  return {PromotedGame{"crystal", 10, true, false}, PromotedGame{"gold", 0, true, false},
          PromotedGame{"crystal", 5, false, false}, PromotedGame{"gold", 700, true, true}};
}

// Passes a null row through instead of calling Find on it.
HeadlessWidget* Below(HeadlessWidget* row, std::string_view name) { return row != nullptr ? row->Find(name) : nullptr; }

// A tap at the centre of a widget through the hit test.
void TapWidget(Session& s, HeadlessWidget& widget) {
  // The position is read once and used for press and release, so the touch doesn't move and can't
  // turn into a drag. A frame runs in between, as it would for a real tap.
  const Point2 at = widget.ScreenPosition();
  s.pages.TouchBegin(1, at.x, at.y);
  s.Frame(1.0 / 60);
  s.pages.TouchEnd(1, at.x, at.y);
}

// Counts the widget itself and everything below it, so a leaf gives 1. A row cloned anywhere under
// a page raises the total.
int CountWidgets(const HeadlessWidget& widget) {
  int count = 1;
  for (const HeadlessWidget* child : widget.Children()) count += CountWidgets(*child);
  return count;
}

TEST(AdCarousel, ThreeGamesOpenOnTheLastAndStepBothWaysWithWrap) {
  auto s = WithGames(std::vector<PromotedGame>(3));
  s->game.ui.OpenDialog("pop_pic");
  ASSERT_TRUE(s->IsOpen("pop_pic"));
  EXPECT_EQ(KeyOf(*s, "pop_pic", "image_lumorix_game"), "_game_image_2");
  EXPECT_EQ(KeyOf(*s, "pop_pic", "pop_pic_game_name"), "_game_tile_2");
  // "Next" counts down: from game 2 it goes to 1, then 0, then wraps to 2.
  for (const char* expected : {"_game_image_1", "_game_image_0", "_game_image_2"}) {
    s->Click("pop_pic", "btn_pop_pic_next");
    EXPECT_EQ(KeyOf(*s, "pop_pic", "image_lumorix_game"), expected);
  }
  // "Prev" counts up, so from the last game it wraps to 0.
  s->Click("pop_pic", "btn_pop_pic_prev");
  EXPECT_EQ(KeyOf(*s, "pop_pic", "image_lumorix_game"), "_game_image_0");
  EXPECT_EQ(KeyOf(*s, "pop_pic", "pop_pic_game_name"), "_game_tile_0");
  // Installing opens the game shown and pays nothing.
  const double crystals = s->game.currency.m_crystal;
  s->Click("pop_pic", "btn_pop_image");
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames(), std::vector<int>{0});
  EXPECT_EQ(s->game.currency.m_crystal, crystals);
  // Each opening starts on the last game again.
  s->game.ui.Close("pop_pic");
  // The carousel was left on game 0, so this shows that the position isn't kept after closing.
  s->game.ui.OpenDialog("pop_pic");
  EXPECT_EQ(KeyOf(*s, "pop_pic", "image_lumorix_game"), "_game_image_2");
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("pop_pic"));
}

TEST(AdCarousel, NoGamesClosesItAtOnce) {
  auto s = WithGames({});
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("pop_pic");
  EXPECT_FALSE(s->IsOpen("pop_pic"));
  // The page does open first and then closes itself, so both changes are recorded, in this order.
  EXPECT_EQ(PageChangesSince(*s, mark), (std::vector<std::string>{"open dialog pop_pic", "close pop_pic"}));
}

TEST(AdPopup, RowsListTheOpenRewardsAndAnAmountOfZeroStillOpensTheRewardDialog) {
  auto s = WithGames(FourGames());
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("pop_main");
  EXPECT_EQ(menus_test::NoticesSince(*s, mark), std::vector<std::string>{"show_get_reward"});
  ASSERT_NE(TemplateOf(*s), nullptr);
  EXPECT_FALSE(TemplateOf(*s)->IsShown()) << "the template stays hidden";
  // Row and game numbers agree at this point because the one game left out is the last. Once a row
  // has gone they differ.
  std::vector<HeadlessWidget*> rows = ListedRows(*s);
  ASSERT_EQ(rows.size(), 3u) << "the taken game has no row";
  EXPECT_EQ(Below(rows[0], "text_pop_game_title")->Key(), "_game_tile_0");
  EXPECT_EQ(Below(rows[0], "icon_pop_game_icon")->Key(), "_game_icon_0");
  EXPECT_EQ(Below(rows[0], "text_pop_game_desc")->Key(), "_game_desc_0");
  EXPECT_EQ(Below(rows[0], "icon_install_reward_type")->Key(), "pop_addia");
  EXPECT_EQ(Below(rows[0], "text_install_reward_value")->PlainText(), "10");
  EXPECT_EQ(Below(rows[0], "adtext5_1")->Key(), "pop_adtext_get");
  // An amount of 0 hides the icon and the value, yet the row stays listed and can be tapped.
  EXPECT_FALSE(Below(rows[1], "icon_install_reward_type")->IsShown()) << "amount 0 shows no reward";
  EXPECT_FALSE(Below(rows[1], "text_install_reward_value")->IsShown());
  EXPECT_EQ(Below(rows[2], "adtext5_1")->Key(), "pop_adtext_install");

  // The amount-0 row: marked, saved with the host's settings, the dialog shows 0.
  const double crystals = s->game.currency.m_crystal;
  const double cash = s->game.currency.m_cash;
  // Row 1 is game 1, installed with an amount of 0: taking it marks the reward and opens the
  // dialog but leaves the cash unchanged.
  TapWidget(*s, *rows[1]);
  EXPECT_TRUE(s->IsOpen("pop_get"));
  EXPECT_EQ(TextOf(*s, "pop_get", "text_pop_get_value"), "0");
  EXPECT_EQ(KeyOf(*s, "pop_get", "icon_pop_get_type"), "pop_adgold");
  EXPECT_TRUE(s->bridge.CrossPromo().IsPromoRewardTaken(1));
  EXPECT_EQ(s->bridge.CrossPromoStandIn().SettingsSaves(), 1);
  EXPECT_EQ(s->game.currency.m_cash, cash);
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("pop_get"));
  // The rows are fetched again after each change, since the list has dropped the taken game and
  // positions have shifted.
  rows = ListedRows(*s);
  ASSERT_EQ(rows.size(), 2u);

  // An installed game pays its crystals once and its row goes.
  TapWidget(*s, *rows[0]);
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 10);
  EXPECT_EQ(TextOf(*s, "pop_get", "text_pop_get_value"), "10");
  // Colour components run from 0 to 1. The comparison is exact, so the values are written as the
  // same divisions by 255.
  const std::array<double, 3> blue{29.0 / 255, 166.0 / 255, 254.0 / 255};
  EXPECT_EQ(Control(*s, "pop_get", "text_pop_get_value")->TextColor(), blue);
  s->Click("pop_get", "btn_pop_get_ok");
  rows = ListedRows(*s);
  ASSERT_EQ(rows.size(), 1u);

  // A game not installed opens its install page; the row stays, nothing is paid.
  TapWidget(*s, *rows[0]);
  // The row is the first one by now, but the game keeps its number from the service's list, which
  // is 2.
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames(), std::vector<int>{2});
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 10);
  EXPECT_FALSE(s->IsOpen("pop_get"));
  EXPECT_EQ(ListedRows(*s).size(), 1u);
}

TEST(AdPopup, OnWp8TheInstallPageItselfPaysAndOnlyAnAmountOpensTheDialog) {
  // Neither game is installed, so elsewhere a tap would open the install page and pay nothing.
  auto s = WithGames({PromotedGame{"gold", 0, false, false}, PromotedGame{"gold", 300, false, false}}, "wp8");
  s->game.ui.OpenDialog("pop_main");
  const double cash = s->game.currency.m_cash;
  // With an amount of 0 the reward is marked as taken without a dialog, and the row goes. The next
  // tap on the first row therefore reaches game 1.
  TapWidget(*s, *ListedRows(*s)[0]);
  EXPECT_FALSE(s->IsOpen("pop_get"));
  EXPECT_TRUE(s->bridge.CrossPromo().IsPromoRewardTaken(0));
  ASSERT_EQ(ListedRows(*s).size(), 1u);
  TapWidget(*s, *ListedRows(*s)[0]);
  EXPECT_EQ(s->game.currency.m_cash, cash + 300);
  EXPECT_TRUE(s->IsOpen("pop_get"));
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(ListedRows(*s).empty());
}

TEST(AdPopup, WithoutTheReleaseStateTheListStaysEmptyButTheVideoButtonFollowsAvailability) {
  auto s = WithGames(FourGames());
  // Has to be set before the dialog opens, as the rows are checked right after opening.
  s->bridge.SetPromotionValue("release", "state", 0);
  s->game.ui.OpenDialog("pop_main");
  EXPECT_TRUE(ListedRows(*s).empty());
  HeadlessWidget* video = Control(*s, "pop_main", "btn_pop_watch_video");
  EXPECT_FALSE(video->IsInputEnabled());
  s->bridge.Answers().SetVideoAvailable(true);
  // The button isn't expected to react at once; the session runs 3.2 seconds to let the pop-up
  // notice the new availability.
  s->RunSeconds(3.2);
  EXPECT_TRUE(video->IsInputEnabled());
  const std::size_t mark = Mark(*s);
  s->Click("pop_main", "btn_pop_watch_video2");
  EXPECT_EQ(RequestsSince(*s, mark), std::vector<int>{10});
  EXPECT_FALSE(s->game.currency.m_bVideo) << "the pop-up sets no reward flag";
}

// Moves of a touch on a row: 4 units a step stay the row's, a 5-unit step
// hands the touch to the list and no click follows.
struct DragCase {
  // Becomes the name of the test case, so it may hold only letters, digits and underscores.
  const char* label;
  // Distance of one move, applied to x and y alike.
  double step;
  bool handedOver;
};

class AdPopupDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(AdPopupDrag, SmallStepsNeverReachTheListALargerOneHandsOver) {
  const DragCase& c = GetParam();
  auto s = WithGames({PromotedGame{"crystal", 1, false, false}});
  s->game.ui.OpenDialog("pop_main");
  HeadlessWidget* row = ListedRows(*s).at(0);
  HeadlessWidget* list = Control(*s, "pop_main", "list_reward");
  const Point2 at = row->ScreenPosition();
  s->pages.TouchBegin(7, at.x, at.y);
  double y = at.y;
  double x = at.x;
  // Five moves of 4 units add up to 20 on each axis, far more than 5, and still the row keeps the
  // touch. So the limit applies to a single step, not to the whole way travelled.
  for (int i = 0; i < 5; ++i) {
    y += c.step;
    x -= c.step;
    s->pages.TouchMove(7, x, y);
    s->Frame(1.0 / 60);
  }
  // After a hand-over the list holds the touch; without one it must not.
  EXPECT_EQ(s->pages.TouchHolder(7) == list, c.handedOver);
  s->pages.TouchEnd(7, x, y);
  // The game isn't installed, so a click on its row would open its install page. An empty list of
  // opened games therefore means that no click happened.
  EXPECT_EQ(s->bridge.CrossPromoStandIn().OpenedGames().empty(), c.handedOver) << "a click only without a hand-over";
}

INSTANTIATE_TEST_SUITE_P(Shop, AdPopupDrag,
                         ::testing::Values(DragCase{"FourUnits", 4, false}, DragCase{"FiveUnits", 5, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AdPopup, ASecondTouchWhileOneIsFollowedIsIgnoredAndAReleaseOutsideClicksNothing) {
  auto s = WithGames({PromotedGame{"crystal", 1, false, false}});
  s->game.ui.OpenDialog("pop_main");
  HeadlessWidget* row = ListedRows(*s).at(0);
  const Point2 at = row->ScreenPosition();
  s->pages.TouchBegin(1, at.x, at.y);
  // The second touch lands on the same spot and is released while the first is still down. It must
  // neither click the row nor end the first touch.
  s->pages.TouchBegin(2, at.x, at.y);
  s->pages.TouchEnd(2, at.x, at.y);
  EXPECT_TRUE(s->bridge.CrossPromoStandIn().OpenedGames().empty());
  // A step of 3 is too small for a hand-over, so the row still follows the touch. The release far
  // outside is what cancels the click, not a drag.
  s->pages.TouchMove(1, at.x + 3, at.y);
  s->pages.TouchEnd(1, at.x + 3000, at.y);
  EXPECT_TRUE(s->bridge.CrossPromoStandIn().OpenedGames().empty());
}

TEST(AdPopup, TwentyOpeningsCloneNoMoreRowsThanSlots) {
  auto s = WithGames(std::vector<PromotedGame>(3));
  s->game.ui.OpenDialog("pop_main");
  s->game.ui.Close("pop_main");
  // Measured after one opening, when the row slots have been made, so that later openings are
  // compared with a page that already has them.
  const int widgets = CountWidgets(s->GetPage("pop_main")->Root());
  for (int i = 0; i < 20; ++i) {
    s->game.ui.OpenDialog("pop_main");
    s->RunFrames(2);
    s->game.ui.Close("pop_main");
  }
  EXPECT_EQ(PopMainOf(*s).Rows().size(), 3u);
  EXPECT_EQ(CountWidgets(s->GetPage("pop_main")->Root()), widgets);
  // Fewer games later reuse the first slots; the template is never a row.
  s->bridge.CrossPromoStandIn().SetGames(std::vector<PromotedGame>(1));
  // There is one game now, so one slot is listed while the other two are kept for later.
  s->game.ui.OpenDialog("pop_main");
  ASSERT_EQ(ListedRows(*s).size(), 1u);
  // The visible row sits in the first slot instead of a new clone behind the old ones.
  EXPECT_EQ(ListedRows(*s)[0], Control(*s, "pop_main", "list_reward")->Children()[0]);
  EXPECT_EQ(PopMainOf(*s).Rows().size(), 3u);
  ASSERT_NE(TemplateOf(*s), nullptr);
  // The template lives outside the list, so walking the list's children never meets it.
  EXPECT_NE(TemplateOf(*s)->Parent(), Control(*s, "pop_main", "list_reward"));
}

TEST(AdPopup, AReusedRowShowsTheRewardAndLabelOfItsNewGame) {
  auto s = WithGames({PromotedGame{"gold", 0, true, false}});
  s->game.ui.OpenDialog("pop_main");
  HeadlessWidget* row = ListedRows(*s).at(0);
  EXPECT_FALSE(Below(row, "icon_install_reward_type")->IsShown());
  s->game.ui.Close("pop_main");
  s->bridge.CrossPromoStandIn().SetGames({PromotedGame{"crystal", 4, false, false}});
  s->game.ui.OpenDialog("pop_main");
  // The same widget comes back, so whatever the earlier game changed on it has to be set again.
  ASSERT_EQ(ListedRows(*s).at(0), row);
  // The earlier game's amount of 0 had hidden this icon. Filling a row must show it again, not
  // just hide it when needed.
  EXPECT_TRUE(Below(row, "icon_install_reward_type")->IsShown());
  EXPECT_EQ(Below(row, "text_install_reward_value")->PlainText(), "4");
  EXPECT_EQ(Below(row, "adtext5_1")->Key(), "pop_adtext_install");
}

TEST(AdRewardDialog, ShowsGoldAndCrystalInTheirColoursAndIgnoresOtherKinds) {
  auto s = WithGames({});
  // The dialog isn't opened in this test: the page's behaviour is called directly, and its widgets
  // can be read while the page is closed.
  auto* dialog = dynamic_cast<RewardDialogOps*>(s->GetPage("pop_get")->GetBehaviour());
  ASSERT_NE(dialog, nullptr);
  dialog->SetReward("gold", 1000);
  EXPECT_EQ(KeyOf(*s, "pop_get", "icon_pop_get_type"), "pop_adgold");
  EXPECT_EQ(TextOf(*s, "pop_get", "text_pop_get_value"), "1000");
  const std::array<double, 3> yellow{247.0 / 255, 203.0 / 255, 0};
  EXPECT_EQ(Control(*s, "pop_get", "text_pop_get_value")->TextColor(), yellow);
  // A kind that is neither gold nor crystal changes nothing, so the 1000 set before stays. The
  // gold reward has to come first, or there would be no earlier text to compare with.
  dialog->SetReward("AddVip", 5);
  EXPECT_EQ(TextOf(*s, "pop_get", "text_pop_get_value"), "1000");
}

}  // namespace
}  // namespace racecore::shop_test
