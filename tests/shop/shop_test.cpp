// The shop frame with its two tabs, the VIP benefits panel and its freely
// browsed variant, and the gift-pack dialogs.

#include "ui/script/shop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "shop/shop_support.h"

namespace racecore::shop_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// --- Shop frame ---

long Count(const std::vector<std::string>& lines, const std::string& line) {
  // Compares whole lines, so a notice with extra text after its name is not counted.
  return std::count(lines.begin(), lines.end(), line);
}

// GoogleTest builds a new fixture for each test, so wallet, VIP level and channel flags set in one
// test do not reach the next. Within a test they persist, which the loops below have to allow for.
class ShopTest : public ::testing::Test {
 protected:
  ShopTest() : s(AtLobby()) {}

  // The shop opened as the lobby frame's shop tab does (from the career tab).
  void OpenShop() {
    // Passing through the career tab first gives every call the same starting tab, which matters
    // to the tests that open the shop several times in a loop.
    Tap(*s, "Racing_model", "btn_career");
    Tap(*s, "Racing_model", "btn_market");
  }
  // Adds a failure and returns null when the page is absent or has another behaviour class.
  Shop* Frame() { return BehaviourOf<Shop>(*s, "iapshop"); }

  std::unique_ptr<Session> s;
};

TEST_F(ShopTest, OpeningShowsTheVipPaneOnceWithOneNoticeAndHidesTheBanner) {
  // The mark is set before OpenShop, so the career tap is covered as well. The two tab sounds
  // expected below are therefore the total for both lobby taps and the shop's own selection.
  const std::size_t mark = Mark(*s);
  OpenShop();
  EXPECT_TRUE(s->IsOpen("iapshop"));
  EXPECT_TRUE(Shown(*s, "iapshop", "group_vip"));
  EXPECT_FALSE(Shown(*s, "iapshop", "exchange"));
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_tag), 2u) << "the lobby's tab, then the shop's own tab";
  EXPECT_EQ(Count(NoticesSince(*s, mark), "entershop"), 1);
  EXPECT_EQ(Count(NoticesSince(*s, mark), "leaveshop"), 0);
  // Uses Contains because opening the shop may send other requests too; only the presence of this
  // one matters.
  EXPECT_THAT(RequestsSince(*s, mark), Contains(SystemEvent::SE_HIDE_BANNER));
  EXPECT_EQ(s->GetPage("iapshop")->Key(), "nshbg");
  EXPECT_FALSE(Shown(*s, "iapshop", "btn_video_shop"));
}

// Tab 2 is the VIP pane and tab 4 the exchange pane; any other number must leave the current tab
// alone. A switch plays one tab sound, and selecting the checked tab plays none.
TEST_F(ShopTest, SelectSubPageSwitchesOnlyToAnotherTab) {
  OpenShop();
  Shop* shop = Frame();
  ASSERT_NE(shop, nullptr);
  std::size_t mark = Mark(*s);
  shop->SelectSubPage(4);
  EXPECT_TRUE(Shown(*s, "iapshop", "exchange"));
  EXPECT_FALSE(Shown(*s, "iapshop", "group_vip"));
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_tag), 1u);
  // Both panes must lie at the same place, so that switching swaps the content without moving it.
  const Point2 vip = Control(*s, "iapshop", "group_vip")->LayoutPosition();
  const Point2 exchange = Control(*s, "iapshop", "exchange")->LayoutPosition();
  EXPECT_EQ(exchange.x, vip.x);
  EXPECT_EQ(exchange.y, vip.y);

  // The numbers around the two valid ones are tried while the exchange pane is shown. The -2 makes
  // sure that a negative number is not taken for tab 2.
  for (const int other : {0, 1, 3, 5, -2}) shop->SelectSubPage(other);
  EXPECT_TRUE(Shown(*s, "iapshop", "exchange"));

  shop->SelectSubPage(2);
  EXPECT_TRUE(Shown(*s, "iapshop", "group_vip"));
  // Set again after the switch back to tab 2, so that the sound of that switch is not counted
  // against the repeated selection.
  mark = Mark(*s);
  shop->SelectSubPage(2);
  EXPECT_THAT(NamesSince(*s, mark, "sound"), IsEmpty()) << "the VIP tab is checked already";
  EXPECT_TRUE(Shown(*s, "iapshop", "group_vip"));
}

TEST_F(ShopTest, TheLobbysVipShortcutReachesTheVipTab) {
  OpenShop();
  // The shop opens on the VIP tab, so the exchange tab is chosen first. Otherwise the checks would
  // pass even if the shortcut did nothing.
  Frame()->SelectSubPage(4);
  Tap(*s, "Racing_model", "btn_open_vip");
  EXPECT_TRUE(Shown(*s, "iapshop", "group_vip"));
  EXPECT_FALSE(Shown(*s, "iapshop", "exchange"));
}

TEST_F(ShopTest, BackReturnsToTheCareerTabAndLeavingSendsOneNotice) {
  // Both ways out run in one session, so the second pass also shows that the shop can be entered
  // again after it has been left.
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    OpenShop();
    // Set after the shop is open, so the entershop notice of the opening is not seen and the count
    // of 0 below means that leaving sends none.
    const std::size_t mark = Mark(*s);
    if (key) {
      Key(*s, 27);
    } else {
      Tap(*s, "Racing_model", "btn_return_lobby");
    }
    EXPECT_FALSE(s->IsOpen("iapshop"));
    EXPECT_TRUE(s->IsOpen("Shenya"));
    EXPECT_EQ(Count(NoticesSince(*s, mark), "leaveshop"), 1);
    EXPECT_EQ(Count(NoticesSince(*s, mark), "entershop"), 0);
    EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_back), 1u);
  }
}

TEST_F(ShopTest, TheVideoButtonNeedsBothChannelFlagsAndFollowsAvailability) {
  struct Case {
    bool video;
    bool button;
    bool shown;
  };
  // The order of the cases matters: the last one leaves both flags true, and the shop opened after
  // the loop relies on that to show its video button.
  for (const Case c :
       {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
    SCOPED_TRACE(std::to_string(c.video) + std::to_string(c.button));
    s->game.channel.m_bVideoCrystal = c.video;
    // Entry 1 is the flag that the shop's button follows. Both flags are set before the opening,
    // whose result is checked without running a frame.
    s->game.channel.m_bVideoBtnShow[1] = c.button;
    OpenShop();
    EXPECT_EQ(Shown(*s, "iapshop", "btn_video_shop"), c.shown);
    s->game.ui.Close("iapshop");
  }
  OpenShop();
  s->bridge.SetAnswer(SystemEvent::SE_VIDEO_AVAILABLE, false);
  // The button takes up the changed answer when a frame runs, so without this call it would still
  // show the earlier state.
  s->Frame(1.0 / 60);
  EXPECT_FALSE(Enabled(*s, "iapshop", "btn_video_shop"));
  s->bridge.SetAnswer(SystemEvent::SE_VIDEO_AVAILABLE, true);
  s->Frame(1.0 / 60);
  EXPECT_TRUE(Enabled(*s, "iapshop", "btn_video_shop"));
  const std::size_t mark = Mark(*s);
  ASSERT_TRUE(s->Click("iapshop", "btn_video_shop"));
  EXPECT_THAT(RequestsSince(*s, mark), Contains(SystemEvent::SE_VIDEO));
  // No frame runs between the click and this check, so the click itself must grey the button
  // instead of leaving it to the next availability query.
  EXPECT_FALSE(Enabled(*s, "iapshop", "btn_video_shop")) << "a tap greys it at once";
}

// --- VIP benefits panel ---

struct VipLevel {
  int level;
  // The entries follow the order of kRowNames. Discounts are written without a sign, because only
  // one of the two pages shows a minus; ExpectRows adds it.
  std::array<const char*, 7> rows;  // "" for a hidden row, "shown" for the name-only row
};

// Matched by index with kRowNames and VipLevel::rows. Entry 4 is empty because the paint row has a
// name control but no value control.
const std::array<const char*, 7> kRowValues{
    "text_vip_level_reward_value", "text_vip_upgrade_off_value", "text_buy_car_off_value", "text_damage_off_value", "",
    "text_vip_task_reward_value",  "text_vip_achv_reward_value"};
// Keep this order in step with kRowValues and with the table below, since ExpectRows reads all
// three with one index.
const std::array<const char*, 7> kRowNames{"text_vip_level_reward", "text_vip_upgrade_off", "text_buy_car_off",
                                           "text_damage_off",       "text_paint_free",      "text_vip_task_reward",
                                           "text_vip_achv_reward"};

// The entry for a level is at level - 1, so kVipTable[2] holds level 3. The paint and task rows
// begin at level 3 and the achievement row at level 4.
const std::vector<VipLevel> kVipTable{
    {1, {"+40%", "20%", "10%", "20%", "", "", ""}},
    {2, {"+60%", "30%", "20%", "30%", "", "", ""}},
    {3, {"+80%", "40%", "30%", "40%", "shown", "+100%", ""}},
    {4, {"+100%", "50%", "40%", "50%", "shown", "+200%", "+100%"}},
    {5, {"+200%", "60%", "50%", "100%", "shown", "+300%", "+200%"}},
};

// Checks all seven rows of a page against one level: name and value are shown or hidden together,
// and a shown value has the expected text. The minus argument says whether this page writes
// discounts with a sign.
void ExpectRows(Session& s, std::string_view page, const VipLevel& level, bool minus) {
  for (std::size_t i = 0; i < kRowNames.size(); ++i) {
    SCOPED_TRACE(kRowNames[i]);
    const std::string want = level.rows[i];
    EXPECT_EQ(Shown(s, page, kRowNames[i]), !want.empty());
    // The paint row ends here, after its name has been checked, so its "shown" marker is never
    // compared with a text.
    if (*kRowValues[i] == '\0') continue;
    EXPECT_EQ(Shown(s, page, kRowValues[i]), !want.empty());
    // A hidden value needs no text check; whatever it still holds does not matter.
    if (want.empty()) continue;
    // Rows 1 to 3 are the upgrade, car price and damage reductions. The other rows are bonuses and
    // keep their text, so "20%" may become "-20%" while "+40%" stays as it is.
    const bool discount = i >= 1 && i <= 3;
    EXPECT_EQ(TextOf(s, page, kRowValues[i]), (discount && minus ? "-" : "") + want);
  }
}

TEST_F(ShopTest, TheVipPaneShowsEachLevelsBenefitsAsTheRulesApplyThem) {
  for (const VipLevel& level : kVipTable) {
    SCOPED_TRACE(level.level);
    // Set before the opening, because the pane takes the player's level only then.
    s->game.currency.m_vip_lv = level.level;
    OpenShop();
    EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_cur_lv"), std::to_string(level.level));
    EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_lv"), std::to_string(level.level));
    ExpectRows(*s, "iapshop", level, false);
    // Closing makes the next pass a new opening, which is what loads the next level.
    s->game.ui.Close("iapshop");
  }
}

// The pane starts at the player's own level and lets them look one level ahead. A level of 0 shows
// level 1, as the table has no row for 0, and at level 5 there is nothing further to show.
TEST_F(ShopTest, BrowsingTheVipPaneByThePlayersLevel) {
  struct Case {
    int own;
    int shown;
    bool prev;
    bool next;
  };
  // Level 2 offers only the next button, because the pane cannot go below the player's own level.
  // Levels 0 and 5 offer neither.
  for (const Case c : {Case{0, 1, false, false}, Case{2, 2, false, true}, Case{5, 5, false, false}}) {
    SCOPED_TRACE(c.own);
    s->game.currency.m_vip_lv = c.own;
    OpenShop();
    EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_cur_lv"), std::to_string(c.own));
    EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_lv"), std::to_string(c.shown));
    EXPECT_EQ(Shown(*s, "iapshop", "btn_prev_vip"), c.prev);
    EXPECT_EQ(Shown(*s, "iapshop", "btn_next_vip"), c.next);
    s->game.ui.Close("iapshop");
  }

  s->game.currency.m_vip_lv = 2;
  OpenShop();
  std::size_t mark = Mark(*s);
  // From level 2 this reaches level 3, the furthest a level 2 player may look. The next button
  // goes away there and the previous one appears.
  Tap(*s, "iapshop", "btn_next_vip");
  EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_lv"), "3");
  ExpectRows(*s, "iapshop", kVipTable[2], false);
  EXPECT_TRUE(Shown(*s, "iapshop", "btn_prev_vip"));
  EXPECT_FALSE(Shown(*s, "iapshop", "btn_next_vip"));
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_tag), 1u);
  Tap(*s, "iapshop", "btn_prev_vip");
  EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_lv"), "2");

  // A level that rises while the pane is open shows on the next opening.
  s->game.currency.m_vip_lv = 4;
  // A frame runs so that a refresh made per frame would show up; the level text must still read 2.
  s->Frame(1.0 / 60);
  EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_cur_lv"), "2");
  s->game.ui.Close("iapshop");
  OpenShop();
  // The pane had been browsed back to level 2, so reading 4 here shows that an opening starts from
  // the player's level and not from the last one viewed.
  EXPECT_EQ(TextOf(*s, "iapshop", "text_vip_lv"), "4");
}

TEST(CarPackage, BrowsesAllFiveLevelsSilentlyWithMinusDiscounts) {
  const auto s = AtTitle();
  // Set to 3 to show that this dialog ignores the player's level: it still opens at 1.
  s->game.currency.m_vip_lv = 3;
  s->game.ui.OpenDialog("carpackage");
  EXPECT_EQ(TextOf(*s, "carpackage", "text_vip_lv"), "1") << "the shown level is kept, 1 at the start";
  EXPECT_TRUE(Shown(*s, "carpackage", "btn_prev_vip"));
  EXPECT_TRUE(Shown(*s, "carpackage", "btn_next_vip"));
  EXPECT_EQ(TextOf(*s, "carpackage", "text_vip_upgrade_off_value"), "-20%");
  ExpectRows(*s, "carpackage", kVipTable[0], true);
  const std::size_t mark = Mark(*s);
  // Four clicks go from level 1 to 5 and the last two must stay there, without wrapping round to
  // 1. Both buttons remain visible at the end, unlike those of the shop pane.
  for (int i = 0; i < 6; ++i) s->Click("carpackage", "btn_next_vip");
  EXPECT_EQ(TextOf(*s, "carpackage", "text_vip_lv"), "5");
  ExpectRows(*s, "carpackage", kVipTable[4], true);
  EXPECT_TRUE(Shown(*s, "carpackage", "btn_prev_vip"));
  EXPECT_TRUE(Shown(*s, "carpackage", "btn_next_vip"));
  EXPECT_THAT(NamesSince(*s, mark, "sound"), IsEmpty());
  // Six clicks back from level 5 must stop at 1 in the same way.
  for (int i = 0; i < 6; ++i) s->Click("carpackage", "btn_prev_vip");
  EXPECT_EQ(TextOf(*s, "carpackage", "text_vip_lv"), "1");
  // Moves away from level 1 before closing, so that the 2 read after reopening can only come from
  // the kept level.
  s->Click("carpackage", "btn_next_vip");
  s->game.ui.Close("carpackage");
  s->game.ui.OpenDialog("carpackage");
  EXPECT_EQ(TextOf(*s, "carpackage", "text_vip_lv"), "2");
}

// --- Gift-pack dialogs ---

struct PackCase {
  const char* dialog;
  // Counted from 1, so the pack is at index offer - 1 of promotion_data.
  int offer;
  // The number sent in the purchase notice. In all three rows it equals offer - 1.
  double notice;
};

TEST(GiftPack, EachDialogSellsItsOwnPackWhenNoneOfItsOwnRuns) {
  for (const PackCase c : {PackCase{"gift_lv1", 3, 2}, PackCase{"gift_lv2", 4, 3}, PackCase{"gift_lv3", 2, 1}}) {
    SCOPED_TRACE(c.dialog);
    const auto s = AtTitle();
    // Offer 1 runs (its window is another page), so opening starts nothing.
    s->game.promotion.promotion_data[0].active = true;
    // Each pack gets its own price, so the text shows which one the dialog picked. For gift_lv1,
    // offer 3 is index 2: price 200, old price 400, and 800 of 1000 crystals left after buying.
    s->game.promotion.promotion_data[1].crystal = 100;
    s->game.promotion.promotion_data[2].crystal = 200;
    s->game.promotion.promotion_data[3].crystal = 300;
    s->game.currency.m_crystal = 1000;
    s->game.ui.OpenDialog(c.dialog);
    // A reference to the live entry, not a copy, so that the active and finish checks after the
    // purchase see what the purchase changed.
    const GiftPack& pack = s->game.promotion.promotion_data[static_cast<std::size_t>(c.offer - 1)];
    EXPECT_EQ(TextOf(*s, c.dialog, "st_price_gift"), NumberText(pack.crystal));
    // The old price is always shown as twice the crystal price.
    EXPECT_EQ(TextOf(*s, c.dialog, "st_oldprice_gift"), NumberText(pack.crystal * 2));
    const std::size_t mark = Mark(*s);
    Tap(*s, c.dialog, "btn_ok_gift");
    EXPECT_EQ(s->game.currency.GetCrystal(), 1000 - pack.crystal);
    for (const std::string_view car : pack.car) EXPECT_TRUE(s->game.record_car.IsGetCar(car)) << car;
    EXPECT_FALSE(pack.active);
    EXPECT_TRUE(pack.finish);
    EXPECT_FALSE(s->IsOpen(c.dialog));
    // The whole list is compared, so the purchase must send this one notice and no other.
    EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("purchase_car_pack " + NumberText(c.notice)));
    EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_buy_car), 1u);
  }
}

TEST(GiftPack, TheRunningPackOfTheDialogIsSoldOfferFiveByTheThirdDialog) {
  const auto s = AtTitle();
  Promotion& promotion = s->game.promotion;
  // Finishes offers 1 to 4, which leaves offer 5 as the only pack that opening the dialog can
  // start.
  for (std::size_t i = 0; i < 4; ++i) promotion.promotion_data[i].finish = true;
  promotion.promotion_data[4].crystal = 50;
  s->game.currency.m_crystal = 60;
  s->game.ui.OpenDialog("gift_lv3");
  EXPECT_TRUE(promotion.promotion_data[4].active) << "opening starts the next waiting pack";
  EXPECT_EQ(TextOf(*s, "gift_lv3", "st_price_gift"), "50");
  Tap(*s, "gift_lv3", "btn_ok_gift");
  EXPECT_TRUE(s->game.record_car.IsGetCar("p1"));
  EXPECT_TRUE(s->game.record_car.IsGetCar("lamborghini"));
  EXPECT_TRUE(promotion.promotion_data[4].finish);
  // 60 crystals less the price of 50.
  EXPECT_EQ(s->game.currency.GetCrystal(), 10);
}

TEST(GiftPack, AShortWalletCloseAndBackChangeNothing) {
  const auto s = AtTitle();
  // As offer 1 is already running, opening gift_lv1 starts no other pack and the dialog sells its
  // own offer 3, priced below at 500 against a wallet of 10.
  s->game.promotion.promotion_data[0].active = true;
  s->game.promotion.promotion_data[2].crystal = 500;
  s->game.currency.m_crystal = 10;
  s->game.ui.OpenDialog("gift_lv1");
  Tap(*s, "gift_lv1", "btn_ok_gift");
  // A purchase that cannot be paid leaves the dialog open, so the player can still close it in
  // either of the two ways tried next.
  EXPECT_TRUE(s->IsOpen("gift_lv1"));
  EXPECT_FALSE(s->game.record_car.IsGetCar("aston"));
  EXPECT_FALSE(s->game.promotion.promotion_data[2].finish);
  Tap(*s, "gift_lv1", "btn_close_gift");
  EXPECT_FALSE(s->IsOpen("gift_lv1"));
  s->game.ui.OpenDialog("gift_lv1");
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("gift_lv1"));
  // Checked last, so it covers the refused purchase, the close button and the back key together.
  EXPECT_EQ(s->game.currency.GetCrystal(), 10);
}

}  // namespace
}  // namespace racecore::shop_test
