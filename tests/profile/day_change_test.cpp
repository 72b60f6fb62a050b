// The racer profile at start-up: a first launch, and the day change at the
// end of the load: new tasks and LAN count on a later calendar day only, the
// sign-in offer, and the defaults of guide flags that a section lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "profile/profile_support.h"
#include "scripts/achv_data.h"

namespace racecore::profile_test {
namespace {

// Boots games on prepared save sections at a chosen local time and checks what the load kept, drew
// anew or filled in. Most tests edit the section from FirstSave, hand it to StartWith with a start
// time in days, and read record_racer afterwards. Tasks are drawn and the day is compared during
// Boot, so the clock and scripted draws have to be set before it. Tests that need this pass false
// to StartWith and call Boot themselves.
TEST(FirstLaunch, DrawsThreeDistinctTasksAndOffersTheFirstGift) {
  Session s;
  s.Boot();
  const RecordRacer& racer = s.game.record_racer;

  ASSERT_EQ(racer.m_task.size(), 3u);
  std::set<int> ids;
  for (const TaskRecord& task : racer.m_task) {
    ids.insert(task.id);
    // Ids count from 1, so the range is asserted before the id serves as an index: 13 reads entry
    // 12 of TaskOrder.
    ASSERT_GE(task.id, 1);
    ASSERT_LE(task.id, 13);
    EXPECT_EQ(task.name, TaskOrder()[static_cast<std::size_t>(task.id - 1)]);
    EXPECT_EQ(task.state, 0);
    EXPECT_FALSE(task.reward);
  }
  // A task drawn twice would leave fewer than three ids in the set.
  EXPECT_EQ(ids.size(), 3u) << "the day's tasks are distinct";

  // The offer is open although the claim time equals the start time, because no gift has been
  // taken yet.
  EXPECT_TRUE(racer.m_bDailyCheck);
  EXPECT_EQ(racer.m_dailycheck, 0);
  EXPECT_EQ(racer.m_time, kStart);
  EXPECT_EQ(racer.m_checktime, kStart);
  EXPECT_EQ(racer.m_start_count + racer.m_lan_start_count + racer.m_finish_count + racer.m_paint, 0);
  EXPECT_FALSE(racer.m_tutorial_beginner);
  EXPECT_FALSE(racer.m_bGuide_paint) << "defaults for missing flags come only with a load";

  // Asserted first, since the loop reads AchvOrder by the racer's index.
  ASSERT_EQ(racer.m_achv.size(), AchvOrder().size());
  for (std::size_t i = 0; i < racer.m_achv.size(); ++i) {
    EXPECT_EQ(racer.m_achv[i].name, AchvOrder()[i]);
    EXPECT_EQ(racer.m_achv[i].level + racer.m_achv[i].reward, 0);
    EXPECT_EQ(racer.m_achv[i].state, 0);
  }
  // With nothing saved, no section may have been loaded.
  EXPECT_TRUE(s.journal.NamesOf("load section").empty());
}

// --- Tasks and LAN count at the day change ---

struct DayCase {
  // Also becomes the test's name, so it may hold letters, digits and underscores only.
  const char* label;
  LocalTime saved;  // the task day in the section
  LocalTime now;    // the local time at start-up
  bool newDay;
};

// GoogleTest finds this by the argument's type and prints the label instead of the raw bytes of
// the case.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.label; }

class DayChange : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayChange, ReplacesTheTasksOnlyOnALaterCalendarDay) {
  const DayCase& c = GetParam();
  SaveSection section = FirstSave();
  SetTime(section, "", c.saved);
  section.SetNumber("task_count", 3);
  // Different states and one paid reward make kept tasks easy to tell from fresh ones, which start
  // at 0 and unpaid.
  SetTask(section, 1, "task_1", 4, false);
  SetTask(section, 2, "task_7", 12, true);
  SetTask(section, 3, "task_9", 1, false);
  section.SetNumber("lan_start_count", 2);

  // Passing false leaves the boot to the test, because the local time must be set before the load
  // compares the days.
  auto s = StartWith({{"record_racer", section}}, 0, false);
  s->bridge.SetLocalTime(c.now);
  s->Boot();
  const RecordRacer& racer = s->game.record_racer;

  const std::vector<std::string> old = {"task_1", "task_7", "task_9"};
  if (!c.newDay) {
    EXPECT_EQ(TaskNames(*s), old);
    ASSERT_EQ(racer.m_task.size(), 3u);
    EXPECT_EQ(racer.m_task[0].state, 4);
    EXPECT_EQ(racer.m_task[1].state, 12);
    EXPECT_TRUE(racer.m_task[1].reward) << "progress and paid rewards stay for the day";
    EXPECT_EQ(racer.m_lan_start_count, 2);
    // On the same day the saved time stays as it was: saved at 8:00 and started at 23:59:59, it
    // still reads 8:00.
    EXPECT_EQ(racer.m_time, c.saved);
    return;
  }
  const std::vector<std::string> now = TaskNames(*s);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(std::set<std::string>(now.begin(), now.end()).size(), 3u);
  // Checked for slot 1 only. A later slot may get a task that an earlier slot has just given up,
  // as the scripted draws below show with task_1.
  EXPECT_EQ(std::count(old.begin(), old.end(), now[0]), 0) << "slot 1 differs from all of yesterday's tasks";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(now[i], old[i]) << "slot " << i + 1;
    EXPECT_EQ(racer.m_task[i].state, 0);
    EXPECT_FALSE(racer.m_task[i].reward) << "an unclaimed or paid reward goes with its task";
  }
  EXPECT_EQ(racer.m_lan_start_count, 0);
  EXPECT_EQ(racer.m_time, c.now) << "the task day is today";
  // The log must name the new tasks in slot order.
  const std::vector<std::string> log = s->LogLines();
  EXPECT_NE(std::find(log.begin(), log.end(), "record_racer: a new day, tasks " + now[0] + " " + now[1] + " " + now[2]),
            log.end());
}

// Calendar dates decide, not elapsed hours: one second over midnight is a new day, while almost 16
// hours within one date are not. At the month's end the day number falls from 28 to 1, and at the
// new year the month falls too, so the larger unit has to be compared first.
INSTANTIATE_TEST_SUITE_P(
    Days, DayChange,
    ::testing::Values(DayCase{"same_day_later_hour", {2027, 1, 1, 8, 0, 0}, {2027, 1, 1, 23, 59, 59}, false},
                      DayCase{"same_moment", {2027, 1, 1, 12, 0, 0}, {2027, 1, 1, 12, 0, 0}, false},
                      DayCase{"next_day_after_midnight", {2027, 1, 1, 23, 59, 59}, {2027, 1, 2, 0, 0, 0}, true},
                      DayCase{"a_week_later", {2027, 1, 1, 9, 0, 0}, {2027, 1, 8, 7, 0, 0}, true},
                      DayCase{"over_the_new_year", {2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 0, 30, 0}, true},
                      DayCase{"over_a_month_end", {2027, 2, 28, 10, 0, 0}, {2027, 3, 1, 9, 0, 0}, true},
                      // A clock set back: the saved day is not over yet.
                      DayCase{"task_day_in_the_future", {2027, 1, 5, 0, 0, 0}, {2027, 1, 1, 12, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DayChange, EachNewSlotDiffersFromEveryTaskHeldAtItsDraw) {
  SaveSection section = FirstSave();
  section.SetNumber("task_count", 3);
  SetTask(section, 1, "task_1", 0, false);
  SetTask(section, 2, "task_2", 0, false);
  SetTask(section, 3, "task_3", 0, false);
  auto s = StartWith({{"record_racer", section}}, 1, false);
  // The held tasks go from 1 2 3 to 4 2 3, then 4 1 3 and finally 4 1 5. A draw that hits a held
  // task is repeated, and the slot being filled still counts as holding its old task.
  s->engine.ScriptDraws({
      DrawFor(6), DrawFor(7), DrawFor(8),              // start-up: the tasks the load then replaces
      DrawFor(1), DrawFor(4),                          // slot 1: yesterday's slot 1 is taken
      DrawFor(4), DrawFor(2), DrawFor(3), DrawFor(1),  // slot 2: new slot 1, old 2 and 3 taken; old 1 is free
      DrawFor(3), DrawFor(1), DrawFor(5),              // slot 3: old slot 3 and new slot 2 taken
  });
  s->Boot();

  EXPECT_EQ(TaskNames(*s), (std::vector<std::string>{"task_4", "task_1", "task_5"}));
  // Twelve draws were scripted. None left over shows that the refused ones were used up too, and
  // that no slot stopped early.
  EXPECT_EQ(s->engine.ScriptedDrawsLeft(), 0u);
  const std::vector<TaskRecord>& tasks = s->game.record_racer.m_task;
  EXPECT_EQ(tasks[0].id, 4);
  EXPECT_EQ(tasks[1].id, 1);
  EXPECT_EQ(tasks[2].id, 5);
}

TEST(DayChange, TheDrawCoversEveryKindAtBothEndsOfTheRandomRange) {
  // The lowest draw must give the first kind, and one just below 1 the last, neither 0 nor 14.
  for (const auto& [draw, id] : std::vector<std::pair<double, int>>{{0.0, 1}, {0.9999999, 13}}) {
    Session s;
    // Only the first draw is scripted, so only slot 1 has a known result.
    s.engine.ScriptDraws({draw});
    s.Boot();
    EXPECT_EQ(s.game.record_racer.m_task[0].id, id) << draw;
  }
}

// --- The sign-in offer at load ---

struct SignInCase {
  const char* label;
  // Holds a Value rather than a number, so that a case can save text under the key.
  std::optional<Value> dailycheck;  // nothing: key missing
  LocalTime checktime;              // the claim time in the section
  double days;                      // start-up this many days after kStart
  bool claimable;
  int count;
  // The claim time after the load; nothing when it is the one saved.
  std::optional<LocalTime> checktimeAfter = std::nullopt;
  // Further keys to remove from the section. The members with defaults stand last, so that most
  // cases can leave them out.
  std::vector<std::string> dropKeys = {};
};

void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.label; }

class SignInAtLoad : public ::testing::TestWithParam<SignInCase> {};

TEST_P(SignInAtLoad, OpensTheNextGiftOnALaterDay) {
  const SignInCase& c = GetParam();
  SaveSection section = FirstSave();
  // "check" is the prefix of the claim time's keys, such as the checkday that one case removes.
  SetTime(section, "check", c.checktime);
  if (c.dailycheck) section.Set("dailycheck", *c.dailycheck);
  std::vector<std::string> drop = c.dropKeys;
  if (!c.dailycheck) drop.push_back("dailycheck");
  // Removal comes last, so that it also takes out keys that FirstSave or SetTime has written.
  section = Without(section, drop);

  auto s = StartWith({{"record_racer", section}}, c.days);
  const RecordRacer& racer = s->game.record_racer;
  EXPECT_EQ(racer.m_bDailyCheck, c.claimable);
  EXPECT_EQ(racer.m_dailycheck, c.count);
  // Without an expected time of its own, a case requires that the load left the saved claim time
  // alone.
  EXPECT_EQ(racer.m_checktime, c.checktimeAfter.value_or(c.checktime));
}

constexpr LocalTime kDay1Noon{2027, 1, 1, 12, 0, 0};
// The stamp of a start two days after kStart, expected where the saved claim time is not used.
constexpr LocalTime kDay3{2027, 1, 3, 0, 0, 0};

// Counts from 1 to 6 need a later date than the claim. At 7 there is no further gift on a later
// day either, and 12 is cut to 7 and treated alike. A negative count or one saved as text is
// handled like a missing one and starts again at 0.
INSTANTIATE_TEST_SUITE_P(Counts, SignInAtLoad,
                         ::testing::Values(
                             // Count 0 always opens the first gift, even on the day of the stamp.
                             SignInCase{"count_0_same_day", Value{0.0}, kDay1Noon, 0, true, 0},
                             SignInCase{"count_3_same_day", Value{3.0}, kDay1Noon, 0, false, 3},
                             SignInCase{"count_3_next_day", Value{3.0}, kDay1Noon, 1, true, 3},
                             // Missed days don't reset the sequence.
                             SignInCase{"count_3_ten_days_later", Value{3.0}, kDay1Noon, 10, true, 3},
                             SignInCase{"count_6_next_day", Value{6.0}, kDay1Noon, 1, true, 6},
                             SignInCase{"count_7_next_day", Value{7.0}, kDay1Noon, 1, false, 7},
                             SignInCase{"count_above_7_is_clamped", Value{12.0}, kDay1Noon, 1, false, 7},
                             // Without a count the saved claim time isn't taken either: the stamp of start-up stays.
                             SignInCase{"count_missing", std::nullopt, {2026, 12, 1, 0, 0, 0}, 2, true, 0, kDay3},
                             SignInCase{"count_negative", Value{-1.0}, {2026, 12, 1, 0, 0, 0}, 2, true, 0, kDay3},
                             SignInCase{
                                 "count_as_text", Value{std::string("3")}, {2026, 12, 1, 0, 0, 0}, 2, true, 0, kDay3},
                             // A missing field of the claim time keeps the start-up stamp's field: day 3, so not later.
                             SignInCase{"claim_day_missing",
                                        Value{2.0},
                                        {2027, 1, 1, 12, 0, 0},
                                        2,
                                        false,
                                        2,
                                        LocalTime{2027, 1, 3, 12, 0, 0},
                                        {"checkday"}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SignInAtLoad, IsOfferedOncePerCalendarDay) {
  SaveSection section = FirstSave();
  section.SetBool("tutorial_beginner", true);
  section.SetNumber("dailycheck", 1);
  SetTime(section, "check", kDay1Noon);

  // The saved claim is from 1 January at noon and this start is on 2 January, so the offer must be
  // open before it is claimed.
  auto s = StartWith({{"record_racer", section}}, 1);
  ASSERT_TRUE(s->game.record_racer.m_bDailyCheck);
  s->game.record_racer.DailyCheck();
  EXPECT_FALSE(s->game.record_racer.m_bDailyCheck) << "closed for the rest of the launch";
  // The later games start from what the claim really stored, so the test also covers that the new
  // count and claim time are saved.
  const SaveSection claimed = s->Stored().at("record_racer");
  EXPECT_EQ(claimed.GetNumber("dailycheck"), 2);

  // Later the same day, and the day after.
  auto sameDay = StartWith({{"record_racer", claimed}}, 1.5);
  EXPECT_FALSE(sameDay->game.record_racer.m_bDailyCheck);
  auto nextDay = StartWith({{"record_racer", claimed}}, 2);
  EXPECT_TRUE(nextDay->game.record_racer.m_bDailyCheck);
}

// --- Guide flags that the section lacks ---

struct GuideCase {
  const char* label;
  // Keys taken out of a section that otherwise holds each flag as false.
  std::vector<std::string> dropKeys;
  // Level 4 of career class 1 was played.
  bool playedLevel4;
  // This and the next two are the flags expected after the load.
  bool maintain;
  bool paint;
  bool upgrade;
};

void PrintTo(const GuideCase& c, std::ostream* os) { *os << c.label; }

class GuideDefaults : public ::testing::TestWithParam<GuideCase> {};

// A level section in which level 4 of class 1 was played once, not won.
SaveSection PlayedLevel4() {
  SaveSection level;
  level.SetNumber("typecount", 1);
  level.SetNumber("count1", 1);
  // The level is the first entry of its list but has id 4, so it must be recognised by its id and
  // not by its place.
  level.SetNumber("t1l1id", 4);
  level.SetBool("t1l1win", false);
  // One play without a win is enough for the guide default; winning is not required.
  level.SetNumber("t1l1play", 1);
  return level;
}

TEST_P(GuideDefaults, FillOnlyWhatTheSectionLacks) {
  const GuideCase& c = GetParam();
  SaveSection section = FirstSave();  // every flag saved as false
  section = Without(section, c.dropKeys);
  StoredSections stored{{"record_racer", section}};
  // The default of the maintain flag depends on this second section, so the level record must be
  // known when the racer's missing flags are filled. Cases without the play store no level section
  // at all.
  if (c.playedLevel4) stored.emplace("record_level", PlayedLevel4());

  auto s = StartWith(stored);
  const RecordRacer& racer = s->game.record_racer;
  EXPECT_EQ(racer.m_bGuide_maintain, c.maintain);
  EXPECT_EQ(racer.m_bGuide_paint, c.paint);
  EXPECT_EQ(racer.m_bGuide_upgrade, c.upgrade);
  // Holds even in the case that removes these two keys, where they stay false.
  EXPECT_FALSE(racer.m_bGuide_rank) << "the other flags have no default";
  EXPECT_FALSE(racer.m_bFlowGuide);
}

// A saved false outweighs a played level 4, as the first case shows. Missing paint and upgrade
// flags become true in any case, a missing maintain flag only if level 4 was played.
INSTANTIATE_TEST_SUITE_P(
    Sections, GuideDefaults,
    ::testing::Values(
        GuideCase{"all_saved_false", {}, true, false, false, false},
        GuideCase{"paint_missing", {"m_bGuide_paint"}, false, false, true, false},
        GuideCase{"upgrade_missing", {"m_bGuide_upgrade"}, false, false, false, true},
        GuideCase{"maintain_missing_level_4_played", {"m_bGuide_maintain"}, true, true, false, false},
        GuideCase{"maintain_missing_level_4_not_played", {"m_bGuide_maintain"}, false, false, false, false},
        GuideCase{"all_missing_level_4_played",
                  {"m_bGuide_maintain", "m_bGuide_paint", "m_bGuide_upgrade", "m_bGuide_rank", "m_bFlowGuide"},
                  true,
                  true,
                  true,
                  true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GuideDefaults, AFlagOfTheWrongTypeCountsAsMissing) {
  SaveSection section = FirstSave();
  // Read as a flag, the number 0 would give false. Expecting true shows that the value is passed
  // over and the default for a missing flag applies.
  section.SetNumber("m_bGuide_paint", 0);
  auto s = StartWith({{"record_racer", section}});
  EXPECT_TRUE(s->game.record_racer.m_bGuide_paint);
}

}  // namespace
}  // namespace racecore::profile_test
