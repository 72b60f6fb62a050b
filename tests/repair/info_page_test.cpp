// The racer info page: progress counters, the task and achievement lists
// with their rewards and claims, the red dots, the tab kept between
// openings and the player's name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "repair/repair_support.h"
#include "ui/script/infopage.h"

namespace racecore::repair_test {
namespace {

using ::testing::ElementsAre;

// Opens the racer info page from a headless lobby and checks its counters, lists, claims and red
// dots. Tests mostly write the task and achievement records first and then tap the tab, so that
// the page opens on them; records changed later are followed by a direct call to one of the page's
// methods. Rows are found through info_list and their child names. List positions and task slots
// count from 1, while the record arrays behind them count from 0.
InfoPage& InfoOf(Session& s) { return *dynamic_cast<InfoPage*>(s.GetPage("page_inf")->GetBehaviour()); }

// The lobby frame, the test wallet's stars taken away so that no
// achievement is reached unless a test says so.
std::unique_ptr<Session> AtLobbyNoStars(const MenuOptions& menu = {}) {
  auto s = AtLobby(menu);
  s->game.currency.m_star = 0;
  return s;
}

// The info tab of the lobby frame.
std::unique_ptr<Session> AtInfo(const MenuOptions& menu = {}) {
  auto s = AtLobbyNoStars(menu);
  Tap(*s, "Racing_model", "btn_racer");
  EXPECT_TRUE(s->IsOpen("page_inf"));
  return s;
}

// Slot counts from 1, so slot 3 writes m_task[2], and a slot below 1 is not allowed. A name
// missing from the task data gets id 1. Clearing reward leaves the task unpaid, whatever the
// record held before.
void SetTask(Session& s, int slot, std::string_view name, double state) {
  TaskRecord& task = s.game.record_racer.m_task[static_cast<std::size_t>(slot - 1)];
  task.name = std::string(name);
  task.id = s.game.task_data.GetIdByName(name).value_or(1);
  task.state = state;
  task.reward = false;
}

// The rows of the list in list order, as their name keys.
std::vector<std::string> RowNames(Session& s, std::string_view suffix) {
  std::vector<std::string> names;
  HeadlessWidget* list = Control(s, "page_inf", "info_list");
  for (int i = 0; i < list->ChildCount(); ++i) {
    // A row counts only if it holds a name widget with this suffix, so asking for achievement
    // names while tasks are listed leaves those rows out instead of failing.
    if (Widget* name = list->ChildAt(i)->FindChild("st_name_" + std::string(suffix))) {
      names.push_back(dynamic_cast<HeadlessWidget*>(name)->Key());
    }
  }
  return names;
}

// Place counts from 1. The result is null when the row or the child is missing, and most callers
// dereference it at once, so the row has to exist by then.
HeadlessWidget* RowChild(Session& s, int place, std::string_view name) {
  Widget* row = Control(s, "page_inf", "info_list")->ChildAt(place - 1);
  return row != nullptr ? dynamic_cast<HeadlessWidget*>(row->FindChild(name)) : nullptr;
}

// The position travels as a double, which lets the tests send fractions and NaN as well as whole
// rows.
Message Claim(double position) { return Message{"BN_CLICK", nullptr, position, 0}; }

TEST(InfoPage, ATaskAtVip4ShowsItsGoldAndPaysItWithTheBonusOnBothCurrencies) {
  auto s = AtLobby();
  s->game.currency.m_vip_lv = 4;
  SetTask(*s, 3, "task_3", 3);
  Tap(*s, "Racing_model", "btn_racer");
  ASSERT_EQ(Control(*s, "page_inf", "info_list")->ChildCount(), 3);
  EXPECT_EQ(RowChild(*s, 3, "st_price_task")->PlainText(), "500");
  EXPECT_EQ(RowChild(*s, 3, "st_currency_task")->Key(), "dot_money");
  EXPECT_EQ(RowChild(*s, 3, "st_vip_price_task")->PlainText(), "1000");
  EXPECT_TRUE(RowChild(*s, 3, "group_vip_task_reward")->IsShown());
  EXPECT_EQ(RowChild(*s, 3, "st_value_task")->PlainText(), "3/3");
  HeadlessWidget* claim = RowChild(*s, 3, "btn_get_task");
  ASSERT_TRUE(claim->IsShown());
  const double cash = s->game.currency.m_cash;
  const double crystals = s->game.currency.m_crystal;
  const std::size_t mark = Mark(*s);
  // The rows use the same control names, so the third row's button is pressed at its own screen
  // position. Touch down, one frame and touch up make the tap.
  const Point2 at = claim->ScreenPosition();
  s->pages.TouchBegin(1, at.x, at.y);
  s->Frame(1.0 / 60);
  s->pages.TouchEnd(1, at.x, at.y);
  // The 500 shown as the price plus the VIP amount of 1000. The 6 crystals checked next come on
  // top, although the row's price is in money.
  EXPECT_EQ(s->game.currency.m_cash, cash + 1500);
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 6);
  EXPECT_TRUE(s->game.record_racer.m_task[2].reward);
  EXPECT_FALSE(claim->IsShown());
  EXPECT_TRUE(RowChild(*s, 3, "tick_task")->IsShown());
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  // The button is hidden by now, so the handler is called directly to show that the reward flag
  // itself stops a second payment.
  InfoOf(*s).Event_Task_Get(Claim(3));
  EXPECT_EQ(s->game.currency.m_cash, cash + 1500) << "a paid task pays once";
}

TEST(InfoPage, AnUnfinishedTaskShowsNoClaimAndAClaimForItPaysNothing) {
  auto s = AtLobby();
  SetTask(*s, 1, "task_1", 4);
  Tap(*s, "Racing_model", "btn_racer");
  EXPECT_FALSE(RowChild(*s, 1, "btn_get_task")->IsShown());
  EXPECT_FALSE(RowChild(*s, 1, "tick_task")->IsShown());
  EXPECT_FALSE(RowChild(*s, 1, "group_vip_task_reward")->IsShown()) << "VIP 0";
  const double cash = s->game.currency.m_cash;
  // Goes round the hidden button, so the refusal has to come from the handler's own check of the
  // task's progress.
  InfoOf(*s).Event_Task_Get(Claim(1));
  EXPECT_EQ(s->game.currency.m_cash, cash);
  EXPECT_FALSE(s->game.record_racer.m_task[0].reward);
}

TEST(InfoPage, ClaimsForPositionsOutsideTheListAreRefusedWithOneLine) {
  auto s = AtInfo();
  // Tasks and achievements get progress first, so that a refusal cannot be put down to empty
  // records.
  for (int i = 0; i < 3; ++i) SetTask(*s, i + 1, "task_1", 5);
  for (AchvRecord& a : s->game.record_racer.m_achv) a.level = 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Covers zero, one past the three tasks, a fraction, a negative number and NaN. NaN makes every
  // ordered comparison false, so a check such as p < 1 || p > 3 would let it through.
  for (const double p : {0.0, 4.0, 2.5, -1.0, nan}) {
    SCOPED_TRACE(p);
    const double cash = s->game.currency.m_cash;
    std::size_t mark = Mark(*s);
    InfoOf(*s).Event_Task_Get(Claim(p));
    EXPECT_EQ(catalogue_test::LogSince(*s, mark).size(), 1u);
    mark = Mark(*s);
    // Position 4 is valid among the 28 achievements, so 29 takes its place as the first one past
    // the end.
    InfoOf(*s).Event_Achv_Get(Claim(p == 4.0 ? 29.0 : p));
    EXPECT_EQ(catalogue_test::LogSince(*s, mark).size(), 1u);
    EXPECT_EQ(s->game.currency.m_cash, cash);
  }
}

TEST(InfoPage, AnAchievementPaysOneTierPerClaim) {
  auto s = AtLobbyNoStars();
  AchvRecord& record = s->game.record_racer.m_achv[0];
  // Two tiers are marked as reached without the progress behind them, so the counter still reads 0
  // while both can be claimed.
  record.level = 2;
  Tap(*s, "Racing_model", "btn_racer");
  Tap(*s, "page_inf", "btn_achv_info");
  ASSERT_EQ(RowNames(*s, "achv").front(), "achv_buy_car");
  EXPECT_EQ(RowChild(*s, 1, "st_value_achv")->PlainText(), "0/2");
  EXPECT_EQ(RowChild(*s, 1, "st_price_achv")->PlainText(), "2");
  EXPECT_EQ(RowChild(*s, 1, "st_currency_achv")->Key(), "dot_suij");
  const double crystals = s->game.currency.m_crystal;
  InfoOf(*s).Event_Achv_Get(Claim(1));
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 2);
  EXPECT_TRUE(RowChild(*s, 1, "btn_get_achv")->IsShown());
  // The first claim moves the row on to the next tier: the target goes from 2 to 8 and the price
  // from 2 to 10.
  EXPECT_EQ(RowChild(*s, 1, "st_value_achv")->PlainText(), "0/8");
  EXPECT_EQ(RowChild(*s, 1, "st_price_achv")->PlainText(), "10");
  InfoOf(*s).Event_Achv_Get(Claim(1));
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 12);
  EXPECT_FALSE(RowChild(*s, 1, "btn_get_achv")->IsShown());
  // Both tiers are paid, 2 + 10 = 12 crystals, so a third claim has nothing left and must change
  // nothing.
  InfoOf(*s).Event_Achv_Get(Claim(1));
  EXPECT_EQ(s->game.currency.m_crystal, crystals + 12);
}

TEST(InfoPage, ClaimableAchievementsHeadTheList) {
  auto s = AtLobbyNoStars();
  std::vector<AchvRecord>& achv = s->game.record_racer.m_achv;
  achv[4].level = 1;  // achv_up_to_world
  achv[10].level = 1;
  achv[10].reward = 1;  // paid: stays in its place
  achv[20].level = 1;
  Tap(*s, "Racing_model", "btn_racer");
  Tap(*s, "page_inf", "btn_achv_info");
  const std::vector<std::string> names = RowNames(*s, "achv");
  ASSERT_EQ(names.size(), 28u);
  // Among the claimable records the later one comes first, 20 before 4. The rest then start from
  // record 0; record 10 has level and reward both at 1, so it is not moved to the head.
  EXPECT_EQ(names[0], achv[20].name);
  EXPECT_EQ(names[1], achv[4].name);
  EXPECT_EQ(names[2], achv[0].name);
  EXPECT_TRUE(RowChild(*s, 1, "btn_get_achv")->IsShown());
}

TEST(InfoPage, DotsCountUnfinishedTasksAndClaimableAchievements) {
  auto s = AtInfo();
  EXPECT_TRUE(Shown(*s, "page_inf", "dot_task"));
  // The two dots count opposite things: tasks still to be done, but achievements ready to be
  // claimed. A session without progress therefore shows 3 tasks and no achievement dot.
  EXPECT_EQ(TextOf(*s, "page_inf", "st_count_task"), "3");
  EXPECT_FALSE(Shown(*s, "page_inf", "dot_achv"));
  s->game.record_racer.m_achv[1].level = 1;
  s->game.record_racer.m_achv[2].level = 1;
  // The records changed while the page was open, so the dots are refreshed by hand before they are
  // read.
  InfoOf(*s).UpdateDot();
  EXPECT_TRUE(Shown(*s, "page_inf", "dot_achv"));
  EXPECT_EQ(TextOf(*s, "page_inf", "st_count_achv"), "2");
}

TEST(InfoPage, ProgressCountersInTestMode) {
  // AtLobby keeps the test wallet's stars, which AtInfo would set to 0 before the page opens.
  auto s = AtLobby();
  s->game.record_car.BuyCar(1);
  Tap(*s, "Racing_model", "btn_racer");
  EXPECT_EQ(TextOf(*s, "page_inf", "st_progress"), "0/48");
  EXPECT_EQ(TextOf(*s, "page_inf", "st_champion"), "30/144");
  EXPECT_EQ(TextOf(*s, "page_inf", "st_collect"), "1/22");
  EXPECT_EQ(TextOf(*s, "page_inf", "st_achievement"), "0/28");
}

TEST(InfoPage, ReopensOnTheTabShownLastAndTheShownTabDoesNotRebuild) {
  auto s = AtInfo();
  EXPECT_EQ(InfoOf(*s).m_index, InfoPage::kTabTasks);
  Tap(*s, "page_inf", "btn_achv_info");
  EXPECT_EQ(RowNames(*s, "achv").size(), 28u);
  // The layout count stands in for a rebuild: choosing the tab already shown must leave it as it
  // was.
  const int layouts = Control(*s, "page_inf", "info_list")->RecomputeCount();
  InfoOf(*s).Event_Achv(Message{});
  EXPECT_EQ(Control(*s, "page_inf", "info_list")->RecomputeCount(), layouts);
  Tap(*s, "Racing_model", "btn_career");
  Tap(*s, "Racing_model", "btn_racer");
  EXPECT_EQ(InfoOf(*s).m_index, InfoPage::kTabAchievements);
  EXPECT_EQ(RowNames(*s, "achv").size(), 28u);
}

TEST(InfoPage, TheBackKeyReturnsToTheCareerTab) {
  auto s = AtInfo();
  Key(*s, 27);
  EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
}

TEST(InfoPage, ARenameAnsweredLaterShowsTheNewName) {
  MenuOptions menu;
  auto s = AtLobby(menu);
  // The default session hides the name pane, so the flag has to be set before the page opens.
  s->game.channel.m_bLumorixRank = true;
  Tap(*s, "Racing_model", "btn_racer");
  s->bridge.Answers().SetNewName("Zoë");
  Tap(*s, "page_inf", "btn_modify_info");
  // The new name is answered after the tap, so a few frames run before the label is read. Its last
  // letter is outside ASCII and checks that the text survives as UTF-8.
  s->RunFrames(3, 0.1);
  EXPECT_EQ(Control(*s, "page_inf", "st_identity")->Utf8Text(), "Zoë");
  EXPECT_NE(Control(*s, "page_inf", "st_identity")->TextStyleFlags() & 65536u, 0u);
}

TEST(InfoPage, BuildsWithoutTheOwnRankingServerHideTheNamePane) {
  auto s = AtInfo();
  EXPECT_FALSE(Shown(*s, "page_inf", "st_pane_info"));
  EXPECT_FALSE(Shown(*s, "page_inf", "btn_leaderboard_info"));
}

}  // namespace
}  // namespace racecore::repair_test
