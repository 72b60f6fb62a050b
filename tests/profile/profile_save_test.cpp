// The racer profile's saved section: its keys, a round trip through a store
// file across two launches, damaged sections, and the road from a first
// start through test mode to a restart on the next day.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "profile/profile_support.h"
#include "scripts/test_support.h"

namespace racecore::profile_test {
namespace {

using scripts_test::ScratchDir;

// Every key the section holds, by the saved-section table of the profile.
std::set<std::string> ExpectedKeys() {
  // These eleven keys stand alone. With the twelve date and time keys, the nine flags and the
  // numbered records below, the set comes to 177 keys.
  std::set<std::string> keys = {
      "paint",           "dailycheck",   "task_count",      "achv_count",       "tutorial_beginner", "start_count",
      "lan_start_count", "finish_count", "promotion_count", "testdriver_count", "bQQReward"};
  for (const char* field : {"year", "mon", "day", "hour", "min", "sec"}) {
    keys.insert(field);
    // Two times are saved under the same field names, and the prefix keeps them apart, as in
    // "year" and "checkyear".
    keys.insert(std::string("check") + field);
  }
  for (const char* flag : {"m_bGuide_rank", "m_bGuide_vip", "m_bGuide_upgrade", "m_bGuide_paint", "m_bGuide_maintain",
                           "m_bStoreUnlock", "m_bLanUnlock", "m_bFlowGuide", "m_bM6Reward"}) {
    keys.insert(flag);
  }
  // Record numbers in keys start at 1 and the field follows directly, so ("task", 3, ...) gives
  // "task1id" up to "task3reward". The counts are those of a full profile: 3 tasks, 28
  // achievements, 5 promotions and 2 test drivers.
  const auto numbered = [&](const std::string& prefix, int count, std::vector<std::string> fields) {
    for (int i = 1; i <= count; ++i) {
      for (const std::string& field : fields) keys.insert(prefix + std::to_string(i) + field);
    }
  };
  numbered("task", 3, {"id", "name", "state", "reward"});
  numbered("achv", 28, {"name", "level", "state", "reward"});
  numbered("promotion", 5, {"time", "active", "finish"});
  numbered("testdriver", 2, {"time", "active", "finish"});
  return keys;
}

// Compares whole sets, so both a key the profile stops writing and a key it starts writing fail
// here. A change to the saved fields therefore has to be matched in ExpectedKeys. Values and their
// order play no part.
TEST(ProfileSection, HoldsExactlyTheProfilesKeys) {
  const SaveSection section = FirstSave();
  std::set<std::string> keys;
  for (const auto& [key, value] : section.Entries()) keys.insert(key);
  EXPECT_EQ(keys, ExpectedKeys());
}

// A profile with something in every saved field.
void MakeProgress(Session& s) {
  // Sets most fields directly rather than by playing, so the caller can compare exact numbers
  // after a restart. The order matters at the end, because what DailyCheck saves must already
  // include everything set above it.
  RecordRacer& racer = s.game.record_racer;
  SetTasks(s, {{"task_3", 2}, {"task_7", 14}, {"task_13", 1}});
  // Index 1 is the second slot, task_7, so one task is paid and the two beside it are not. A
  // reward flag restored into the wrong slot would show.
  racer.m_task[1].reward = true;
  // The values are name, level, state and reward in that order. Each record sits at the index its
  // name has in the game's own list, because loading puts records back by name.
  racer.m_achv[0] = {"achv_buy_car", 2, 9, 1};
  racer.m_achv[7] = {"achv_stars", 1, 20, 0};
  racer.m_achv[27] = {"achv_helmet", 3, 130, 3};
  racer.AddPaint();
  racer.AddPaint();
  racer.m_start_count = 4;
  racer.m_lan_start_count = 1;
  racer.m_finish_count = 12;
  racer.m_bGuide_rank = true;
  racer.m_bGuide_vip = true;
  racer.m_bStoreUnlock = true;
  racer.m_bFlowGuide = true;
  racer.m_bM6Reward = true;
  racer.m_bQQReward = true;
  racer.m_bGuide_paint = false;
  // With the first offer finished, the Active call that follows moves on to offer 2, which is the
  // one the round trip expects to find active.
  s.game.promotion.promotion_data[0].finish = true;
  s.game.promotion.Active(false);
  // Four frames of 0.25 seconds take one second off the running offer, so its 5400 seconds become
  // the 5399 checked after the restart. A whole second avoids any rounding in the comparison.
  s.RunFrames(4, 0.25);
  s.game.promotion.testdrive_data[1].active = true;
  racer.DailyCheck();  // saves
}

// Proves the round trip twice: once by comparing whole sections, which covers every saved key, and
// once by reading chosen fields, which would catch a value that is saved and loaded under the same
// wrong meaning.
TEST(ProfileSection, RoundTripsThroughAStoreFile) {
  ScratchDir dir;
  PlatformOptions options;
  options.savePath = dir.File("save.db").string();
  SaveSection before;
  {
    // The inner block ends the first session before the second one opens the same store file, so
    // nothing but the file carries the profile across.
    Session first(options);
    first.Boot();
    first.game.StartTestMode();
    MakeProgress(first);
    first.game.record_racer.Save(before);
    // The section taken directly from the profile must equal the one already in the store. This
    // holds only while MakeProgress makes no change after its saving call. It is an ASSERT because
    // the rest means little if the first launch stored something else.
    ASSERT_EQ(first.Stored().at("record_racer"), before);
  }
  Session second(options);
  second.Boot();
  const RecordRacer& racer = second.game.record_racer;
  SaveSection after;
  // Saved straight after start-up, before any frame runs, so a difference can only come from
  // storing, loading or booting.
  second.game.record_racer.Save(after);
  EXPECT_EQ(after, before);

  EXPECT_EQ(TaskNames(second), (std::vector<std::string>{"task_3", "task_7", "task_13"}));
  EXPECT_EQ(racer.m_task[1].state, 14);
  EXPECT_TRUE(racer.m_task[1].reward);
  EXPECT_EQ(racer.m_achv[27].level, 3);
  EXPECT_EQ(racer.m_achv[27].state, 130);
  EXPECT_EQ(racer.m_paint, 2);
  EXPECT_EQ(racer.m_dailycheck, 1);
  // Both launches start at the same local time, so the second falls on the day of the claim and
  // the count of 1 stands without a new gift being offered.
  EXPECT_FALSE(racer.m_bDailyCheck) << "claimed today";
  EXPECT_TRUE(racer.m_tutorial_beginner);
  EXPECT_TRUE(racer.m_bQQReward);
  // GetActive and PromotionTimeRemaining count offers from 1, while promotion_data counts from 0.
  // Offer 2 here is therefore promotion_data[1].
  EXPECT_EQ(second.game.promotion.GetActive(), 2);
  EXPECT_EQ(second.game.promotion.PromotionTimeRemaining(2), 5399);
  EXPECT_TRUE(second.game.promotion.IsActiveDriver(2));
  // What is not saved starts afresh.
  EXPECT_TRUE(racer.m_new_achv.empty());
  EXPECT_EQ(racer.m_lan_start_limit, 2);
}

TEST(ProfileSection, AchievementsAreRestoredByNameInAnyOrder) {
  SaveSection section = FirstSave();
  // Entries 1 and 28 swapped, and one of an achievement no longer in the game.
  section.SetText("achv1name", "achv_helmet");
  section.SetNumber("achv1level", 2);
  section.SetText("achv28name", "achv_buy_car");
  section.SetNumber("achv28level", 1);
  // Without the raised count the loader could stop at 28 and never meet the unknown entry, and the
  // test would pass without trying it.
  section.SetNumber("achv_count", 29);
  section.SetText("achv29name", "achv_old_one");
  section.SetNumber("achv29level", 1);
  auto s = StartWith({{"record_racer", section}});
  const RecordRacer& racer = s->game.record_racer;
  // The list keeps the game's own 28 records in the game's order. Saved entries only fill them in,
  // so the 29th adds nothing and the swapped levels land by name: 1 for achv_buy_car and 2 for
  // achv_helmet.
  ASSERT_EQ(racer.m_achv.size(), 28u);
  EXPECT_EQ(racer.m_achv[0].name, "achv_buy_car");
  EXPECT_EQ(racer.m_achv[0].level, 1);
  EXPECT_EQ(racer.m_achv[27].name, "achv_helmet");
  EXPECT_EQ(racer.m_achv[27].level, 2);
}

// --- Damaged sections ---

struct DamageCase {
  // Also becomes the test's name, so it must be unique in the list and hold only letters, digits
  // and underscores, as GoogleTest requires.
  const char* label;
  // Changes the prepared section in place before any session sees it. To remove keys, a case
  // assigns a new section to the reference.
  std::function<void(SaveSection&)> damage;
  // Runs right after start-up, before test mode changes the profile, and gets the session as const
  // so that it can only look.
  std::function<void(const Session&)> check;
};

// GoogleTest finds this overload by the argument's type and prints the label for a failing case.
// Without it the parameter would appear as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

class DamagedSection : public ::testing::TestWithParam<DamageCase> {};

// Each case breaks one thing in an otherwise sound section with three known tasks, then boots a
// session from it. The known tasks replace the random first draw, so a check can name exactly
// which ones should survive.
TEST_P(DamagedSection, LoadsWhatIsSoundAndKeepsTheRest) {
  const DamageCase& c = GetParam();
  SaveSection section = FirstSave();
  section.SetNumber("task_count", 3);
  SetTask(section, 1, "task_2", 1, false);
  SetTask(section, 2, "task_5", 2, true);
  SetTask(section, 3, "task_8", 0, false);
  c.damage(section);
  // Started with no days added, so the saved date is still today and the tasks are kept. On a
  // later day a fresh draw would replace them and hide what the loader did.
  auto s = StartWith({{"record_racer", section}});
  c.check(*s);
  // The game goes on: it saves and loads the result again.
  s->game.StartTestMode();
  s->game.Save();
  // What the damaged start left behind goes through a second, separate session. Only the number of
  // tasks is compared, which shows that the repaired profile can itself be loaded.
  auto again = StartWith(s->Stored());
  EXPECT_EQ(again->game.record_racer.m_task.size(), s->game.record_racer.m_task.size());
}

const RecordRacer& Racer(const Session& s) { return s.game.record_racer; }
std::vector<std::string> Names(const Session& s) { return TaskNames(s); }
// Every ordered comparison with NaN is false, so a loader that only tests for values below 0 would
// let it through. The counters case uses it for that reason.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Sections, DamagedSection,
    ::testing::Values(DamageCase{"unknown_task_name_skipped", [](SaveSection& t) { t.SetText("task2name", "task_99"); },
                                 [](const Session& s) {
                                   // The tasks after a skipped one move up, leaving no empty slot:
                                   // task_8 goes from the third place to the second.
                                   EXPECT_EQ(Names(s), (std::vector<std::string>{"task_2", "task_8"}));
                                   const std::vector<std::string> log = s.LogLines();
                                   EXPECT_EQ(std::count(log.begin(), log.end(),
                                                        "record_racer Load: task 2 names no task kind, skipped"),
                                             1);
                                 }},
                      DamageCase{"task_name_not_text", [](SaveSection& t) { t.SetNumber("task1name", 2); },
                                 [](const Session& s) {
                                   // A number under the name key counts as no name at all. The 2
                                   // is not taken as a task id, or task_2 would still be in the
                                   // list.
                                   EXPECT_EQ(Names(s), (std::vector<std::string>{"task_5", "task_8"}));
                                 }},
                      DamageCase{"task_id_disagrees_with_its_name", [](SaveSection& t) { t.SetNumber("task1id", 9); },
                                 [](const Session& s) { EXPECT_EQ(Racer(s).m_task[0].id, 2) << "the name decides"; }},
                      DamageCase{"task_count_too_large",
                                 [](SaveSection& t) {
                                   // The fourth entry is valid in itself, so only a limit on the
                                   // count keeps it out. The huge number would also show up a
                                   // loader that loops or reserves memory by the saved count.
                                   t.SetNumber("task_count", 1e12);
                                   SetTask(t, 4, "task_1", 0, false);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Names(s), (std::vector<std::string>{"task_2", "task_5", "task_8"}));
                                 }},
                      DamageCase{
                          "task_count_missing", [](SaveSection& t) { t = Without(t, {"task_count"}); },
                          [](const Session& s) { EXPECT_EQ(Racer(s).m_task.size(), 3u) << "the start-up draw stays"; }},
                      DamageCase{"task_state_negative", [](SaveSection& t) { t.SetNumber("task1state", -5); },
                                 [](const Session& s) { EXPECT_EQ(Racer(s).m_task[0].state, 0); }},
                      DamageCase{"achievement_level_above_its_tiers",
                                 [](SaveSection& t) {
                                   // The first achievement has three tiers, so level 9 and reward
                                   // 12 both come down to 3. The second has a single tier, so its
                                   // level 4 comes down to 1.
                                   t.SetNumber("achv1level", 9);
                                   t.SetNumber("achv1reward", 12);
                                   t.SetNumber("achv2level", 4);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_achv[0].level, 3);
                                   EXPECT_EQ(Racer(s).m_achv[0].reward, 3);
                                   EXPECT_EQ(Racer(s).m_achv[1].level, 1) << "a condition has one tier";
                                 }},
                      DamageCase{"achievement_paid_beyond_its_level",
                                 [](SaveSection& t) {
                                   // Reward counts the tiers already paid and may not exceed the
                                   // level. With level 1 and reward 2 the reward becomes 1, and so
                                   // nothing is left to claim.
                                   t.SetNumber("achv1level", 1);
                                   t.SetNumber("achv1reward", 2);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_achv[0].reward, 1);
                                   EXPECT_EQ(Racer(s).GetAchvRewardCount(), 0);
                                 }},
                      DamageCase{"achievement_values_negative",
                                 [](SaveSection& t) {
                                   t.SetNumber("achv1level", -2);
                                   t.SetNumber("achv1state", -7);
                                   t.SetNumber("achv1reward", -1);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_achv[0].level, 0);
                                   EXPECT_EQ(Racer(s).m_achv[0].state, 0);
                                   EXPECT_EQ(Racer(s).m_achv[0].reward, 0);
                                 }},
                      DamageCase{"achievement_count_huge", [](SaveSection& t) { t.SetNumber("achv_count", 1e15); },
                                 [](const Session& s) { EXPECT_EQ(Racer(s).m_achv.size(), 28u); }},
                      DamageCase{"counters_negative_or_text",
                                 [](SaveSection& t) {
                                   // One wrong value of each sort: below zero, text instead of a
                                   // number, and not a number at all. Each counter must fall back
                                   // to 0 on its own, without spoiling the others.
                                   t.SetNumber("start_count", -3);
                                   t.SetText("finish_count", "many");
                                   t.SetNumber("lan_start_count", kNaN);
                                   t.SetNumber("paint", -1);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_start_count, 0);
                                   EXPECT_EQ(Racer(s).m_finish_count, 0);
                                   EXPECT_EQ(Racer(s).m_lan_start_count, 0);
                                   EXPECT_EQ(Racer(s).m_paint, 0);
                                 }},
                      DamageCase{"counters_huge", [](SaveSection& t) { t.SetNumber("finish_count", 1e300); },
                                 [](const Session& s) { EXPECT_GT(Racer(s).m_finish_count, 1000000); }},
                      DamageCase{"date_far_out_of_range",
                                 [](SaveSection& t) {
                                   // -1e300 fits no integer type, and converting it unchecked to
                                   // one is undefined in C++. 1e9 does fit an int but is no month,
                                   // so the two values try different limits.
                                   t.SetNumber("year", -1e300);
                                   t.SetNumber("mon", 1e9);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_time, kStart) << "long ago: a new day, stamped now";
                                   // The section gave this slot a state of 1, so the 0 shows that
                                   // the old tasks were dropped for a new day's draw.
                                   EXPECT_EQ(Racer(s).m_task[0].state, 0);
                                 }},
                      DamageCase{"date_fields_missing",
                                 [](SaveSection& t) {
                                   t = Without(t, {"year", "mon", "day", "hour", "min", "sec"});
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_time, kStart) << "the start-up stamp: today";
                                   EXPECT_EQ(Names(s), (std::vector<std::string>{"task_2", "task_5", "task_8"}));
                                 }},
                      DamageCase{"offers_beyond_the_lists_and_out_of_range",
                                 [](SaveSection& t) {
                                   // The count claims nine offers where the game has five, and
                                   // promotion6time supplies a value for one that does not exist.
                                   // The two times lie above and below the valid range, and become
                                   // 5400 and 0.
                                   t.SetNumber("promotion_count", 9);
                                   t.SetNumber("promotion1time", 1e9);
                                   t.SetBool("promotion1active", true);
                                   t.SetNumber("promotion2time", -40);
                                   t.SetNumber("promotion6time", 10);
                                   // A negative count means no entries are read, even though the
                                   // section does hold an active flag for driver 1.
                                   t.SetNumber("testdriver_count", -1);
                                   t.SetBool("testdriver1active", true);
                                 },
                                 [](const Session& s) {
                                   EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(1), 5400)
                                       << "never more than it runs";
                                   EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(2), 0);
                                   EXPECT_EQ(s.game.promotion.promotion_data.size(), 5u);
                                   EXPECT_FALSE(s.game.promotion.IsActiveDriver(1)) << "no count, no entries";
                                 }},
                      DamageCase{"offer_flags_of_the_wrong_type",
                                 [](SaveSection& t) {
                                   // A number is not taken as a flag, so 1 does not mean true. The
                                   // text time is likewise passed over, and the offer keeps its
                                   // full 5400 seconds.
                                   t.SetNumber("promotion1active", 1);
                                   t.SetText("promotion1time", "soon");
                                 },
                                 [](const Session& s) {
                                   EXPECT_FALSE(s.game.promotion.promotion_data[0].active);
                                   EXPECT_EQ(s.game.promotion.PromotionTimeRemaining(1), 5400);
                                 }},
                      DamageCase{"empty_section", [](SaveSection& t) { t = SaveSection{}; },
                                 [](const Session& s) {
                                   EXPECT_EQ(Racer(s).m_task.size(), 3u);
                                   EXPECT_EQ(Racer(s).m_achv.size(), 28u);
                                   EXPECT_TRUE(Racer(s).m_bDailyCheck);
                                   EXPECT_FALSE(Racer(s).m_tutorial_beginner);
                                 }}),
    [](const auto& info) { return std::string(info.param.label); });

// --- A first start, test mode, and a restart the next day ---

TEST(NextDay, ARestartTheDayAfterStoresANewDaysTasks) {
  ScratchDir dir;
  PlatformOptions options;
  options.savePath = dir.File("save.db").string();
  SaveSection firstDay;
  {
    Session first(options);
    first.Boot();
    first.game.StartTestMode();
    // The stars and the win advance whichever drawn tasks listen to them, so such a slot may hold
    // progress that must not survive into the next day.
    first.game.currency.AddStar(4);
    first.game.record_racer.OnEvent({"level_win", MODE_NORMAL, 0});
    first.game.Save();
    firstDay = first.Stored().at("record_racer");
  }
  ASSERT_EQ(firstDay.GetNumber("day"), 1);

  Session second(options);
  // The clock must move before Boot, because loading compares the saved date with the present one.
  // Each session starts its clock at 2027-01-01 00:00, so one day later is exactly midnight of the
  // 2nd.
  second.bridge.AdvanceLocalTime(kDay);
  second.Boot();
  // The new draw so far exists only in memory. Saving puts it into the store, which is where the
  // checks below read it.
  second.game.Save();
  const SaveSection nextDay = second.Stored().at("record_racer");

  EXPECT_EQ(nextDay.GetNumber("day"), 2);
  std::set<std::string> names;
  for (int i = 1; i <= 3; ++i) {
    const std::string p = "task" + std::to_string(i);
    names.insert(nextDay.GetText(p + "name").value_or(""));
    // Each slot must differ from the same slot of the day before. A task may still return in
    // another slot.
    EXPECT_NE(nextDay.GetText(p + "name"), firstDay.GetText(p + "name")) << "slot " << i;
    EXPECT_EQ(nextDay.GetNumber(p + "state"), 0) << "slot " << i;
    EXPECT_EQ(nextDay.GetBool(p + "reward"), false) << "slot " << i;
  }
  // A set drops duplicates, so three names here mean that the draw picked three different tasks.
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(nextDay.GetBool("tutorial_beginner"), true);
  EXPECT_EQ(second.Stored().at("currency").GetNumber("star"), 34) << "the test wallet's stars, then the 4 added";
}

// Looks for the text anywhere in a line, so a caller can give only the stable part and leave out
// what varies, such as the names of the drawn tasks.
bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(wanted) != std::string::npos; });
}

TEST(NextDay, TheProgramsDaysOptionShowsTheDayChange) {
  ScratchDir dir;
  // Both runs get the same options and so the same store file, which lets the second run find what
  // the first saved. The single quotes keep the path and the console command each as one argument.
  const std::string save = "--save '" + dir.File("save.db").string() + "' --seconds 0.1 --console 'AddCash 0'";
  ASSERT_EQ(dir.RunProgram("--test-mode " + save), 0);
  std::vector<std::string> lines = dir.ProgramOutput();
  EXPECT_TRUE(HasLine(lines, "saved record_racer day = 1"));

  // Leaves out --test-mode, so the day change comes from the stored profile alone. The two log
  // lines looked for next are read from this run's --verbose output.
  ASSERT_EQ(dir.RunProgram("--days 1 --verbose " + save), 0);
  lines = dir.ProgramOutput();
  EXPECT_TRUE(HasLine(lines, "log record_racer: a new day, tasks task_"));
  EXPECT_TRUE(HasLine(lines, "log record_racer: sign-in gift 1 can be claimed"));
  EXPECT_TRUE(HasLine(lines, "saved record_racer day = 2"));

  EXPECT_NE(dir.RunProgram("--days -1"), 0) << "no days before the start";
}

}  // namespace
}  // namespace racecore::profile_test
