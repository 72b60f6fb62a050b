/*
 * Checks the paint table, both on its own and against the car table. Some tests compare chosen
 * rows number by number, so that an edit to the data shows up, while others state rules that hold
 * across rows. Paint rows are found by car name, and the traffic row "smart" has paint but no car
 * row. The last test therefore walks the car table and looks up each car's paint, which leaves
 * traffic out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "scripts/exl_car_color.h"
#include "scripts/exl_car_data.h"

namespace racecore {
namespace {

const CarColorRow& Row(std::string_view name) {
  const CarColorRow* row = FindCarColor(name);
  EXPECT_NE(row, nullptr) << name;
  return *row;
}

// The position matters as well as the content: "smart" must be the first paint row. It must also
// be absent from the car table, so it can't be taken for a player car.
TEST(CarColor, TrafficTypeSmartComesFirst) {
  const std::span<const CarColorRow> rows = ExlCarColor();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().name, "smart");
  EXPECT_EQ(FindCarRow("smart"), nullptr);
  EXPECT_FALSE(rows.front().colors.empty());
  EXPECT_EQ(FindCarColor("no_such_car"), nullptr);
}

TEST(CarColor, AudiTtColoursAsGiven) {
  const std::array<std::array<double, 9>, 7> expected{{
      {2, 76, 161, -100, -100, -100, 5, 150, 151},
      {128, 0, 0, 0, 0, 89, 180, -100, -100},
      {170, 60, 96, 70, 47, 94, 59, -1, 16},
      {189, 64, 10, 240, 60, 0, 0, 89, -89},
      {115, 115, 115, 93, 94, 85, 62, 40, -0.5},
      {174, 129, 0, 123, 94, 50, 0, 38, -5},
      {10, 48, 170, 94, 75, 48, -40, 217, -40},
  }};
  const CarColorRow& row = Row("audi_tt");
  // The sizes must match before the loop, because it indexes both lists by the same counter.
  // Messages count colours from 1.
  ASSERT_EQ(row.colors.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Exact comparison is intended: the numbers are stored as given, with no arithmetic that could
    // round them.
    EXPECT_EQ(row.colors[i].rgb, expected[i]) << "colour " << i + 1;
    EXPECT_EQ(row.colors[i].price, (PaintPrice{2, 2})) << "colour " << i + 1;
  }
  EXPECT_EQ(row.height, 0.3);
}

// Decal prices differ between the two cars while colour prices are the same. The row name
// "porsche" also differs from its image folder "porsche_911", so paths can't be built from the
// name.
TEST(CarColor, DecalsOfTheFirstTwoCars) {
  struct Case {
    std::string_view car;
    std::array<std::string_view, 3> imgs;
    PaintPrice decal_price;
    PaintPrice colour_price;
    double height;
  };
  const std::array<Case, 2> cases{{
      {"audi_tt",
       {"obj/audi_tt/audi_tt_g_tz01.jpg", "obj/audi_tt/audi_tt_g_tz02.jpg", "obj/audi_tt/audi_tt_g_tz03.jpg"},
       {4, 4},
       {2, 2},
       0.3},
      {"porsche",
       {"obj/porsche_911/porsche_911_tz01.jpg", "obj/porsche_911/porsche_911_tz02.jpg",
        "obj/porsche_911/porsche_911_tz03.jpg"},
       {4, 8},
       {2, 2},
       0.31},
  }};
  for (const Case& c : cases) {
    const CarColorRow& row = Row(c.car);
    ASSERT_EQ(row.painting.size(), c.imgs.size()) << c.car;
    for (std::size_t i = 0; i < c.imgs.size(); ++i) {
      EXPECT_EQ(row.painting[i].img, c.imgs[i]) << c.car;
      EXPECT_EQ(row.painting[i].price, c.decal_price) << c.car;
    }
    for (const CarColorEntry& entry : row.colors) EXPECT_EQ(entry.price, c.colour_price) << c.car;
    EXPECT_EQ(row.height, c.height) << c.car;
  }
}

// Looks for an exact number among the nine of each colour in the row.
bool RowHolds(const CarColorRow& row, double number) {
  return std::any_of(row.colors.begin(), row.colors.end(), [number](const CarColorEntry& entry) {
    return std::find(entry.rgb.begin(), entry.rgb.end(), number) != entry.rgb.end();
  });
}

// Negative numbers, fractions and numbers above 255 must stay in the table unclamped. 355 is
// missing from audi_tt but present in some other row, which also shows that RowHolds can answer
// false.
TEST(CarColor, NumbersOutsideTheScaleAreKept) {
  const CarColorRow& audi_tt = Row("audi_tt");
  EXPECT_TRUE(RowHolds(audi_tt, -100));
  EXPECT_TRUE(RowHolds(audi_tt, -0.5));
  EXPECT_TRUE(RowHolds(audi_tt, -89));
  EXPECT_FALSE(RowHolds(audi_tt, 355));
  const std::span<const CarColorRow> rows = ExlCarColor();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const CarColorRow& row) { return RowHolds(row, 355); }));
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const CarColorRow& row) { return RowHolds(row, -200); }));
}

// A car record's colour index 1-7 picks a colour entry and 8-10 a decal, so
// every player car needs exactly that many.
TEST(CarColor, EveryPlayerCarHasSevenColoursAndThreeDecals) {
  for (const CarRow& car : ExlCarData()) {
    const CarColorRow* row = FindCarColor(car.name);
    // Stops the test at a car without paint, since the lines below read through the pointer.
    ASSERT_NE(row, nullptr) << car.name;
    // Seven colours and three decals together fill the indexes 1-10.
    EXPECT_EQ(row->colors.size(), 7u) << car.name;
    EXPECT_EQ(row->painting.size(), 3u) << car.name;
    for (const CarPainting& decal : row->painting) EXPECT_FALSE(decal.img.empty()) << car.name;
  }
}

}  // namespace
}  // namespace racecore
