// The level records: what a save keeps, how entries and city laps load, the
// unlock queries, the counts over the career types and the saved selection.

#include <gtest/gtest.h>

#include <string>

#include "economy/economy_support.h"

namespace racecore::economy_test {
namespace {

// Checks how level progress is saved, loaded, counted and turned into unlocked levels and cities.
// The tests get live records through GetRecord(type, level), where type 0 holds the test drives
// and the career classes start at 1, and change them in place. Saving is tested by taking a
// snapshot of the game or reloading it into a second session; loading is tested by starting a
// session on a hand-written record_level section. Levels count from 1, and so do the entries in
// the saved section, but an entry's number need not be its level number.
TEST(LevelRecordsSave, KeepsWonLevelsAndLevelsHoldingAHelmet) {
  auto s = Started();
  RecordLevel& levels = s->game.record_level;
  LevelRecord& lost = *levels.GetRecord(1, 1);
  // Played and timed, but neither won nor holding a helmet, so this level is the one the save
  // drops.
  lost.play = 4;
  lost.time = 70;
  LevelRecord& won = *levels.GetRecord(1, 3);
  won.win = true;
  won.play = 2;
  won.star = 2;
  LevelRecord& helmet = *levels.GetRecord(1, 5);
  helmet.play = 1;
  helmet.helmet = 1;

  const SaveSection section = Snapshot(s->game).at("record_level");
  // The two kept levels are packed as entries 1 and 2 of class 1, and their ids say that they are
  // levels 3 and 5. The skipped level leaves no gap in the entry numbers.
  EXPECT_EQ(section.GetNumber("count1"), 2);
  EXPECT_EQ(section.GetNumber("t1l1id"), 3);
  EXPECT_EQ(section.GetNumber("t1l2id"), 5);
  EXPECT_FALSE(section.Has("t1l3id"));

  // Only this section is handed over, so whatever the second session knows about the levels came
  // through the save.
  auto reloaded = StartedOn({{"record_level", section}});
  RecordLevel& back = reloaded->game.record_level;
  EXPECT_EQ(back.GetRecord(1, 1)->play, 0) << "a level never won loses its play count";
  EXPECT_TRUE(back.IsLevelNew(1, 1));
  EXPECT_TRUE(back.GetRecord(1, 3)->win);
  EXPECT_EQ(back.GetRecord(1, 3)->play, 2);
  EXPECT_EQ(back.GetRecord(1, 3)->star, 2);
  EXPECT_FALSE(back.IsLevelNew(1, 3));
  EXPECT_FALSE(back.GetRecord(1, 5)->win);
  EXPECT_EQ(back.GetRecord(1, 5)->helmet, 1) << "a helmet won in a lost race is kept";
  EXPECT_EQ(back.GetRecord(1, 5)->play, 1);
}

// The limit is 30 seconds and includes 30.0 itself, while 29.9 loads as 0, the value of a city
// without a record. A city missing from the section reads the same, with audi_tt as its car.
TEST(LevelRecordsLoad, ACityLapShorterThanThirtySecondsIsNoRecord) {
  auto s = StartedOn({{"record_level", Section({{"citycount", 2.0},
                                                {"c1name", std::string("london")},
                                                {"c1time", 29.9},
                                                {"c1car", std::string("gtr")},
                                                {"c2name", std::string("tokyo")},
                                                {"c2time", 30.0},
                                                {"c2car", std::string("camaro")}})}});
  RecordLevel& levels = s->game.record_level;
  EXPECT_EQ(levels.GetCityRecord("london")->time, 0);
  EXPECT_EQ(levels.GetCityRecord("tokyo")->time, 30);
  EXPECT_EQ(levels.GetCityRecord("tokyo")->car, "camaro");
  EXPECT_EQ(levels.GetCityRecord("hawaii")->time, 0);
  EXPECT_EQ(levels.GetCityRecord("hawaii")->car, "audi_tt");
}

// Entry 1 names level 3 by its id and fills that level. Entry 2 has no id and goes to level 2, its
// own number. Level 1 has to stay unwon, which shows that the id takes precedence over the entry
// number.
TEST(LevelRecordsLoad, AnEntryWithoutIdLandsAtItsEntryNumberAndWithoutHelmetKeyKeepsNoHelmet) {
  auto s = StartedOn({{"record_level", Section({{"typecount", 5.0},
                                                {"count2", 2.0},
                                                {"t2l1id", 3.0},
                                                {"t2l1win", true},
                                                {"t2l1helmet", 1.0},
                                                {"t2l2win", true},
                                                {"t2l2star", 3.0}})}});
  RecordLevel& levels = s->game.record_level;
  EXPECT_TRUE(levels.GetRecord(2, 3)->win);
  EXPECT_EQ(levels.GetRecord(2, 3)->helmet, 1);
  EXPECT_TRUE(levels.GetRecord(2, 2)->win);
  EXPECT_EQ(levels.GetRecord(2, 2)->star, 3);
  EXPECT_EQ(levels.GetRecord(2, 2)->helmet, 0);
  EXPECT_FALSE(levels.GetRecord(2, 1)->win);
}

// Entry 1 names level 99 and is dropped with one line, and loading goes on to entry 2. The finish
// count of 1 shows that the dropped win was not credited to another level.
TEST(LevelRecordsLoad, AnEntryNamingALevelTheCatalogueLacksIsSkippedAndTheRestLoads) {
  auto s = StartedOn({{"record_level", Section({{"typecount", 5.0},
                                                {"count1", 2.0},
                                                {"t1l1id", 99.0},
                                                {"t1l1win", true},
                                                {"t1l2id", 2.0},
                                                {"t1l2win", true}})}});
  EXPECT_EQ(LogsWith(*s, "load invalid level record."), 1);
  EXPECT_TRUE(s->game.record_level.GetRecord(1, 2)->win);
  EXPECT_EQ(s->game.record_level.LevelFinishCount(), 1);
}

TEST(LevelRecordsUnlock, ALevelOpensAtExactlyItsStarCountOrWhenItsTypeWasBought) {
  auto s = Started();
  RecordLevel& levels = s->game.record_level;
  Currency& wallet = s->game.currency;
  // Level 2 of class 1 needs 3 stars.
  wallet.m_star = 2;
  EXPECT_FALSE(levels.IsLevelUnlock(1, 2));
  wallet.m_star = 3;
  EXPECT_TRUE(levels.IsLevelUnlock(1, 2));
  EXPECT_TRUE(levels.IsLevelUnlock(1, 1));

  // Without stars the class is closed, so what opens afterwards can only come from the purchase.
  wallet.m_star = 0;
  EXPECT_FALSE(levels.IsLevelUnlock(3, 3));
  levels.UnlockType(3);
  EXPECT_TRUE(levels.IsLevelUnlock(3, 1));
  EXPECT_TRUE(levels.IsLevelUnlock(3, 3));
  EXPECT_FALSE(levels.IsLevelUnlock(4, 1)) << "buying one class opens no other";

  auto reloaded = Reloaded(s->game);
  EXPECT_TRUE(reloaded->game.record_level.IsLevelUnlock(3, 3)) << "a bought class stays open";
}

// The city opens through the win flag of its test drive, type 0, and not through a lap time, which
// stays 0. The flag has to survive the save for the city to stay open.
TEST(LevelRecordsUnlock, AWonTestDriveOpensItsCityAlsoAfterAReload) {
  auto s = Started();
  RecordLevel& levels = s->game.record_level;
  EXPECT_FALSE(levels.IsCityUnlock("cairo"));
  levels.GetRecord(0, 1)->win = true;  // the first test drive is in cairo
  EXPECT_TRUE(levels.IsCityUnlock("cairo"));
  EXPECT_FALSE(levels.IsCityUnlock("tokyo"));
  EXPECT_EQ(levels.GetCityRecord("cairo")->time, 0) << "test drives set no lap record";

  auto reloaded = Reloaded(s->game);
  EXPECT_TRUE(reloaded->game.record_level.IsCityUnlock("cairo"));
  EXPECT_TRUE(reloaded->game.record_level.GetRecord(0, 1)->win);
  EXPECT_FALSE(reloaded->game.record_level.IsCityUnlock("tokyo"));
}

// The other way to open a city: a lap time alone does it, with no test drive won.
TEST(LevelRecordsUnlock, ALapRecordOpensItsCity) {
  auto s = Started();
  s->game.record_level.GetCityRecord("bali")->time = 41.5;
  EXPECT_TRUE(s->game.record_level.IsCityUnlock("bali"));
}

TEST(LevelRecordsCounts, IgnoreTheTestDrives) {
  auto s = Started();
  RecordLevel& levels = s->game.record_level;
  // Taken before the records change, as the number to compare with after the test drives are won
  // and again after the career is.
  const int careerLevels = levels.LevelCount();
  EXPECT_GT(careerLevels, 0);
  for (int i = 1; i <= s->game.level_data.GetRaceCount(0); ++i) {
    LevelRecord& drive = *levels.GetRecord(0, i);
    drive.win = true;
    drive.star = 3;
    drive.helmet = 1;
  }
  EXPECT_EQ(levels.LevelCount(), careerLevels);
  EXPECT_EQ(levels.LevelFinishCount(), 0);
  EXPECT_EQ(levels.LevelFullStarCount(), 0);
  EXPECT_EQ(levels.GetTotalHelmet(), 0);
  EXPECT_FALSE(levels.IsLevelFinishAll());
  EXPECT_FALSE(levels.IsLevelFullStarAll());

  // Every career level won with three stars: all done, whatever the test drives say.
  for (int t = 1; t <= levels.CareerTypeCount(); ++t) {
    for (int i = 1; i <= s->game.level_data.GetRaceCount(t); ++i) {
      LevelRecord& level = *levels.GetRecord(t, i);
      level.win = true;
      level.star = 3;
    }
  }
  // One test drive is set back to lost and without stars. If the drives counted, the finish and
  // full-star checks below would fail.
  levels.GetRecord(0, 1)->win = false;
  levels.GetRecord(0, 1)->star = 0;
  EXPECT_EQ(levels.LevelFinishCount(), careerLevels);
  EXPECT_EQ(levels.LevelFullStarCount(), careerLevels);
  EXPECT_TRUE(levels.IsLevelFinishAll());
  EXPECT_TRUE(levels.IsLevelFullStarAll());
  EXPECT_TRUE(levels.IsLevelFullStarType(1));
  // Type 0 now has a drive without stars, so it can't be full.
  EXPECT_FALSE(levels.IsLevelFullStarType(0));
}

// Class 2 has 3 + 1 = 4 stars. The two helmets lie in classes 2 and 5, so the total has to run
// over the classes. No level of class 2 has been played, so it still has a new one.
TEST(LevelRecordsCounts, StarsAndHelmetsAddUpPerTypeAndOverTheCareer) {
  auto s = Started();
  RecordLevel& levels = s->game.record_level;
  levels.GetRecord(2, 1)->star = 3;
  levels.GetRecord(2, 4)->star = 1;
  levels.GetRecord(2, 4)->helmet = 1;
  levels.GetRecord(5, 8)->helmet = 1;
  EXPECT_EQ(levels.GetTypeStar(2), 4);
  EXPECT_EQ(levels.GetTypeStar(1), 0);
  EXPECT_EQ(levels.GetTotalHelmet(), 2);
  EXPECT_TRUE(levels.IsTypeNewLevel(2));
}

// Type and level are doubles, as in the saved section, so a case can hold a number that doesn't
// fit an int.
struct SelectionCase {
  std::string name;
  double type;
  double level;
  int expectedType;
  int expectedLevel;
  int fallbackLines;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class LevelRecordsSelection : public ::testing::TestWithParam<SelectionCase> {};

// A bad selection is replaced as a pair: class 2 with level 99 becomes type 0, level 1, and not
// level 1 of class 2. The replacement is logged once, and a valid selection logs nothing.
TEST_P(LevelRecordsSelection, ASavedLevelTheCatalogueLacksFallsBackToTheFirstTestDrive) {
  const SelectionCase& c = GetParam();
  auto s = StartedOn({{"record_level", Section({{"sel_type", c.type}, {"sel_level", c.level}})}});
  EXPECT_EQ(s->game.record_level.m_sel_type, c.expectedType);
  EXPECT_EQ(s->game.record_level.m_sel_level, c.expectedLevel);
  EXPECT_EQ(LogsWith(*s, "not in the catalogue"), c.fallbackLines);
}

// The bounds are tried from both sides: level 8 of class 4 is the last and is kept, level 0 is
// refused, and 1e12 has to be refused although it is too large for an int.
INSTANTIATE_TEST_SUITE_P(Cases, LevelRecordsSelection,
                         ::testing::Values(SelectionCase{"ExistingCareerLevelIsKept", 2, 3, 2, 3, 0},
                                           SelectionCase{"LastLevelOfAClassIsKept", 4, 8, 4, 8, 0},
                                           SelectionCase{"ExistingTestDriveIsKept", 0, 3, 0, 3, 0},
                                           SelectionCase{"LevelPastTheClassesEnd", 2, 99, 0, 1, 1},
                                           SelectionCase{"LevelZero", 1, 0, 0, 1, 1},
                                           SelectionCase{"ClassWithoutLevels", 9, 1, 0, 1, 1},
                                           SelectionCase{"NegativeClass", -3, 1, 0, 1, 1},
                                           SelectionCase{"HugeLevel", 1, 1e12, 0, 1, 1}),
                         [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace racecore::economy_test
