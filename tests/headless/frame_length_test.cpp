// Frame lengths where they enter the platform, and the local time of day
// that runs with the frame clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "headless/platform.h"
#include "host/civil_time.h"

namespace racecore::headless {
namespace {

// An empty or unordered value: comparisons with NaN are false, so a check written only as "length
// < 0 or length > limit" would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
// The smallest positive double. It passes any test for "greater than zero", yet added to a clock
// of ordinary size it changes nothing.
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

// One refused frame length. The label names the generated test and is printed when a case fails.
struct LengthCase {
  const char* label;
  double length;
  // GoogleTest finds this friend by argument lookup and prints the label with it; without it a
  // failure would show the struct as raw bytes.
  friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.label; }
};

// A booted session part-way into the splash clip (3 s), so that a frame that
// ran would end it and hand over to the title page.
struct FrameRig {
  // Stops at 2.5 s of the 3 s clip, so one more frame of 0.5 s is enough to end it. The snapshots
  // are taken last, which keeps everything recorded by start-up out of Since().
  FrameRig() {
    session.Boot();
    session.RunSeconds(2.5);
    clock = session.clock;
    local = session.bridge.GetLocalTime();
    mark = session.journal.Calls().size();
  }

  // The calls recorded since the mark.
  std::vector<HostCall> Since() const {
    // The mark is a count and not an iterator, because the journal grows between calls and growth
    // can invalidate iterators. The result is a copy, so later calls do not change it.
    const std::vector<HostCall>& calls = session.journal.Calls();
    return {calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.end()};
  }

  // Exactly one log line since the mark, and nothing ran: same clock, same
  // local time, the splash still up.
  void ExpectRefusedOnce(const std::string& caller) {
    // Needs a void function, since ASSERT_EQ returns from it on failure. That return guards
    // calls[0] below but does not end the calling test.
    const std::vector<HostCall> calls = Since();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "log");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // "Frame: " therefore does not accept a line that begins with "RunFrames: ".
    EXPECT_EQ(calls[0].name.rfind(caller + ": ", 0), 0u) << calls[0].name;
    EXPECT_EQ(session.clock, clock);
    EXPECT_EQ(session.bridge.GetLocalTime(), local);
    EXPECT_TRUE(session.IsOpen("lxlogo"));
    EXPECT_FALSE(session.IsOpen("startgame"));
    // Moves past the line just checked, so the next refusal on the same rig is again counted as
    // one.
    mark = session.journal.Calls().size();
  }

  Session session;
  // Clock and local time as they were at the end of the constructor. Unlike the mark they are not
  // updated, so ExpectRefusedOnce() fits only while no frame has run on this rig.
  double clock = 0;
  LocalTime local;
  std::size_t mark = 0;
};

class BadFrameLengths : public ::testing::TestWithParam<LengthCase> {};

// Sends each bad length through the four ways of running frames on one rig. Since each must leave
// the session untouched, the same snapshot serves for all of them.
TEST_P(BadFrameLengths, AreRefusedWithOneLineBeforeTheClockMoves) {
  const double length = GetParam().length;
  FrameRig rig;

  rig.session.Frame(length);
  rig.ExpectRefusedOnce("Frame");
  // Five frames asked for, still one line: the length has to be refused for the whole run and not
  // frame by frame.
  rig.session.RunFrames(5, length);
  rig.ExpectRefusedOnce("RunFrames");
  rig.session.RunSeconds(1, length);
  rig.ExpectRefusedOnce("RunSeconds");
  int asked = 0;
  // The condition would hold on its fourth asking. A false result after a single asking shows that
  // no loop was entered, and that the length is refused even though the condition is asked first
  // or once.
  EXPECT_FALSE(rig.session.RunUntil([&] { return ++asked > 3; }, 10, length));
  EXPECT_EQ(asked, 1) << "asked once, no frames run";
  rig.ExpectRefusedOnce("RunUntil");

  // The platform runs on from where it was.
  rig.session.Frame(0.5);
  // From 2.5 s this frame reaches the end of the 3 s splash, which proves the refusals left the
  // clip running and not stuck.
  EXPECT_EQ(rig.session.clock, rig.clock + 0.5);
  EXPECT_TRUE(rig.session.IsOpen("startgame"));
}

// The cases sit right against the limits: -kTiny is the nearest value below zero, and nextafter
// gives the first double above kMaxFrameLength. The labels become test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BadFrameLengths,
    ::testing::Values(LengthCase{"nan", kNaN}, LengthCase{"negative_nan", -kNaN}, LengthCase{"minus_one", -1},
                      LengthCase{"tiniest_negative", -kTiny}, LengthCase{"minus_infinity", -kInf},
                      LengthCase{"infinity", kInf},
                      LengthCase{"just_over_a_day", std::nextafter(Session::kMaxFrameLength, kInf)},
                      LengthCase{"a_year", 365 * 86400.0}, LengthCase{"huge", 1e300}, LengthCase{"largest", kMax}),
    [](const auto& info) { return std::string(info.param.label); });

// One accepted frame length, with the local time it must bring.
struct GoodLengthCase {
  const char* label;
  double length;
  // Whole seconds the local time moves on.
  long long localSeconds;
  friend void PrintTo(const GoodLengthCase& c, std::ostream* os) { *os << c.label; }
};

class GoodFrameLengths : public ::testing::TestWithParam<GoodLengthCase> {};

// Runs a single frame from a fresh session, whose clock is 0, so the clock must then equal the
// length exactly. Local time is compared in epoch seconds, which makes a day's change a plain
// difference.
TEST_P(GoodFrameLengths, RunAFrameThatMovesTheClockByThem) {
  const GoodLengthCase& c = GetParam();
  Session session;
  session.Boot();
  const long long localBefore = ToEpochSeconds(session.bridge.GetLocalTime());
  const std::size_t logBefore = session.LogLines().size();

  session.Frame(c.length);
  EXPECT_EQ(session.clock, c.length);
  EXPECT_EQ(ToEpochSeconds(session.bridge.GetLocalTime()) - localBefore, c.localSeconds);
  // Only lines added by the frame are searched, and other log lines are allowed; just a complaint
  // about the frame length fails the case.
  for (std::size_t i = logBefore; i < session.LogLines().size(); ++i) {
    EXPECT_EQ(session.LogLines()[i].find("frame length"), std::string::npos) << session.LogLines()[i];
  }
}

// Both ends of the accepted range are here: zero, also as -0.0, and exactly kMaxFrameLength.
// Fractions do not show in local time: 28800.5 s moves it by 28800.
INSTANTIATE_TEST_SUITE_P(Lengths, GoodFrameLengths,
                         ::testing::Values(GoodLengthCase{"zero", 0, 0}, GoodLengthCase{"negative_zero", -0.0, 0},
                                           GoodLengthCase{"tiniest", kTiny, 0}, GoodLengthCase{"sixtieth", 1.0 / 60, 0},
                                           GoodLengthCase{"a_night_in_the_background", 8 * 3600.0 + 0.5, 8 * 3600},
                                           GoodLengthCase{"a_whole_day", Session::kMaxFrameLength, 86400}),
                         [](const auto& info) { return std::string(info.param.label); });

struct SpanCase {
  const char* label;
  double seconds;
  double length;
  friend void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.label; }
};

class BadRunSpans : public ::testing::TestWithParam<SpanCase> {};

// The span and the frame length are judged together, and the rig then checks that not even a first
// frame ran.
TEST_P(BadRunSpans, RunNothingWithOneLine) {
  const SpanCase& c = GetParam();
  FrameRig rig;
  rig.session.RunSeconds(c.seconds, c.length);
  rig.ExpectRefusedOnce("RunSeconds");
}

// Zero is a good length for a single frame but not here, as steps of zero would never fill a
// second. With kTiny the count 1 / kTiny overflows to infinity, and 1e300 s at 60 frames a second
// is about 6e301 frames, beyond any integer type.
INSTANTIATE_TEST_SUITE_P(
    Spans, BadRunSpans,
    ::testing::Values(SpanCase{"nan_seconds", kNaN, 1.0 / 60}, SpanCase{"negative_seconds", -1, 1.0 / 60},
                      SpanCase{"infinite_seconds", kInf, 1.0 / 60}, SpanCase{"too_many_frames", 1e300, 1.0 / 60},
                      SpanCase{"zero_length_frames", 1, 0}, SpanCase{"zero_seconds_of_zero_length", 0, 0},
                      SpanCase{"tiniest_frames", 1, kTiny}),
    [](const auto& info) { return std::string(info.param.label); });

LocalTime At(int year, int mon, int day, int hour, int min, int sec) { return {year, mon, day, hour, min, sec}; }

TEST(LocalTimeOfDay, ReadsWithinTheYearsOneTo9999WhateverTheClock) {
  const LocalTime first = At(1, 1, 1, 0, 0, 0);
  const LocalTime last = At(9999, 12, 31, 23, 59, 59);
  struct ClockCase {
    double clock;
    LocalTime reads;
  };
  // The clock is the session's own; set here past anything frames reach.
  for (const ClockCase& c : {ClockCase{1e300, last}, ClockCase{kInf, last}, ClockCase{kMax, last},
                             ClockCase{-1e300, first}, ClockCase{-kInf, first}, ClockCase{kNaN, first}}) {
    SCOPED_TRACE(c.clock);
    Session session;
    // No frame runs here: local time is worked out from the clock when it is read, so setting the
    // clock is enough. NaN has no direction and must read as the first date.
    session.clock = c.clock;
    EXPECT_EQ(session.bridge.GetLocalTime(), c.reads);
  }

  // The ends themselves read as they are.
  Session session;
  session.bridge.SetLocalTime(last);
  EXPECT_EQ(session.bridge.GetLocalTime(), last);
  session.bridge.SetLocalTime(first);
  EXPECT_EQ(session.bridge.GetLocalTime(), first);
}

// Infinite and NaN spans are refused with a line each, while a huge finite span is accepted and
// clamped.
TEST(LocalTimeOfDay, AdvanceRefusesSpansThatAreNoTimeAndClampsFarOnes) {
  Session session;
  const LocalTime start = session.bridge.GetLocalTime();
  for (const double span : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(span);
    const std::size_t lines = session.LogLines().size();
    session.bridge.AdvanceLocalTime(span);
    EXPECT_EQ(session.LogLines().size(), lines + 1);
    EXPECT_EQ(session.bridge.GetLocalTime(), start);
  }

  session.bridge.AdvanceLocalTime(1e300);
  EXPECT_EQ(session.bridge.GetLocalTime(), At(9999, 12, 31, 23, 59, 59));
  // The two spans cancel to exactly zero, so the start comes back. Had the first advance stored
  // the clamped date, this one would land on year 1 instead.
  session.bridge.AdvanceLocalTime(-1e300);
  EXPECT_EQ(session.bridge.GetLocalTime(), start);
  session.bridge.AdvanceLocalTime(-86400);
  EXPECT_EQ(session.bridge.GetLocalTime(), At(2026, 12, 31, 0, 0, 0)) << "set back a day";
}

}  // namespace
}  // namespace racecore::headless
