// Race times and durations as text, including times that arrive a hair below
// the hundredth they stand for.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "scripts/ui.h"
#include "scripts/util.h"

namespace racecore::catalogue_test {
namespace {

// Runs the three time formatters of Ui through a table of chosen values, a sweep over hundredths
// and a sum of frame times, and compares the exact text. The table keeps each formatter as a plain
// function pointer with its name beside it, so that one loop serves all three and a failure can
// say which one it called.
struct TimeTextCase {
  std::string (*format)(double);
  const char* formatName;
  double seconds;
  const char* expected;
};

TEST(TimeTexts, Table) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const auto full = &Ui::TimeToString;
  const auto noMs = &Ui::TimeToStringNoMs;
  const auto duration = &Ui::DurationToString;
  // The rows pin the rounding from both sides: 0.57 has to reach hundredth 57, yet 59.999, which
  // is 5999.9 hundredths, has to stay at 5999, so any allowance for error must be below a tenth of
  // a hundredth. Negative, NaN and infinite times give the zero text.
  const TimeTextCase cases[] = {
      {full, "TimeToString", 65.437, "1:05:43"},
      {full, "TimeToString", 83.25, "1:23:25"},
      {full, "TimeToString", 600, "10:00:00"},
      {full, "TimeToString", 605.5, "10:05:50"},
      {full, "TimeToString", 0.57, "0:00:57"},  // 0.57 * 100 is a hair below 57
      {full, "TimeToString", 1.15, "0:01:15"},
      {full, "TimeToString", 4.35, "0:04:35"},
      {full, "TimeToString", 59.999, "0:59:99"},  // hundredths are cut, not rounded
      {full, "TimeToString", 3600, "60:00:00"},   // minutes go on past 59
      {full, "TimeToString", 0, "0:00:00"},
      {full, "TimeToString", -3.5, "0:00:00"},
      {full, "TimeToString", kNaN, "0:00:00"},
      {full, "TimeToString", kInf, "0:00:00"},
      {full, "TimeToString", -kInf, "0:00:00"},
      {noMs, "TimeToStringNoMs", 9.9, "0:09"},
      {noMs, "TimeToStringNoMs", 120, "2:00"},
      {noMs, "TimeToStringNoMs", 59.999, "0:59"},
      {noMs, "TimeToStringNoMs", 3599.99, "59:59"},
      {noMs, "TimeToStringNoMs", 0, "0:00"},
      {noMs, "TimeToStringNoMs", -1, "0:00"},
      {noMs, "TimeToStringNoMs", kNaN, "0:00"},
      {duration, "DurationToString", 3725, "1:02:05"},
      {duration, "DurationToString", 59, "0:00:59"},
      {duration, "DurationToString", 59.9, "0:00:59"},
      {duration, "DurationToString", 86399, "23:59:59"},
      {duration, "DurationToString", 90000, "25:00:00"},
      {duration, "DurationToString", 0, "0:00:00"},
      {duration, "DurationToString", -60, "0:00:00"},
      {duration, "DurationToString", kInf, "0:00:00"},
  };
  for (const TimeTextCase& c : cases) {
    EXPECT_EQ(c.format(c.seconds), c.expected) << c.formatName << "(" << c.seconds << ")";
  }
}

TEST(TimeTexts, ScrambledTimesReadBackAtTheirHundredth) {
  // Since 7 shares no factor with 100, the sweep meets every value of the last two digits; it ends
  // at 19999, or 3:19:99.
  for (int h = 0; h <= 20000; h += 7) {
    char expected[32];
    // Integer arithmetic keeps the expected text exact: 6307 gives 1, 63 % 60 = 3 and 7, so
    // "1:03:07".
    std::snprintf(expected, sizeof expected, "%d:%02d:%02d", h / 6000, h / 100 % 60, h % 100);
    const double stored = h / 100.0;
    EXPECT_EQ(Ui::TimeToString(Get_protection(Set_protection(stored))), expected) << h << " hundredths";
    EXPECT_EQ(Ui::TimeToString(stored), expected) << h << " hundredths, unscrambled";
  }
}

TEST(TimeTexts, FrameSumsShowTheTimeTheyReached) {
  // Six seconds of 1/60 s frames add up to a hair off 6.
  double time = 0;
  for (int frame = 0; frame < 360; ++frame) time += 1.0 / 60;
  // Should the sum land just below 6, a plain cut would show 0:05:99 here and five seconds in the
  // two texts below.
  EXPECT_EQ(Ui::TimeToString(time), "0:06:00");
  EXPECT_EQ(Ui::TimeToStringNoMs(time), "0:06");
  EXPECT_EQ(Ui::DurationToString(time), "0:00:06");
}

}  // namespace
}  // namespace racecore::catalogue_test
