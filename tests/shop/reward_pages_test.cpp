// The achievement tip, the sign-in calendar and the reward dialog.

#include "ui/script/reward_pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "scripts/achv_data.h"
#include "scripts/game.h"
#include "shop/shop_support.h"

namespace racecore::shop_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// --- Achievement tip ---

int PositionOf(std::string_view name) {
  // Positions count from 1, as the entries of m_new_achv do. A name that is not in the order gives
  // one past the last position, so callers must pass a known name.
  const auto order = AchvOrder();
  return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1;
}

// Each test gets its own session at the title page. NewTier prepares the record and the list of
// new achievements, and must run before "achvtip" is opened, because the tip needs an entry to
// show.
class AchvTipTest : public ::testing::Test {
 protected:
  AchvTipTest() : s(AtTitle()) {}

  // "achv_buy_car" with `reached` tiers of which `paid` are paid, listed as new `times` times.
  AchvRecord& NewTier(int reached, int paid, int times) {
    const int position = PositionOf("achv_buy_car");
    // The list holds the position counted from 1, while the record array is indexed from 0.
    AchvRecord& record = s->game.record_racer.m_achv[static_cast<std::size_t>(position - 1)];
    // Tiers are paid in order: the tip shows tier reward + 1, and a payment is due only while
    // reward is below level.
    record.level = reached;
    record.reward = paid;
    // assign replaces the list, so entries of an earlier pass do not linger.
    s->game.record_racer.m_new_achv.assign(static_cast<std::size_t>(times), position);
    return record;
  }

  std::unique_ptr<Session> s;
};

TEST_F(AchvTipTest, SecondTierShowsAndPaysItsCrystalsWithTheVipBonus) {
  struct Case {
    int vip;
    bool vipShown;
    const char* bonus;
    double paid;
  };
  // Tier two is worth 10 crystals. VIP 1 to 3 show the bonus line with "0" and still get 10; VIP 4
  // adds 10 for 20 in all, VIP 5 adds 20 for 30. At VIP 0 the line is hidden, so its text is not
  // read.
  const std::vector<Case> cases{{0, false, "", 10}, {1, true, "0", 10},  {2, true, "0", 10},
                                {3, true, "0", 10}, {4, true, "10", 20}, {5, true, "20", 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("VIP " + std::to_string(c.vip));
    s->game.currency.m_vip_lv = c.vip;
    // Each pass sets the record back to one paid tier of two, since the tap of the pass before
    // raised it to 2.
    AchvRecord& record = NewTier(2, 1, 1);
    s->game.ui.OpenDialog("achvtip");
    EXPECT_EQ(KeyOf(*s, "achvtip", "st_desc_achv"), "achv_buy_car");
    EXPECT_EQ(TextOf(*s, "achvtip", "st_achv_crystal"), "10");
    EXPECT_EQ(Shown(*s, "achvtip", "st_achv_vip"), c.vipShown);
    EXPECT_EQ(Shown(*s, "achvtip", "st_achv_vip_crystal"), c.vipShown);
    if (c.vipShown) {
      EXPECT_EQ(TextOf(*s, "achvtip", "st_achv_vip_crystal"), c.bonus);
    }

    // Read again in each pass, because the crystals of earlier passes stay in the same session.
    const double before = s->game.currency.GetCrystal();
    const std::size_t mark = Mark(*s);
    Tap(*s, "achvtip", "btn_achv_get");
    EXPECT_EQ(s->game.currency.GetCrystal() - before, c.paid);
    EXPECT_EQ(record.reward, 2);
    EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_button_get_bonus), 1u);
    EXPECT_FALSE(s->IsOpen("achvtip"));
    // Paying the last entry must also empty the list, or the same achievement would count as new
    // again.
    EXPECT_THAT(s->game.record_racer.m_new_achv, IsEmpty());
  }
}

TEST_F(AchvTipTest, AnAchievementListedTwicePaysOneTierEachTime) {
  // Tiers two and three are both due and the achievement is listed twice, so each tap uses up one
  // entry and one tier.
  AchvRecord& record = NewTier(3, 1, 2);
  s->game.ui.OpenDialog("achvtip");
  const double before = s->game.currency.GetCrystal();
  Tap(*s, "achvtip", "btn_achv_get");
  EXPECT_EQ(s->game.currency.GetCrystal() - before, 10);
  EXPECT_TRUE(s->IsOpen("achvtip"));
  EXPECT_EQ(TextOf(*s, "achvtip", "st_achv_crystal"), "40") << "the next tip shows the third tier";
  Tap(*s, "achvtip", "btn_achv_get");
  // Measured from the start of the test: 10 for tier two and 40 for tier three.
  EXPECT_EQ(s->game.currency.GetCrystal() - before, 50);
  EXPECT_EQ(record.reward, 3);
  EXPECT_FALSE(s->IsOpen("achvtip"));
}

TEST_F(AchvTipTest, NothingLeftToPayChangesNothing) {
  // Both reached tiers are paid. The tip still shows the third tier's 40, which has not been
  // reached, so the tap must not pay it.
  AchvRecord& record = NewTier(2, 2, 1);
  s->game.ui.OpenDialog("achvtip");
  EXPECT_EQ(TextOf(*s, "achvtip", "st_achv_crystal"), "40") << "shown tier is one above the paid ones";
  const double before = s->game.currency.GetCrystal();
  Tap(*s, "achvtip", "btn_achv_get");
  EXPECT_EQ(s->game.currency.GetCrystal(), before);
  EXPECT_EQ(record.reward, 2);
  // A tap that pays nothing also leaves the tip open.
  EXPECT_TRUE(s->IsOpen("achvtip"));
}

TEST_F(AchvTipTest, BackKeyClearsTheListAndClosesWithoutPaying) {
  // The achievement is listed twice, so the key must drop the whole list and not just the entry on
  // show.
  NewTier(2, 1, 2);
  s->game.ui.OpenDialog("achvtip");
  const double before = s->game.currency.GetCrystal();
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("achvtip"));
  EXPECT_EQ(s->game.currency.GetCrystal(), before);
  EXPECT_THAT(s->game.record_racer.m_new_achv, IsEmpty());
}

TEST_F(AchvTipTest, AnEmptyListOrAnEntryPastItsEndClosesPayingNothing) {
  const double crystals = s->game.currency.GetCrystal();
  const double cash = s->game.currency.GetCash();
  s->game.record_racer.m_new_achv.clear();
  std::size_t mark = Mark(*s);
  s->game.ui.OpenDialog("achvtip");
  // With nothing to show, the tip closes itself during opening.
  EXPECT_FALSE(s->IsOpen("achvtip"));
  EXPECT_THAT(LogSince(*s, mark), Contains("achvtip: no new achievement at entry 1, the tip closes"));

  NewTier(2, 1, 1);
  s->game.ui.OpenDialog("achvtip");
  auto* tip = BehaviourOf<AchvTip>(*s, "achvtip");
  ASSERT_NE(tip, nullptr);
  // Entries count from 1, so with one listed 2 is the first index past the end.
  tip->m_index = 2;
  mark = Mark(*s);
  s->Click("achvtip", "btn_achv_get");
  EXPECT_FALSE(s->IsOpen("achvtip"));
  // Both amounts were read at the start of the test, so this covers the empty list as well as the
  // bad index.
  EXPECT_EQ(s->game.currency.GetCrystal(), crystals);
  EXPECT_EQ(s->game.currency.GetCash(), cash);
}

// --- Sign-in calendar ---

class SignInTest : public ::testing::Test {
 protected:
  SignInTest() : s(AtTitle()) {}

  // A day is lit when its cell has a child named "st_focus_check"; a missing cell counts as not
  // lit.
  bool Focused(int day) {
    const HeadlessWidget* cell = Control(*s, "regbox", "day" + std::to_string(day));
    // The cast serves only to call Find on the cell, which is not changed.
    return cell != nullptr && const_cast<HeadlessWidget*>(cell)->Find("st_focus_check") != nullptr;
  }
  // The days whose check mark is visible, in rising order, so tests can compare the whole week at
  // once.
  std::vector<int> Checks() {
    std::vector<int> days;
    for (int i = 1; i <= 7; ++i) {
      if (Shown(*s, "regbox", "st_check" + std::to_string(i))) days.push_back(i);
    }
    return days;
  }
  // The lit days in rising order. An empty list means that no gift is open; the tests expect one
  // lit day at most.
  std::vector<int> FocusedDays() {
    std::vector<int> days;
    for (int i = 1; i <= 7; ++i) {
      if (Focused(i)) days.push_back(i);
    }
    return days;
  }

  std::unique_ptr<Session> s;
};

TEST_F(SignInTest, FreshProfileLightsDayOneAndShowsTheGifts) {
  // The test builds on a new profile: m_bDailyCheck says a gift may be taken, and m_dailycheck
  // counts the days already taken.
  ASSERT_TRUE(s->game.record_racer.m_bDailyCheck);
  ASSERT_EQ(s->game.record_racer.m_dailycheck, 0);
  s->game.ui.OpenDialog("regbox");
  // The lit day is the one after those taken, here 0 + 1.
  EXPECT_THAT(FocusedDays(), ElementsAre(1));
  EXPECT_TRUE(Enabled(*s, "regbox", "btn_ok_dailycheck"));
  EXPECT_THAT(Checks(), IsEmpty());

  struct Day {
    int day;
    const char* amount;
    bool gold;
  };
  // Gold and crystal days are mixed, so both ways of drawing a price are covered. Day 7 is missing
  // because its gift is a car, tested further down.
  for (const Day d : {Day{1, "500", true}, Day{2, "600", true}, Day{3, "3", false}, Day{4, "5", false},
                      Day{5, "1500", true}, Day{6, "10", false}}) {
    SCOPED_TRACE(d.day);
    const std::string n = std::to_string(d.day);
    EXPECT_EQ(TextOf(*s, "regbox", "st_price_dc" + n), d.amount);
    const HeadlessWidget* price = Control(*s, "regbox", "st_price_dc" + n);
    ASSERT_NE(price, nullptr);
    if (d.gold) {
      EXPECT_EQ(KeyOf(*s, "regbox", "st_currency_dc" + n), "dot_money");
      EXPECT_THAT(price->TextColor(), ElementsAre(1, 1, 0.341));
    } else {
      EXPECT_EQ(KeyOf(*s, "regbox", "st_currency_dc" + n), "") << "crystal days keep the layout's icon";
    }
  }
}

TEST_F(SignInTest, TakingTheGiftPaysOnceThenTheCalendarWaitsForTomorrow) {
  s->game.ui.OpenDialog("regbox");
  const double cash = s->game.currency.GetCash();
  const std::size_t mark = Mark(*s);
  // Two taps reach the page before the dialog has gone.
  auto* calendar = BehaviourOf<DailyCheckPage>(*s, "regbox");
  // The second call reaches the page after the first has closed the dialog, so this pointer relies
  // on the page object outliving its closing.
  ASSERT_NE(calendar, nullptr);
  calendar->Event_Check(Message{"BN_CLICK", nullptr, 0, 0});
  calendar->Event_Check(Message{"BN_CLICK", nullptr, 0, 0});
  // Day one's 500 gold once; a second payment would make it 1000.
  EXPECT_EQ(s->game.currency.GetCash() - cash, 500);
  EXPECT_EQ(s->game.record_racer.m_dailycheck, 1);
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("checkIn 1"));
  EXPECT_THAT(LogSince(*s, mark), Not(Contains("DailyCheck: no sign-in gift can be claimed now")))
      << "the second tap stops at the page";
  EXPECT_FALSE(s->IsOpen("regbox"));

  s->game.ui.OpenDialog("regbox");
  // Reopened on the same day, the calendar ticks day one, lights no other day and turns the button
  // off, as the permission is used up.
  EXPECT_THAT(Checks(), ElementsAre(1));
  EXPECT_THAT(FocusedDays(), IsEmpty());
  EXPECT_FALSE(Enabled(*s, "regbox", "btn_ok_dailycheck"));
}

TEST_F(SignInTest, DaySevenGivesTheCarAndTheCalendarIsCompleteForGood) {
  RecordRacer& racer = s->game.record_racer;
  // Six days taken and a standing permission put the calendar one step before its end.
  racer.m_dailycheck = 6;
  racer.m_bDailyCheck = true;
  s->game.ui.OpenDialog("regbox");
  EXPECT_THAT(FocusedDays(), ElementsAre(7));
  EXPECT_THAT(Checks(), ElementsAre(1, 2, 3, 4, 5, 6));
  Tap(*s, "regbox", "btn_ok_dailycheck");
  EXPECT_TRUE(s->game.record_car.IsGetCar("camaro"));
  EXPECT_EQ(racer.m_dailycheck, 7);

  // Even a permission left standing never opens an eighth day.
  racer.m_bDailyCheck = true;
  s->game.ui.OpenDialog("regbox");
  EXPECT_THAT(Checks(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
  EXPECT_THAT(FocusedDays(), IsEmpty());
  EXPECT_FALSE(Enabled(*s, "regbox", "btn_ok_dailycheck"));
  // The button is off, and even a click sent to it must not move the count to 8.
  s->Click("regbox", "btn_ok_dailycheck");
  EXPECT_EQ(racer.m_dailycheck, 7);
}

TEST_F(SignInTest, CancelAndBackKeyCloseWithoutTakingAndEveryKeyIsAnswered) {
  const double cash = s->game.currency.GetCash();
  s->game.ui.OpenDialog("regbox");
  // Enter neither takes the gift nor closes the calendar.
  Key(*s, 13);
  EXPECT_TRUE(s->IsOpen("regbox"));
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("regbox"));
  s->game.ui.OpenDialog("regbox");
  Tap(*s, "regbox", "btn_cancel_dailycheck");
  EXPECT_FALSE(s->IsOpen("regbox"));
  // Checked after both ways of closing, so neither the key nor the cancel button may have paid.
  EXPECT_EQ(s->game.currency.GetCash(), cash);
  EXPECT_EQ(s->game.record_racer.m_dailycheck, 0);
}

TEST_F(SignInTest, ASizeChangeRedrawsTheCalendar) {
  s->game.ui.OpenDialog("regbox");
  // The permission is withdrawn while the calendar is open, so only a redraw can put out day one
  // and turn the button off.
  s->game.record_racer.m_bDailyCheck = false;
  s->Resize(1);
  EXPECT_THAT(FocusedDays(), IsEmpty());
  EXPECT_FALSE(Enabled(*s, "regbox", "btn_ok_dailycheck"));
}

// --- Reward dialog ---

TEST(RewardDialog, ShowRewardFillsAndOpensTheDialog) {
  const auto s = AtTitle();
  const std::size_t mark = Mark(*s);
  s->game.ui.ShowReward("gold", 300);
  EXPECT_TRUE(s->IsOpen("dialog_get_crystal"));
  EXPECT_EQ(KeyOf(*s, "dialog_get_crystal", "dialog_get_crystal_icon"), "dot_money");
  EXPECT_EQ(TextOf(*s, "dialog_get_crystal", "dialog_get_crystal_count"), "300");
  // The whole list is compared, so any further log line from filling the dialog would fail.
  EXPECT_THAT(LogSince(*s, mark), ElementsAre("dialog_get_crystal")) << "only the facade's own line";

  Tap(*s, "dialog_get_crystal", "btn_ok_get_crystal");
  EXPECT_FALSE(s->IsOpen("dialog_get_crystal"));
  // The mark dates from before the opening, so showing the reward must not play this sound either.
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.battle_ui_button), 1u);

  // The same dialog is filled again, so the gold icon left from the first reward has to be
  // replaced.
  s->game.ui.ShowReward("crystal", 20);
  EXPECT_EQ(KeyOf(*s, "dialog_get_crystal", "dialog_get_crystal_icon"), "dot_suij");
  EXPECT_EQ(TextOf(*s, "dialog_get_crystal", "dialog_get_crystal_count"), "20");
}

TEST(RewardDialog, AnUnknownKindKeepsTheIconAndEveryKeyIsAnswered) {
  const auto s = AtTitle();
  // A known reward comes first to give the icon a definite value, "dot_money", that the unknown
  // kind can then be seen to keep.
  s->game.ui.ShowReward("gold", 300);
  s->game.ui.Close("dialog_get_crystal");
  const std::size_t mark = Mark(*s);
  s->game.ui.ShowReward("AddVip", 7);
  EXPECT_EQ(KeyOf(*s, "dialog_get_crystal", "dialog_get_crystal_icon"), "dot_money");
  // Only the icon depends on the kind; the count is still updated from 300 to 7.
  EXPECT_EQ(TextOf(*s, "dialog_get_crystal", "dialog_get_crystal_count"), "7");
  EXPECT_THAT(LogSince(*s, mark), Contains("dialog_get_crystal: unknown reward kind, the icon stays dot_money"));
  Key(*s, 13);
  EXPECT_TRUE(s->IsOpen("dialog_get_crystal"));
  // The title page lies underneath and is checked too, since a key that slipped past the dialog
  // would reach it.
  EXPECT_TRUE(s->IsOpen("startgame"));
  // One press of the back key closes the top dialog alone.
  Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("dialog_get_crystal"));
  EXPECT_TRUE(s->IsOpen("startgame"));
}

}  // namespace
}  // namespace racecore::shop_test
