// The level catalogue: the index by race type and level number, the labels
// read by name (with the ones derived from the mode and the city), lookups
// outside the catalogue, and the shipped rows themselves.

#include "scripts/level_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"

namespace racecore::catalogue_test {
namespace {

using ::testing::SizeIs;

// Checks how the level catalogue of a booted game turns a flat list of rows into levels addressed
// by race type and number. Types start at 0 and levels at 1, and a type's levels keep the order of
// their rows. Fields can be read from the row or by label, and some labels are worked out from the
// row's mode or looked up in the city table at the time of the call. A failed lookup answers null
// or an empty optional and writes one log line. One test builds a small catalogue of its own; the
// others use the shipped rows, whose ranges are checked at the end.
constexpr int kCarCount = 22;

class LevelCatalogue : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below are bound through it, and members are
  // initialised in the order they are declared.
  std::unique_ptr<Session> session = Booted("googleplay");
  Game& game = session->game;
  const LevelData& levels = game.level_data;
};

TEST_F(LevelCatalogue, CountsPerRaceType) {
  EXPECT_EQ(levels.GetRaceCount(0), 3);
  // Tutorials, guides and offers address amateur levels up to 10 by number.
  EXPECT_GE(levels.GetRaceCount(1), 10);
  for (int type = 2; type <= 5; ++type) EXPECT_GT(levels.GetRaceCount(type), 0) << "class " << type;
  // Types without rows and types outside the scanned range both count as 0, so a caller can loop
  // up to GetRaceCount without checking the type first.
  for (const int type : {-1, 6, 7, 8, 9}) EXPECT_EQ(levels.GetRaceCount(type), 0) << "type " << type;

  int indexed = 0;
  // The bound is inclusive because TypeCount is itself a type that gets scanned. A row whose type
  // fell outside the range would be missing from the sum and make it smaller than the number of
  // rows.
  for (int type = 0; type <= LevelData::TypeCount; ++type) indexed += levels.GetRaceCount(type);
  EXPECT_EQ(indexed, static_cast<int>(levels.Rows().size())) << "every row is some level of its type";
}

TEST_F(LevelCatalogue, LevelsOfATypeFollowRowOrder) {
  const std::span<const LevelRow> rows = levels.Rows();
  for (int type = 0; type <= 5; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    // The expected order is rebuilt by a plain scan of the rows, independent of the index being
    // tested.
    std::vector<const LevelRow*> expected;
    for (const LevelRow& row : rows) {
      if (row.m_raceType == type) expected.push_back(&row);
    }
    // Stops here on a mismatch, because the loop below uses the count to index into expected.
    ASSERT_EQ(levels.GetRaceCount(type), static_cast<int>(expected.size()));
    for (int n = 1; n <= levels.GetRaceCount(type); ++n) {
      // Addresses are compared, so GetRaceData has to hand out the row inside the catalogue's own
      // list and not a copy of it.
      EXPECT_EQ(levels.GetRaceData(type, n), expected[static_cast<std::size_t>(n - 1)]) << "level " << n;
    }
  }
}

TEST_F(LevelCatalogue, TheThreeTestDrives) {
  struct Drive {
    const char* city;
    int car;
  };
  // Listed in level order, so level n is found at n - 1: test drive 2 is Chicago with car 13.
  const std::array<Drive, 3> drives{{{"cairo", 5}, {"chicago", 13}, {"london", 17}}};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("test drive " + std::to_string(n));
    const LevelRow* row = levels.GetRaceData(0, n);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_raceType, 0);
    EXPECT_EQ(row->m_Mode, MODE_TEST);
    EXPECT_EQ(row->m_city, drives[static_cast<std::size_t>(n - 1)].city);
    EXPECT_EQ(row->m_testDrive, drives[static_cast<std::size_t>(n - 1)].car);
    EXPECT_EQ(row->m_maxRound, 1);
    EXPECT_EQ(row->m_unlockCount, 0);
  }
  // The first race of a new player is the first row.
  EXPECT_EQ(levels.GetRaceData(0, 1), &levels.Rows()[0]);
}

TEST_F(LevelCatalogue, CareerStarNeededIsLevelOnesUnlockCount) {
  for (int type = 0; type <= 5; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    const std::optional<LevelField> byLabel = levels.GetRaceDataByLabel(type, 1, "m_unlockCount");
    ASSERT_TRUE(byLabel.has_value());
    const std::optional<int> needed = levels.GetCareerStarNeeded(type);
    ASSERT_TRUE(needed.has_value());
    // The label gives a double and GetCareerStarNeeded an int, so the int is widened; the next
    // line compares it with the row itself.
    EXPECT_EQ(*byLabel, LevelField(static_cast<double>(*needed)));
    EXPECT_EQ(*needed, levels.GetRaceData(type, 1)->m_unlockCount);
  }
}

TEST_F(LevelCatalogue, LabelsOfTheFirstTestDrive) {
  using List = std::vector<double>;
  // Each number comes back as a double, whatever the row stores, and a list as a vector of
  // doubles. The mode is 5.0 here, the value of MODE_TEST. The first six labels are texts worked
  // out from the mode and the city, such as "event_city_cairo" for a row that itself holds just
  // "cairo".
  const std::vector<std::pair<const char*, LevelField>> cases = {
      {"m_ModeIcon", std::string("icon_mode_test")},
      {"m_ModeTitle", std::string("event_mode_test")},
      {"m_ModeDesc", std::string("event_introduce_test")},
      {"m_cityTitle", std::string("event_city_cairo")},
      {"m_mapBg", std::string("pic_kailuo")},
      {"m_mapTrack", std::string("city_aiji")},
      {"m_city", std::string("cairo")},
      {"m_raceType", 0.0},
      {"m_Mode", 5.0},
      {"m_testDrive", 5.0},
      {"m_specificCar", 0.0},
      {"m_maxRound", 1.0},
      {"m_blockLevel", 2.0},
      {"m_pointPerStar", 80.0},
      {"m_timing1", 120.0},
      {"m_timing3", 200.0},
      {"m_dist1", 300.0},
      {"m_dist3", 0.0},
      {"m_totalStars", -10.0},
      {"m_star4", std::string("AR_PERFECT_ROUND")},
      {"m_star4_count", 1.0},
      {"m_star5", 0.0},  // no fifth star reads as 0, not as ""
      {"m_basePoint", List{1, 1}},
      {"m_aiTypeList", List{2, 1, 1, 1, 1}},
      {"m_aiLevel_", List{1, 1, 1, 1, 1}},
      {"m_aiDif", List{-1, 1, 0, 0, -2}},
  };
  for (const auto& [label, expected] : cases) {
    SCOPED_TRACE(label);
    const std::optional<LevelField> value = levels.GetRaceDataByLabel(0, 1, label);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, expected);
  }
}

TEST_F(LevelCatalogue, ModeLabelsOfEveryMode) {
  struct Keys {
    const char* icon;
    const char* title;
    const char* intro;
  };
  // The keys follow no common pattern, so they are spelled out: MODE_TAOTAI has an icon without
  // the usual prefix, and MODE_SPECIFIC shares the icon of MODE_TEST but has its own title and
  // introduction.
  const std::map<int, Keys> byMode = {
      {MODE_NORMAL, {"icon_mode_normal", "event_mode_normal", "event_introduce_normal"}},
      {MODE_TIMING, {"icon_mode_timing", "event_mode_timing", "event_introduce_timing"}},
      {MODE_TAOTAI, {"taotai", "event_mode_taotai", "event_introduce_taotai"}},
      {MODE_PK, {"icon_mode_pk", "event_mode_pk", "event_introduce_pk"}},
      {MODE_TEST, {"icon_mode_test", "event_mode_test", "event_introduce_test"}},
      {MODE_SPECIFIC, {"icon_mode_test", "event_mode_specific", "event_introduce_specific"}},
  };
  std::map<int, int> seen;
  for (int type = 0; type <= 5; ++type) {
    for (int n = 1; n <= levels.GetRaceCount(type); ++n) {
      const int mode = levels.GetRaceData(type, n)->m_Mode;
      const auto keys = byMode.find(mode);
      // A mode missing from the map has to stop the test, since keys is dereferenced below.
      ASSERT_NE(keys, byMode.end()) << "type " << type << " level " << n << " has mode " << mode;
      ++seen[mode];
      SCOPED_TRACE("type " + std::to_string(type) + " level " + std::to_string(n));
      EXPECT_EQ(levels.GetRaceDataByLabel(type, n, "m_ModeIcon"), LevelField(std::string(keys->second.icon)));
      EXPECT_EQ(levels.GetRaceDataByLabel(type, n, "m_ModeTitle"), LevelField(std::string(keys->second.title)));
      EXPECT_EQ(levels.GetRaceDataByLabel(type, n, "m_ModeDesc"), LevelField(std::string(keys->second.intro)));
    }
  }
  // Six different modes seen means that each entry of byMode was compared with at least one level;
  // without this an unused entry could be wrong unnoticed.
  EXPECT_THAT(seen, SizeIs(6)) << "the shipped levels use every mode";
}

TEST_F(LevelCatalogue, CityLabelsAreReadFromTheCityTableAtCallTime) {
  // Level 3 of the test drives races in London.
  ASSERT_EQ(levels.GetRaceData(0, 3)->m_city, "london");
  EXPECT_EQ(levels.GetRaceDataByLabel(0, 3, "m_cityTitle"), LevelField(std::string("event_city_london")));

  // The catalogue has already answered for this level once, so a title stored with the index or
  // kept from the first call would now be out of date.
  session->Console("yyb");

  EXPECT_EQ(levels.GetRaceDataByLabel(0, 3, "m_cityTitle"), LevelField(std::string("event_city_london_tx")));
  // The command changes the title alone; the background and track still come from the same city
  // row.
  EXPECT_EQ(levels.GetRaceDataByLabel(0, 3, "m_mapBg"), LevelField(std::string("pic_lundon")));
  EXPECT_EQ(levels.GetRaceDataByLabel(0, 3, "m_mapTrack"), LevelField(std::string("city_lundon")));
  // Every London level sees it, and no other city changes.
  for (int type = 1; type <= 5; ++type) {
    for (int n = 1; n <= levels.GetRaceCount(type); ++n) {
      const std::string city(levels.GetRaceData(type, n)->m_city);
      // London's new title is written out, while the other cities' titles are read from the table,
      // so the loop checks that level labels and city table agree.
      const std::string expected =
          city == "london" ? "event_city_london_tx" : std::get<std::string>(game.CityInfo.GetCityData(city, "title"));
      EXPECT_EQ(levels.GetRaceDataByLabel(type, n, "m_cityTitle"), LevelField(expected)) << city;
    }
  }
  EXPECT_EQ(levels.GetRaceDataByLabel(0, 1, "m_cityTitle"), LevelField(std::string("event_city_cairo")));
}

// A row of the small fixture: its type and a city that tells the rows apart.
LevelRow FixtureRow(int type, std::string_view city, int unlock) {
  LevelRow row;
  row.m_raceType = type;
  // A valid mode is needed because the mode labels are derived from it; the index test reads
  // "m_ModeIcon" from one of these rows.
  row.m_Mode = MODE_NORMAL;
  row.m_city = city;
  row.m_unlockCount = unlock;
  return row;
}

TEST_F(LevelCatalogue, IndexOverRowsWhereTypesInterleave) {
  const std::vector<LevelRow> rows = {
      FixtureRow(1, "london", 0),    // type 1 level 1
      FixtureRow(2, "tokyo", 20),    // type 2 level 1
      FixtureRow(1, "hawaii", 5),    // type 1 level 2
      FixtureRow(2, "chicago", 25),  // type 2 level 2
      FixtureRow(1, "aomen", 10),    // type 1 level 3
      FixtureRow(8, "bali", 90),     // the highest type scanned
      FixtureRow(9, "cairo", 99),    // beyond it: never indexed
  };
  // The small catalogue still gets the booted game, since city labels are looked up in that game's
  // city table.
  LevelData data(game, rows);
  data.Init();
  data.Init();  // building the index again doesn't add the rows twice

  // Had the second Init added the rows again, this would be 6.
  EXPECT_EQ(data.GetRaceCount(1), 3);
  EXPECT_EQ(data.GetRaceCount(2), 2);
  // Type 8 is still scanned and type 9 isn't, so the last row of the fixture is in the list but
  // can't be reached as a level.
  EXPECT_EQ(data.GetRaceCount(8), 1);
  EXPECT_EQ(data.GetRaceCount(9), 0);
  EXPECT_EQ(data.GetRaceCount(0), 0);

  // Level numbers count within a type, not over the list: "aomen" is the fifth row but level 3 of
  // type 1.
  const std::vector<std::pair<int, std::vector<std::string_view>>> expected = {
      {1, {"london", "hawaii", "aomen"}},
      {2, {"tokyo", "chicago"}},
      {8, {"bali"}},
  };
  for (const auto& [type, cities] : expected) {
    for (std::size_t n = 1; n <= cities.size(); ++n) {
      const LevelRow* row = data.GetRaceData(type, static_cast<int>(n));
      ASSERT_NE(row, nullptr) << "type " << type << " level " << n;
      EXPECT_EQ(row->m_city, cities[n - 1]) << "type " << type << " level " << n;
    }
  }
  // Type 2 has the counts 20 and 25, and the answer is that of its first level.
  EXPECT_EQ(data.GetCareerStarNeeded(2), 20);
  EXPECT_EQ(data.GetRaceDataByLabel(1, 2, "m_cityTitle"), LevelField(std::string("event_city_hawaii")));
  EXPECT_EQ(data.GetRaceDataByLabel(1, 3, "m_ModeIcon"), LevelField(std::string("icon_mode_normal")));
}

TEST_F(LevelCatalogue, LookupsOutsideTheCatalogueAnswerNothingWithOneLine) {
  const int amateurs = levels.GetRaceCount(1);
  struct Case {
    int type;
    int n;
  };
  // The pairs cover types with no levels, a negative type, level numbers below 1, and numbers past
  // the end: {0, 4} is one beyond the three test drives.
  const Case cases[] = {{6, 1}, {9, 1}, {-1, 1}, {0, 0}, {0, -1}, {0, 4}, {1, amateurs + 1}, {5, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " level " + std::to_string(c.n));
    std::size_t mark = Mark(*session);
    EXPECT_EQ(levels.GetRaceData(c.type, c.n), nullptr);
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1));

    mark = Mark(*session);
    // A lookup by label has to find the level first; a miss there must be reported once, not again
    // for the label.
    EXPECT_EQ(levels.GetRaceDataByLabel(c.type, c.n, "m_Mode"), std::nullopt);
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1));

    // A derived label takes a further step through the city table, which writes its own line for
    // an unknown city. One line in all shows that the lookup ends at the missing level.
    mark = Mark(*session);
    EXPECT_EQ(levels.GetRaceDataByLabel(c.type, c.n, "m_cityTitle"), std::nullopt);
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
  }
  // Type 8 lies within the scanned range but has no shipped rows, so it has no level 1 to read the
  // star count from and fails like the others.
  for (const int type : {-1, 6, 8}) {
    const std::size_t mark = Mark(*session);
    EXPECT_EQ(levels.GetCareerStarNeeded(type), std::nullopt) << "type " << type;
    EXPECT_THAT(LogSince(*session, mark), SizeIs(1)) << "type " << type;
  }
  // A label that names no field of a level that exists.
  const std::size_t mark = Mark(*session);
  // Type 1, level 1 exists, so here the label alone is at fault.
  EXPECT_EQ(levels.GetRaceDataByLabel(1, 1, "m_colour"), std::nullopt);
  EXPECT_THAT(LogSince(*session, mark), SizeIs(1));
}

// Every shipped row within the columns' ranges, and a career that asks for
// more stars as it goes.
TEST_F(LevelCatalogue, ShippedRowsAreWithinTheirRanges) {
  // Car numbers start at 1, so 0 is not a car and can stand for "none" in a column.
  const auto isCar = [](int car) { return car >= 1 && car <= kCarCount; };
  const auto isAiLevel = [](int level) { return level >= 1 && level <= 5; };
  const std::span<const LevelRow> rows = levels.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LevelRow& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_GE(row.m_raceType, 0);
    EXPECT_LE(row.m_raceType, 5);
    EXPECT_NE(game.CityInfo.Find(row.m_city), nullptr) << row.m_city;
    EXPECT_GE(row.m_Mode, MODE_NORMAL);
    EXPECT_LE(row.m_Mode, MODE_SPECIFIC);
    // The test-drive car has to be valid just for this mode; in rows of other modes the column
    // isn't checked.
    if (row.m_Mode == MODE_TEST) {
      EXPECT_TRUE(isCar(row.m_testDrive)) << "test-drive car " << row.m_testDrive;
    }
    if (row.m_Mode == MODE_SPECIFIC) {
      EXPECT_TRUE(isCar(row.m_specificCar)) << "specific car " << row.m_specificCar;
    }
    // Outside MODE_SPECIFIC the column may be 0 for no particular car, but a number that is set
    // must still name a car. Together with the check above, a MODE_SPECIFIC row can't hold 0.
    EXPECT_TRUE(row.m_specificCar == 0 || isCar(row.m_specificCar)) << "specific car " << row.m_specificCar;
    EXPECT_GE(row.m_carLevelLimit, 0);
    EXPECT_LE(row.m_carLevelLimit, 4);
    EXPECT_EQ(row.m_aiCount, 5);
    // The base point is a pair, first a car and then its level, as in {1, 1} for the first test
    // drive.
    EXPECT_TRUE(isCar(row.m_basePoint[0])) << "base point car " << row.m_basePoint[0];
    EXPECT_TRUE(isAiLevel(row.m_basePoint[1])) << "base point level " << row.m_basePoint[1];
    // Each row carries two sets of opponents, and both are checked whichever one the booted
    // channel uses. The slots are printed from 1.
    for (std::size_t slot = 0; slot < 5; ++slot) {
      EXPECT_TRUE(isCar(row.m_aiTypeList[slot])) << "AI car, slot " << slot + 1;
      EXPECT_TRUE(isCar(row.m_aiTypeList_[slot])) << "AI car (other builds), slot " << slot + 1;
      EXPECT_TRUE(isAiLevel(row.m_aiLevel[slot])) << "AI level, slot " << slot + 1;
      EXPECT_TRUE(isAiLevel(row.m_aiLevel_[slot])) << "AI level (other builds), slot " << slot + 1;
    }
    EXPECT_GE(row.m_aiDegrade, 0);
    EXPECT_LE(row.m_aiDegrade, 4);
    EXPECT_GE(row.m_blockLevel, 1);
    EXPECT_LE(row.m_blockLevel, 8);
    EXPECT_GE(row.m_maxRound, 1);
    EXPECT_GT(row.m_timing1, 0);
    // The time limits must rise strictly and the distances below must fall strictly, so no two
    // steps of either can coincide. The first test drive goes from 120 up to 200 and from 300 down
    // to 0.
    EXPECT_LT(row.m_timing1, row.m_timing2);
    EXPECT_LT(row.m_timing2, row.m_timing3);
    EXPECT_GT(row.m_dist1, row.m_dist2);
    EXPECT_GT(row.m_dist2, row.m_dist3);
    // The smallest distance may be 0, which by the strict order above puts the other two above 0.
    EXPECT_GE(row.m_dist3, 0);
    // An empty name means the level has no fourth star, and then its count is not looked at.
    if (!row.m_star4.empty()) {
      EXPECT_GE(row.m_star4_count, 1);
    }
    if (!row.m_star5.empty()) {
      EXPECT_FALSE(row.m_star4.empty()) << "a fifth star without a fourth";
    }
  }

  // Starts below 0 so that the first class may open with a level that needs no stars.
  int previousClassMost = -1;
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE("class " + std::to_string(type));
    // Stops the test for an empty class, because level 1 is dereferenced on the next line.
    ASSERT_GT(levels.GetRaceCount(type), 0);
    const int first = levels.GetRaceData(type, 1)->m_unlockCount;
    // Between classes the step must be strict: if the largest count in one class is 10, the next
    // has to start at 11 or more.
    EXPECT_GT(first, previousClassMost) << "level 1 asks for more than any level of the class before";
    int last = first;
    for (int n = 2; n <= levels.GetRaceCount(type); ++n) {
      const int unlock = levels.GetRaceData(type, n)->m_unlockCount;
      // Within a class equal counts are allowed, so several levels may unlock together.
      EXPECT_GE(unlock, last) << "level " << n;
      // A failed EXPECT doesn't end the loop, so the maximum is kept; a single low row then can't
      // lower the bar for the levels and the class after it.
      last = std::max(last, unlock);
    }
    previousClassMost = last;
  }
}

}  // namespace
}  // namespace racecore::catalogue_test
