// Numbers as text: the one rule, and the places where numbers leave the
// system as text (console log lines, notice parameters, part strings, saved
// values as the program prints them).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "host/value.h"
#include "scripts/game.h"
#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// Pins down how a double becomes text, first by itself and then where the game and the program
// print it. A table of cases runs through one parameterised test that checks both NumberText and
// ValueText. Two further tests send round amounts through a live session and through a run of the
// built program, then look for whole output lines.
struct NumberCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* label;
  double number;
  std::string text;
};

// GoogleTest finds this overload through the namespace of NumberCase, so it has to stay beside the
// struct; a failure then shows the label.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.label; }

class NumberTextTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTable, PrintsTheNumberByTheOneRule) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(NumberText(c.number), c.text);
  EXPECT_EQ(ValueText(Value{c.number}), c.text) << "a value prints its number the same way";
}

// Up to this size a double holds every whole number exactly. Above it the step is 2, which is why
// the table's next case adds 2 and not 1.
constexpr double kTwoTo53 = 9007199254740992.0;

// 1e15 has 16 digits, so 14 significant digits alone would turn it into an exponent; whole numbers
// need their own branch. 0.1 + 0.2 is really 0.30000000000000004, and rounding to 14 digits gives
// 0.3.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTable,
    ::testing::Values(
        // Whole numbers up to 2^53: every digit, no exponent, no point.
        NumberCase{"zero", 0, "0"}, NumberCase{"negative_zero", -0.0, "0"}, NumberCase{"one", 1, "1"},
        NumberCase{"minus_three", -3, "-3"}, NumberCase{"hundred_thousand", 100000, "100000"},
        NumberCase{"million", 1e6, "1000000"}, NumberCase{"seven_nines", 9999999, "9999999"},
        NumberCase{"fifteen_digits", 1e15, "1000000000000000"}, NumberCase{"two_to_53", kTwoTo53, "9007199254740992"},
        NumberCase{"minus_two_to_53", -kTwoTo53, "-9007199254740992"},
        // Past 2^53, and every number with a fraction: 14 significant digits.
        NumberCase{"past_two_to_53", kTwoTo53 + 2, "9.007199254741e+15"}, NumberCase{"ten_to_16", 1e16, "1e+16"},
        NumberCase{"ten_to_21", 1e21, "1e+21"},
        NumberCase{"largest", std::numeric_limits<double>::max(), "1.7976931348623e+308"},
        NumberCase{"tenth", 0.1, "0.1"}, NumberCase{"tenth_plus_fifth", 0.1 + 0.2, "0.3"},
        NumberCase{"third", 1.0 / 3, "0.33333333333333"}, NumberCase{"two_thirds", 2.0 / 3, "0.66666666666667"},
        NumberCase{"two_and_a_half", 2.5, "2.5"}, NumberCase{"minus_half", -0.5, "-0.5"},
        NumberCase{"rating", 73.9, "73.9"}, NumberCase{"fraction_of_thousands", 123456.789, "123456.789"},
        NumberCase{"half_below_whole", 99999.5, "99999.5"},
        NumberCase{"fraction_past_14_digits", 123456789012345.6, "1.2345678901235e+14"},
        NumberCase{"small", 1e-5, "1e-05"}, NumberCase{"tiny_negative", -1e-300, "-1e-300"},
        NumberCase{"smallest", std::numeric_limits<double>::denorm_min(), "4.9406564584125e-324"},
        // What is no finite number keeps its name.
        NumberCase{"nan", std::numeric_limits<double>::quiet_NaN(), "nan"},
        NumberCase{"infinity", std::numeric_limits<double>::infinity(), "inf"},
        NumberCase{"minus_infinity", -std::numeric_limits<double>::infinity(), "-inf"}),
    [](const auto& info) { return std::string(info.param.label); });

// Matches the entire line, so "crystal 1000001" or a differently spaced line doesn't count as
// "crystal 100000".
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(NumbersAsText, LeaveTheGameWhole) {
  Session s;
  s.Boot();
  s.game.StartTestMode();
  // Taken after boot and test mode, so the lines searched below come only from the two calls that
  // follow.
  const std::size_t mark = s.journal.Calls().size();
  s.Console("crystal", 100000.0);
  s.game.EventNotice("buy", Value{100000.0});
  const std::vector<HostCall> calls = CallsSince(s, mark);
  const std::vector<std::string> lines = LogLines(calls);
  EXPECT_TRUE(Has(lines, "crystal 100000")) << "the console echo";
  EXPECT_TRUE(Has(lines, "Add Crystal 100000"));
  EXPECT_TRUE(Has(lines, "Send Notice:buy  p:100000"));
  EXPECT_EQ(s.game.util.GetStringData(100000.0, 1), "100000") << "a part string of a number";
  // The 99999 crystals of test mode plus the 100000 added here.
  EXPECT_EQ(ValueText(s.Stored().at("currency").Get("crystal")), "199999");
}

TEST(NumbersAsText, TheProgramPrintsAWalletOfAHundredThousandWhole) {
  ScratchDir dir;
  // Test mode fills the wallet with 99999 crystals; one more makes 100000.
  ASSERT_EQ(dir.RunProgram("--seconds 0 --test-mode --console 'crystal 1'"), 0);
  const std::vector<std::string> lines = dir.ProgramOutput();
  EXPECT_TRUE(Has(lines, "saved currency crystal = 100000"));
  EXPECT_TRUE(Has(lines, "saved currency cash = 9999999"));
}

}  // namespace
}  // namespace racecore::scripts_test
