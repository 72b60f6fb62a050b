/*
 * Tests the checker that reports faulty rows in the car and paint tables. The real tables must
 * pass without a line. The other tests copy them, damage or add rows and run the checker on the
 * copies, so the real data stays untouched. A bad row yields one line however many faults it has,
 * and the returned count is the number of bad rows. Lines are matched by fragments, which leaves
 * the rest of the wording free to change.
 */
#include "scripts/game_data_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/exl_car_color.h"
#include "scripts/exl_car_data.h"

namespace racecore {
namespace {

// Copies of the real tables that a case may break.
struct Tables {
  // Rows are copied, but a paint row's colours and decals are spans that still refer to the real
  // entries. Cases therefore swap or shorten the span and don't edit entries through it.
  std::vector<CarRow> cars{ExlCarData().begin(), ExlCarData().end()};
  std::vector<CarColorRow> colors{ExlCarColor().begin(), ExlCarColor().end()};

  // The name must belong to a row in the copy. The reference points into the vector, so it doesn't
  // survive a push_back that moves the rows.
  CarRow& Car(std::string_view name) {
    return *std::find_if(cars.begin(), cars.end(), [name](const CarRow& row) { return row.name == name; });
  }
  CarColorRow& Color(std::string_view name) {
    return *std::find_if(colors.begin(), colors.end(), [name](const CarColorRow& row) { return row.name == name; });
  }

  // Turns each reported line into a string of its own and, if asked, passes back the checker's
  // count, so a test can compare the two.
  std::vector<std::string> Check(int* bad_rows = nullptr) const {
    std::vector<std::string> lines;
    const int count = CheckGameData(cars, colors, [&lines](std::string_view line) { lines.emplace_back(line); });
    if (bad_rows != nullptr) *bad_rows = count;
    return lines;
  }
};

// These replacement lists live at namespace scope because the spans put into a row only refer to
// them and must not outlive them.
constexpr std::array<CarPainting, 4> kFourDecals{{
    {"obj/gtr/gtr_tz01.jpg", {4, 8}},
    {"obj/gtr/gtr_tz02.jpg", {4, 8}},
    {"obj/gtr/gtr_tz03.jpg", {4, 8}},
    {"obj/gtr/gtr_tz04.jpg", {4, 8}},
}};
constexpr std::array<CarPainting, 1> kDecalWithoutImg{{{"", {4, 8}}}};
constexpr std::array<CarColorEntry, 1> kNegativePrice{{{{10, 20, 30, 40, 50, 60, 70, 80, 90}, {2, -1}}}};

TEST(GameDataCheck, RealTablesPass) {
  std::vector<std::string> lines;
  EXPECT_EQ(CheckGameData([&lines](std::string_view line) { lines.emplace_back(line); }), 0);
  // The message, with its lines.front(), is evaluated only when the expectation fails, and then
  // there is a first line to show.
  EXPECT_TRUE(lines.empty()) << lines.front();
}

struct BreakCase {
  std::string_view label;
  std::function<void(Tables&)> breakRow;
  std::string_view row;    // what the one line must name
  std::string_view fault;  // and a part of its text
};

// Each case is one edit that spoils exactly one row. Row numbers count from 1, so cars[3] is row
// 4. Some edits are subtle: topSpeed[4] + 1 still rises but no longer fits the increments, and
// accelerate[4] = 9 is worse because lower is better. Renaming the koenigsegg paint blames the
// car, since a paint row without a car is allowed, as "smart" shows.
TEST(GameDataCheck, EachBrokenRowGivesOneLine) {
  const std::vector<BreakCase> cases{
      {"class above 4", [](Tables& t) { t.Car("camaro").level = 5; }, "\"camaro\"", "class 5 outside 1-4"},
      {"class 0", [](Tables& t) { t.Car("p1").level = 0; }, "\"p1\"", "class 0"},
      {"empty model", [](Tables& t) { t.Car("aston").model = ""; }, "\"aston\"", "empty model"},
      {"empty unread text", [](Tables& t) { t.Car("ssc").NameKey = ""; }, "\"ssc\"", "empty NameKey"},
      {"empty name", [](Tables& t) { t.cars[3].name = ""; }, "exl_car_data row 4", "empty name"},
      {"no life", [](Tables& t) { t.Car("m6").max_life = 0; }, "\"m6\"", "max_life"},
      {"stat not above 0", [](Tables& t) { t.Car("gtr").nos[2] = 0; }, "\"gtr\"", "nos"},
      {"stat gets worse", [](Tables& t) { t.Car("gtr").accelerate[4] = 9; }, "\"gtr\"", "accelerate"},
      {"top speed off its increments", [](Tables& t) { t.Car("bentley").topSpeed[4] += 1; }, "\"bentley\"",
       "TOP_SPEED + top_speed_incre"},
      {"no price", [](Tables& t) { t.Car("porsche").gold_2 = 0; }, "\"porsche\"", "no price in gold_2"},
      {"negative price", [](Tables& t) { t.Car("pagani").cry = -5; }, "\"pagani\"", "negative gold or cry"},
      {"free upgrade step", [](Tables& t) { t.Car("audi").m_upgradeDiaNos[3] = 0; }, "\"audi\"",
       "Nos step from level 4"},
      {"not a number", [](Tables& t) { t.Car("lykan").tuning[12] = std::nan(""); }, "\"lykan\"", "TIRE_MU"},
      {"duplicate car", [](Tables& t) { t.cars[5].name = "audi_tt"; }, "exl_car_data row 6", "earlier row"},
      {"player car without a paint row", [](Tables& t) { t.Color("koenigsegg").name = "koenigsegg_old"; },
       "\"koenigsegg\"", "no paint row"},
      {"six colours", [](Tables& t) { t.Color("one77").colors = t.Color("one77").colors.first(6); }, "\"one77\"",
       "6 colours, not 7"},
      {"four decals", [](Tables& t) { t.Color("gtr").painting = kFourDecals; }, "\"gtr\"", "4 decals"},
      {"decal without img", [](Tables& t) { t.Color("m6").painting = kDecalWithoutImg; }, "\"m6\"", "no img"},
      {"negative colour price", [](Tables& t) { t.Color("smart").colors = kNegativePrice; }, "\"smart\"",
       "negative price"},
      {"traffic row without colours", [](Tables& t) { t.Color("smart").colors = {}; }, "\"smart\"", "no colours"},
  };
  for (const BreakCase& c : cases) {
    // Fresh copies for each case, so that one edit can't show up in the next case's count.
    Tables tables;
    c.breakRow(tables);
    int bad_rows = 0;
    const std::vector<std::string> lines = tables.Check(&bad_rows);
    EXPECT_EQ(bad_rows, 1) << c.label;
    // Must hold before lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u) << c.label;
    EXPECT_NE(lines[0].find(c.row), std::string::npos) << c.label << ": " << lines[0];
    EXPECT_NE(lines[0].find(c.fault), std::string::npos) << c.label << ": " << lines[0];
  }
}

TEST(GameDataCheck, ARowWithSeveralFaultsGivesOneLineNamingEach) {
  Tables tables;
  CarRow& row = tables.Car("ferrari");
  row.level = 5;
  row.model = "";
  // Large enough that default stream formatting would print -1e+06, so the expected text tells the
  // two ways of printing apart.
  row.max_life = -1000000;
  int bad_rows = 0;
  const std::vector<std::string> lines = tables.Check(&bad_rows);
  EXPECT_EQ(bad_rows, 1);
  ASSERT_EQ(lines.size(), 1u);
  // The number as the game prints numbers, not in a stream's six digits.
  for (const std::string_view fault : {"class 5", "empty model", "max_life -1000000 not above 0"}) {
    EXPECT_NE(lines[0].find(fault), std::string::npos) << lines[0];
  }
}

TEST(GameDataCheck, BrokenCopiesOfACarAndItsPaintGiveOneLineEach) {
  Tables tables;
  // Held by value, so the edits leave the real audi_tt row in the copy intact and push_back can't
  // invalidate it.
  CarRow broken = tables.Car("audi_tt");
  broken.name = "audi_tt_copy";
  broken.level = 5;
  broken.model = "";
  tables.cars.push_back(broken);
  CarColorRow paint = tables.Color("audi_tt");
  // The paint gets the same new name, so the copied car finds its paint row and that row's colour
  // count is checked as a player car's.
  paint.name = "audi_tt_copy";
  paint.colors = paint.colors.first(6);
  tables.colors.push_back(paint);

  int bad_rows = 0;
  const std::vector<std::string> lines = tables.Check(&bad_rows);
  EXPECT_EQ(bad_rows, 2);
  ASSERT_EQ(lines.size(), 2u);
  // The 22 real cars come first, so the appended one is row 23. Car lines are expected before
  // paint lines.
  EXPECT_NE(lines[0].find("exl_car_data row 23 \"audi_tt_copy\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("class 5"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("empty model"), std::string::npos) << lines[0];
  // Worked out from the table's size, so adding paint rows doesn't break this test.
  const std::string colorRow = "exl_car_color row " + std::to_string(ExlCarColor().size() + 1);
  EXPECT_NE(lines[1].find(colorRow + " \"audi_tt_copy\""), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("6 colours"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace racecore
