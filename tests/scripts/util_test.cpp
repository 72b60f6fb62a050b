// Shared utilities: random numbers and list picks from scripted draws, part
// strings, the value scrambler and vectors.

#include "scripts/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scripts/test_support.h"

namespace racecore::scripts_test {
namespace {

// Each test gets its own booted session, so scripted draws and journal entries don't leak from one
// test into the next.
class Utilities : public ::testing::Test {
 protected:
  void SetUp() override { s.Boot(); }

  // Log lines written since the mark.
  std::vector<std::string> LinesSince(std::size_t mark) const { return LogLines(CallsSince(s, mark)); }

  Session s;
  // Refers into s and therefore has to be declared after it, as members are initialised in the
  // order of declaration.
  Util& util = s.game.util;
};

// --- Random numbers ---

struct RandomIntCase {
  int imin;
  int imax;
  // The scripted draw that RandomInt consumes; the cases run from 0 to just below 1.
  double u;
  // The expected values follow imin + u * (imax - imin), rounded with halves going up. For (1, 3)
  // at 0.25 that is 1.5, so 2; for (-1, 4) at 0.1 it is -0.5, so 0, not -1.
  int result;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case in failure
// messages.
void PrintTo(const RandomIntCase& c, std::ostream* os) {
  *os << "RandomInt(" << c.imin << ", " << c.imax << ") at u=" << c.u;
}

class RandomIntDraws : public ::testing::TestWithParam<RandomIntCase> {};

TEST_P(RandomIntDraws, RoundsTheDraw) {
  const RandomIntCase& c = GetParam();
  Session s;
  s.Boot();
  s.engine.ScriptDraws({c.u});
  EXPECT_EQ(s.game.util.RandomInt(c.imin, c.imax), c.result);
  // This holds for the (2, 2) cases too: a range with a single value still uses up its draw, so
  // the sequence of later draws doesn't depend on the range.
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 0u) << "one draw per number";
}

// The ends come up half as often: for (1, 3) 1 below 0.25, 2 up to 0.75, 3 above.
INSTANTIATE_TEST_SUITE_P(
    Draws, RandomIntDraws,
    ::testing::Values(RandomIntCase{1, 3, 0.0, 1}, RandomIntCase{1, 3, 0.2, 1}, RandomIntCase{1, 3, 0.2499, 1},
                      RandomIntCase{1, 3, 0.25, 2}, RandomIntCase{1, 3, 0.3, 2}, RandomIntCase{1, 3, 0.7499, 2},
                      RandomIntCase{1, 3, 0.75, 3}, RandomIntCase{1, 3, 0.8, 3}, RandomIntCase{1, 3, 0.9999, 3},
                      RandomIntCase{2, 2, 0.0, 2}, RandomIntCase{2, 2, 0.5, 2}, RandomIntCase{2, 2, 0.9999, 2},
                      RandomIntCase{-1, 4, 0.05, -1}, RandomIntCase{-1, 4, 0.1, 0}, RandomIntCase{-1, 4, 0.25, 0},
                      RandomIntCase{-1, 4, 0.5, 2}, RandomIntCase{-1, 4, 0.85, 3}, RandomIntCase{-1, 4, 0.9, 4},
                      RandomIntCase{-1, 4, 0.9999, 4}),
    [](const auto& info) {
      const RandomIntCase& c = info.param;
      // GoogleTest accepts only letters, digits and underscores in a test name, and the names must
      // be unique within the suite. The case (-1, 4) at 0.5 becomes "m1_to_4_at_0_5".
      std::string name =
          std::to_string(c.imin) + "_to_" + std::to_string(c.imax) + "_at_" + ::testing::PrintToString(c.u);
      for (char& ch : name) {
        if (ch == '-') ch = 'm';
        if (ch == '.') ch = '_';
      }
      return name;
    });

TEST_F(Utilities, RandomIntEndsAreHalfAsLikelyOverManyDraws) {
  std::map<int, int> counts;
  constexpr int kDraws = 100000;
  // No draws are scripted here, so the numbers come from the engine's own source.
  for (int i = 0; i < kDraws; ++i) ++counts[util.RandomInt(1, 3)];
  // Proves that nothing outside 1 to 3 came up. It has to stand before the lookups below, since
  // operator[] would add a missing key and hide the gap.
  ASSERT_EQ(counts.size(), 3u);
  // The standard deviation of these shares is below 0.002 for 100000 draws, so a margin of 0.01
  // won't fail by chance in practice.
  EXPECT_NEAR(counts[1] / double{kDraws}, 0.25, 0.01);
  EXPECT_NEAR(counts[2] / double{kDraws}, 0.5, 0.01);
  EXPECT_NEAR(counts[3] / double{kDraws}, 0.25, 0.01);
}

TEST_F(Utilities, RandomFloatScalesTheDraw) {
  s.engine.ScriptDraws({0.0, 0.25, 0.5});
  // The result is the lower end plus the draw times the width: 2 + 0.25 * 4 gives 3, and -1 + 0.5
  // * 2 gives 0.
  EXPECT_EQ(util.RandomFloat(2, 6), 2);
  EXPECT_EQ(util.RandomFloat(2, 6), 3);
  EXPECT_EQ(util.RandomFloat(-1, 1), 0);
  // The three scripted draws are used up by now, so the loop runs on unscripted ones. The upper
  // end is never reached.
  for (int i = 0; i < 1000; ++i) {
    const double f = util.RandomFloat(2, 6);
    EXPECT_GE(f, 2);
    EXPECT_LT(f, 6);
  }
}

// --- Picks from lists ---

TEST_F(Utilities, GetRandomMemberPicksWithRandomInt) {
  const std::vector<std::string> list = {"a", "b", "c"};
  // Taken as RandomInt(1, 3) these give 1.4, 1.6 and 2.6 before rounding, so positions 1, 2 and 3.
  s.engine.ScriptDraws({0.2, 0.3, 0.8});
  EXPECT_EQ(util.GetRandomMember(list), "a");
  EXPECT_EQ(util.GetRandomMember(list), "b");
  EXPECT_EQ(util.GetRandomMember(list), "c");

  s.engine.ScriptDraws({0.99});
  EXPECT_EQ(util.GetRandomMember(std::vector<int>{7}), 7);
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 0u);
}

TEST_F(Utilities, CreateRandOrderTableRedrawsTakenIndices) {
  // RandomInt(1, 6) of these draws: 4, 4, 1, 6, 3, 3, 2, 6, 5. A taken index
  // is drawn again until a free one comes up.
  s.engine.ScriptDraws({0.5, 0.5, 0.0, 0.99, 0.3, 0.3, 0.2, 0.9, 0.7});
  // Without the repeated 4, 3 and 6 the positions are 4, 1, 6, 3, 2, 5, counted from 1, which pick
  // the values 3, 0, 5, 2, 1, 4. The last free entry is drawn as well, not filled in, so all nine
  // draws are used.
  EXPECT_EQ(util.CreateRandOrderTable(std::vector<int>{0, 1, 2, 3, 4, 5}), (std::vector<int>{3, 0, 5, 2, 1, 4}));
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 0u);
}

TEST_F(Utilities, CreateRandOrderTableHoldsEachEntryOnce) {
  // Has to be in ascending order, because the shuffled copy is sorted before the comparison.
  const std::vector<int> source = {0, 1, 2, 3, 4, 5};
  for (int round = 0; round < 50; ++round) {
    std::vector<int> order = util.CreateRandOrderTable(source);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, source);
  }
}

TEST_F(Utilities, EmptyListsGiveNothingWithOneDiagnosticLine) {
  // This draw is bait: it must still be there at the end, which shows that an empty list returns
  // before asking for a random number.
  s.engine.ScriptDraws({0.5});
  std::size_t mark = s.journal.Calls().size();
  EXPECT_EQ(util.GetRandomMember(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(LinesSince(mark).size(), 1u);

  mark = s.journal.Calls().size();
  EXPECT_TRUE(util.CreateRandOrderTable(std::vector<std::string>{}).empty());
  EXPECT_EQ(LinesSince(mark).size(), 1u);
  EXPECT_EQ(s.engine.ScriptedDrawsLeft(), 1u) << "nothing drawn";
}

// --- Part strings ---

TEST_F(Utilities, GetStringDataReadsParts) {
  // Parts are split at underscores and counted from 1, so 0 and any number past the last part give
  // nothing.
  EXPECT_EQ(util.GetStringData("100_crystal", 1), "100");
  EXPECT_EQ(util.GetStringData("100_crystal", 2), "crystal");
  EXPECT_EQ(util.GetStringData("100_crystal", 3), std::nullopt);
  EXPECT_EQ(util.GetStringData("100_crystal", 0), std::nullopt);
  EXPECT_EQ(util.GetStringData("gold", 1), "gold");
  EXPECT_EQ(util.GetStringData("gold", 2), std::nullopt);
  // A number is read as its text, whole numbers without a decimal point.
  EXPECT_EQ(util.GetStringData(250.0, 1), "250");
  EXPECT_EQ(util.GetStringData(250.0, 2), std::nullopt);
  // The decimal point doesn't split the text; 2.5 is a single part.
  EXPECT_EQ(util.GetStringData(2.5, 1), "2.5");
}

TEST_F(Utilities, GetStringDataAnswersTheSameFromItsMemo) {
  EXPECT_EQ(util.GetStringData("car_state_good", 2), "state");
  // The repeat can be answered from the memo. Asking for parts 3 and 1 afterwards would expose a
  // memo that remembers one answer per text and ignores the part number.
  EXPECT_EQ(util.GetStringData("car_state_good", 2), "state");
  EXPECT_EQ(util.GetStringData("car_state_good", 3), "good");
  EXPECT_EQ(util.GetStringData("car_state_good", 1), "car");
  // A part past the end is still nothing after the others were memoised.
  EXPECT_EQ(util.GetStringData("car_state_good", 4), std::nullopt);
  // Texts sharing a prefix keep their own parts.
  EXPECT_EQ(util.GetStringData("car_state_bad", 3), "bad");
}

TEST_F(Utilities, GetIndexOfStringPartFindsTheFirstEqualPart) {
  EXPECT_EQ(util.GetIndexOfStringPart("event_city_london", "event"), 1);
  EXPECT_EQ(util.GetIndexOfStringPart("event_city_london", "london"), 3);
  // "b" is both part 2 and part 4; the first one counts.
  EXPECT_EQ(util.GetIndexOfStringPart("a_b_a_b", "b"), 2);
  EXPECT_EQ(util.GetIndexOfStringPart("event_city_london", "paris"), std::nullopt);
  // Whole parts are compared, so a text that spans two of them is not found.
  EXPECT_EQ(util.GetIndexOfStringPart("event_city_london", "city_london"), std::nullopt);
}

TEST_F(Utilities, GetStringDataFromPartReadsAfterThePart) {
  const std::size_t mark = s.journal.Calls().size();
  // The offset counts from the part that was found: "event" is part 1, and 1 + 2 gives part 3.
  // Offset 0 is the found part itself, and "city" plus 2 would be part 4, which doesn't exist.
  EXPECT_EQ(util.GetStringDataFromPart("event_city_london", "event", 2), "london");
  // Checked before the further calls, so that the list holds the line of this one call.
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{"GetStringDataFromPart:whole:event_city_london  part:event"});
  EXPECT_EQ(util.GetStringDataFromPart("event_city_london", "city", 0), "city");
  EXPECT_EQ(util.GetStringDataFromPart("event_city_london", "city", 2), std::nullopt);
  EXPECT_EQ(util.GetStringDataFromPart("event_city_london", "paris", 1), std::nullopt);
}

// --- The value scrambler ---

TEST(Protection, StoredZeroReadsExactlyZero) {
  // Zero has to come back exactly, without the tolerance the other values get in ValuesRoundTrip.
  EXPECT_EQ(Get_protection(Set_protection(0)), 0.0);
  EXPECT_EQ(Get_protection(Protected{}), 0.0) << "a default one holds 0";
  // Compares the stored forms, not the values read back: storing 0 must give the same form as a
  // default object.
  EXPECT_EQ(Protected{}, Set_protection(0));
}

TEST(Protection, ValuesRoundTrip) {
  for (const double v : {83.25, 0.57, 0.01, 1.0, 59.99, 123.456, 3600.0, 1e6}) {
    const double back = Get_protection(Set_protection(v));
    // The tolerance is relative above 1 and absolute below: 3.6e-9 for 3600, but 1e-12 for 0.01.
    EXPECT_NEAR(back, v, 1e-12 * std::max(1.0, v)) << v;
  }
  EXPECT_NE(Set_protection(83.25), Set_protection(83.5));
}

// --- Vectors and tables ---

TEST(Vector3Distance, IsTheSquaredDistance) {
  const Vector3 a{1, 2, 3};
  const Vector3 b{4, 6, 3};
  // The differences are 3, 4 and 0, so 9 + 16 = 25. No root is taken, so callers must compare
  // against squared limits.
  EXPECT_EQ(a.Distance2(b), 25);
  EXPECT_EQ(b.Distance2(a), 25);
  EXPECT_EQ(a.Distance2(a), 0);
  EXPECT_EQ((Vector3{-1, 0, 2}.Distance2(Vector3{1, 0, -2})), 20);
  EXPECT_EQ(Vector3{}, (Vector3{0, 0, 0}));
}

TEST(TableLength, CountsEntries) {
  EXPECT_EQ(GetTableLength(std::vector<int>{}), 0);
  EXPECT_EQ(GetTableLength(std::vector<int>{4, 5, 6}), 3);
  // For a map each key and value pair counts as one entry.
  EXPECT_EQ(GetTableLength(std::map<std::string, int>{{"a", 1}, {"b", 2}}), 2);
}

}  // namespace
}  // namespace racecore::scripts_test
