// Progress reports driving the daily tasks, and the refresh that reads the
// achievements from the game state.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "profile/profile_support.h"
#include "scripts/level_data.h"

namespace racecore::profile_test {
namespace {

// --- Tasks ---

struct TaskEventCase {
  const char* label;
  // Holds the report's name, the game mode and a value, in that order. Reports that have no use
  // for the last two leave them at 0.
  ProgressEvent event;
  // Every kind that gains, with its gain; every other kind stays as it was.
  std::vector<std::pair<std::string, double>> gains;
};

// Lets GoogleTest name a failing case by its label instead of printing the parameter's bytes.
void PrintTo(const TaskEventCase& c, std::ostream* os) { *os << c.label; }

// Needs no members, since every case builds its own session. GoogleTest takes the class name as
// the suite's name.
class TaskProgress : public ::testing::TestWithParam<TaskEventCase> {};

// Sends one report to a record of every kind in turn and compares each gain.
TEST_P(TaskProgress, AdvancesOnlyTheKindsThatListen) {
  const TaskEventCase& c = GetParam();
  Session s;
  s.Boot();
  for (const std::string_view kind : TaskOrder()) {
    // Replaces the whole task list with one task at 0, so after the report its state is the gain
    // itself, with nothing left over from the kind tried before.
    SetTasks(s, {{std::string(kind), 0}});
    s.game.record_racer.OnEvent(c.event);
    double gain = 0;
    // Keeps 0 unless the case lists this kind. For win_normal, task_2 expects 1 and task_3 expects
    // 0, so a kind that wrongly listens fails just like one that fails to listen.
    for (const auto& [name, g] : c.gains) gain = name == kind ? g : gain;
    EXPECT_EQ(s.game.record_racer.m_task[0].state, gain) << kind;
  }
}

// Supplies the mode and value that most cases leave out, which keeps the table below to what
// matters in each row.
ProgressEvent Event(std::string name, int mode = 0, double value = 0) { return {std::move(name), mode, value}; }

// Every win counts for task_1 whatever its mode, and most modes add one kind of their own. Only
// stars gain by the report's value, 3 for 3. A new record with value 5 and an upgrade with value 4
// still count once each.
INSTANTIATE_TEST_SUITE_P(
    Events, TaskProgress,
    ::testing::Values(TaskEventCase{"win_normal", Event("level_win", MODE_NORMAL), {{"task_1", 1}, {"task_2", 1}}},
                      TaskEventCase{"win_head_to_head", Event("level_win", MODE_PK), {{"task_1", 1}, {"task_3", 1}}},
                      TaskEventCase{"win_time_trial", Event("level_win", MODE_TIMING), {{"task_1", 1}, {"task_4", 1}}},
                      TaskEventCase{"win_elimination", Event("level_win", MODE_TAOTAI), {{"task_1", 1}, {"task_5", 1}}},
                      TaskEventCase{"win_test_drive", Event("level_win", MODE_TEST), {{"task_1", 1}, {"task_6", 1}}},
                      TaskEventCase{"win_specific_car", Event("level_win", MODE_SPECIFIC), {{"task_1", 1}}},
                      TaskEventCase{"stars", Event("add_star", 0, 3), {{"task_7", 3}}},
                      TaskEventCase{"no_stars", Event("add_star", MODE_NORMAL, 0), {}},
                      TaskEventCase{"new_record", Event("new_record", MODE_TIMING, 5), {{"task_8", 1}}},
                      TaskEventCase{"upgrade", Event("upgrade", 0, 4), {{"task_9", 1}}},
                      TaskEventCase{"all_stars", Event("allstar"), {{"task_10", 1}}},
                      TaskEventCase{"lan_classic", Event("langame", MODE_NORMAL), {{"task_11", 1}}},
                      TaskEventCase{"lan_head_to_head", Event("langame", MODE_PK), {{"task_12", 1}}},
                      TaskEventCase{"lan_elimination", Event("langame", MODE_TAOTAI), {}},
                      TaskEventCase{"helmet", Event("add_helmet", MODE_NORMAL, 1), {{"task_13", 1}}},
                      TaskEventCase{"unknown_report", Event("level_lose", MODE_NORMAL, 1), {}}),
    [](const auto& info) { return std::string(info.param.label); });

// The parametrised cases run under the name Events/TaskProgress, so this plain TEST can share the
// suite name without a clash of fixtures.
TEST(TaskProgress, FinishedTasksAreLoggedAfterEveryReportAndGoOnCounting) {
  Session s;
  s.Boot();
  // One task is just short of its goal, one has reached it and one has not begun, so a single
  // report of stars yields both a newly finished task and one finished before.
  SetTasks(s, {{"task_7", 8}, {"task_8", 1}, {"task_1", 0}});

  // Stars reach the racer profile from the wallet.
  std::size_t mark = Mark(s);
  s.game.currency.AddStar(3);
  // 8 and the 3 new stars make 11, which shows that the wallet's report arrived once.
  EXPECT_EQ(s.game.record_racer.m_task[0].state, 11);
  // The lines follow the slot order, and task_8 is named although this report did not touch it.
  EXPECT_EQ(LogSince(s, mark), (std::vector<std::string>{"finish task:task_7", "finish task:task_8"}));
  EXPECT_EQ(s.game.record_racer.GetTaskIncompleteCount(), 1);
  EXPECT_EQ(s.game.record_racer.GetTaskRewardCount(), 2);

  // A report none of them listens to changes nothing and logs the finished ones again.
  mark = Mark(s);
  s.game.record_racer.OnEvent(Event("upgrade"));
  // Only task_9 listens to an upgrade and it is not among these three, so the lines come from the
  // check after each report, not from any gain.
  EXPECT_EQ(LogSince(s, mark), (std::vector<std::string>{"finish task:task_7", "finish task:task_8"}));

  s.game.currency.AddStar(2);
  EXPECT_EQ(s.game.record_racer.m_task[0].state, 13) << "progress is not capped at the goal";
  s.game.record_racer.m_task[0].reward = true;
  EXPECT_EQ(s.game.record_racer.GetTaskRewardCount(), 1) << "a paid task no longer waits for its reward";
}

TEST(TaskProgress, TestModeReportsItsStarsToTheTasks) {
  Session s;
  s.Boot();
  // At 10 stars task_7 is already finished, so any report at all makes the profile log it. That
  // line is how the test sees that test mode reported something.
  SetTasks(s, {{"task_7", 10}, {"task_1", 0}, {"task_2", 0}});
  const std::size_t mark = Mark(s);
  s.game.StartTestMode();
  const std::vector<std::string> log = LogSince(s, mark);
  // Searches the log rather than comparing it whole, because starting test mode may write other
  // lines too.
  EXPECT_NE(std::find(log.begin(), log.end(), "finish task:task_7"), log.end());
  EXPECT_EQ(s.game.record_racer.m_task[0].state, 10) << "the test wallet's report adds no stars";
}

// --- Achievements ---

class Achievements : public ::testing::Test {
 protected:
  void SetUp() override { s.Boot(); }

  // Answers a reference into the profile's own list, so tests can both set up and read a record
  // through it. It stays valid only while the list is not resized. An unknown name throws, which
  // fails the test at once instead of reading past the end.
  AchvRecord& Record(std::string_view name) {
    std::vector<AchvRecord>& records = s.game.record_racer.m_achv;
    const auto it = std::find_if(records.begin(), records.end(), [&](const AchvRecord& r) { return r.name == name; });
    if (it == records.end()) throw std::logic_error("no achievement " + std::string(name));
    return *it;
  }
  int Position(std::string_view name) {
    const auto order = AchvOrder();
    // Counts from 1, as the queue of new achievements does. A name that is not in the order would
    // give one more than the last position.
    return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()) + 1;
  }
  void Own(int count) {
    for (int i = 1; i <= count; ++i) s.game.record_car.BuyCar(i);
  }
  // Refreshes and answers the achievements queued by that refresh.
  std::vector<int> Refresh() {
    // The queue gathers entries until it is cleared, so it is emptied first. Otherwise
    // achievements from start-up or an earlier refresh would be mixed in with the new ones.
    s.game.record_racer.ClearNewAchv();
    s.game.record_racer.RefreshAchv();
    return s.game.record_racer.m_new_achv;
  }

  Session s;
};

TEST_F(Achievements, ACounterPastSeveralGoalsRisesToTheHighestTierInOneChange) {
  // Eighteen cars pass all three goals at once. The record goes straight from level 0 to 3, with
  // one queue entry and one log line that names only the final level.
  Own(18);
  const std::size_t mark = Mark(s);
  EXPECT_EQ(Refresh(), std::vector<int>{Position("achv_buy_car")});
  EXPECT_EQ(Record("achv_buy_car").level, 3);
  EXPECT_EQ(Record("achv_buy_car").state, 18);
  EXPECT_EQ(Record("achv_buy_car").reward, 0) << "the refresh pays nothing";
  EXPECT_EQ(LogSince(s, mark), std::vector<std::string>{"finish achv:achv_buy_car level = 3"});

  // At every tier the record is left alone and never queued again.
  s.game.record_car.m_cars[0].unlock = false;
  // The change just above alters what the cars would count to. The state staying at 18 shows that
  // the record is no longer read at all once its last tier is reached.
  EXPECT_TRUE(Refresh().empty());
  EXPECT_EQ(Record("achv_buy_car").state, 18);
  EXPECT_EQ(Record("achv_buy_car").level, 3);
}

TEST_F(Achievements, ACounterClimbsTierByTierAndKeepsItsLastValue) {
  struct Step {
    double stars;
    int level;
    bool queued;
  };
  // The values sit on both sides of the goals: 19 and 20 for the first tier, 99 and 100 for the
  // second. 240 reaches the third and 300 goes past it, where nothing may change any more.
  const std::vector<Step> steps = {{19, 0, false}, {20, 1, true},  {99, 1, false},
                                   {100, 2, true}, {240, 3, true}, {300, 3, false}};
  for (const Step& step : steps) {
    // Sets the wallet directly instead of calling AddStar, so the total is exact at each step and
    // no report reaches the tasks.
    s.game.currency.m_star = step.stars;
    const std::vector<int> queued = Refresh();
    EXPECT_EQ(Record("achv_stars").level, step.level) << step.stars;
    // Counts this achievement alone, because a rising star total can also open classes and queue
    // their achievements. Counting rather than finding shows that it is queued no more than once.
    EXPECT_EQ(std::count(queued.begin(), queued.end(), Position("achv_stars")), step.queued ? 1 : 0) << step.stars;
  }
  EXPECT_EQ(Record("achv_stars").state, 240) << "frozen at the refresh that reached the last tier";
}

TEST_F(Achievements, TheLevelNeverFallsAndPaidTiersAreKept) {
  AchvRecord& record = Record("achv_repaints");
  // Sets a level the counter does not support: after one repaint the value is 1, yet level 2 must
  // stand and nothing may be queued.
  record.level = 2;
  record.reward = 1;
  s.game.record_racer.AddPaint();
  EXPECT_TRUE(Refresh().empty());
  EXPECT_EQ(record.level, 2);
  EXPECT_EQ(record.state, 1) << "the value is still read while tiers remain";
  EXPECT_EQ(record.reward, 1);
}

TEST_F(Achievements, ClassesOpenByStarsOrByBuyingThem) {
  const std::optional<int> eliteStars = s.game.level_data.GetCareerStarNeeded(2);
  ASSERT_TRUE(eliteStars.has_value());
  // One star short of the need, to pin the border exactly. This refresh also queues the first star
  // tier, so the later one shows only the two classes.
  s.game.currency.m_star = *eliteStars - 1;
  Refresh();
  EXPECT_EQ(Record("achv_up_to_elite").level, 0);
  EXPECT_EQ(Record("achv_up_to_elite").state, 0) << "a condition keeps 0 until it holds";

  s.game.currency.m_star = *eliteStars;
  // Opens a class without the stars for it. The pro class stays closed, so opening one class does
  // not open the others.
  s.game.record_level.UnlockType(4);
  const std::vector<int> queued = Refresh();
  EXPECT_EQ(queued, (std::vector<int>{Position("achv_up_to_elite"), Position("achv_up_to_region")}));
  EXPECT_EQ(Record("achv_up_to_elite").state, 1);
  EXPECT_EQ(Record("achv_up_to_region").level, 1);
  EXPECT_EQ(Record("achv_up_to_pro").level, 0);
  EXPECT_EQ(s.game.record_racer.GetAchvFinishCount(), 3) << "with the stars' first tier";
  // Equal to the finished count because none of the three has been paid yet.
  EXPECT_EQ(s.game.record_racer.GetAchvRewardCount(), 3);
}

TEST_F(Achievements, CitiesOpenByALapRecordOrAnyWonLevelThere) {
  // A won test drive counts: its city is that of test-drive level 1.
  const LevelRow* testDrive = s.game.level_data.GetRaceData(0, 1);
  ASSERT_NE(testDrive, nullptr);
  // The two ways to open a city are tried apart: a won level without a lap record here, and a lap
  // record in arizona without a win below.
  s.game.record_level.GetRecord(0, 1)->win = true;
  CityRecord* lap = s.game.record_level.GetCityRecord("arizona");
  ASSERT_NE(lap, nullptr);
  lap->time = 95;

  Refresh();
  for (const std::string_view city : CityNameByNum) {
    // Goes through every city, so one that opens without cause fails too. The expression also
    // holds if the test drive happens to take place in arizona.
    const bool open = city == testDrive->m_city || city == "arizona";
    EXPECT_EQ(Record("achv_unlock_" + std::string(city)).level, open ? 1 : 0) << city;
  }
}

TEST_F(Achievements, AllCompleteCountsTheCareerClassesOnly) {
  // Type 0 holds the test drives and is left out on purpose. All five career classes are won with
  // three stars while the test drives stay unplayed.
  for (int type = 1; type <= 5; ++type) {
    for (LevelRecord& level : s.game.record_level.m_levels[type]) {
      level.win = true;
      level.star = 3;
    }
  }
  Refresh();
  EXPECT_EQ(Record("achv_all_complete").level, 1) << "the test drives are not needed";
  EXPECT_EQ(Record("achv_all_maxstars").level, 1);
  EXPECT_EQ(Record("achv_world_3stars").level, 1);
  // The career has fewer levels than the last goals.
  const int levels = s.game.record_level.LevelCount();
  // The level 2 expected below holds only while the career has at least 40 and fewer than 100
  // levels. If the level data grows or shrinks past that, these lines fail first and point to the
  // cause.
  ASSERT_GE(levels, 40);
  ASSERT_LT(levels, 100);
  EXPECT_EQ(Record("achv_races_complete").state, levels);
  EXPECT_EQ(Record("achv_races_complete").level, 2);
  EXPECT_EQ(Record("achv_races_3stars").level, 2);
}

TEST_F(Achievements, UpgradesTopCarsAndHelmetsAreCounted) {
  for (int car = 1; car <= 5; ++car) s.game.record_car.UpgradeTop(car);
  // The helmets lie on two different levels, so the state of 2 is a sum over levels. It reaches
  // the first tier but not the second.
  s.game.record_level.GetRecord(1, 1)->helmet = 1;
  s.game.record_level.GetRecord(1, 2)->helmet = 1;
  Refresh();
  // 4 properties times 5 cars times 4 steps make 80, so the state counts single upgrade steps and
  // not cars or properties.
  EXPECT_EQ(Record("achv_upgrades").state, 80) << "four properties of five cars, 4 steps each";
  EXPECT_EQ(Record("achv_upgrades").level, 2);
  EXPECT_EQ(Record("achv_max_level_cars").level, 2);
  EXPECT_EQ(Record("achv_helmet").level, 1);
  EXPECT_EQ(Record("achv_helmet").state, 2);
}

}  // namespace
}  // namespace racecore::profile_test
