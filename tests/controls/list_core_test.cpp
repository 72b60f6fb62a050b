// The list motion alone: drags, rubber band, fling, glide and jumps, on the
// numbers of a list of limit 820 driven at 40 frames per second.

#include "ui/controls/list_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace racecore::controls {
namespace {

// The expected tables hold for this step alone: friction works per frame and easing by step
// length, so another frame rate gives other numbers.
constexpr double kFrame = 0.025;

// A list with its widget offset and clock, driven as a host would.
struct Rig {
  explicit Rig(const ListAxis& axis = kVerticalAxis, double limit = 820) : motion(axis) { motion.SetLimit(limit); }
  // Step takes the present offset and answers the next, which the rig must keep. The clock
  // advances with it, because the release speed depends on the times passed to TouchBegin and
  // Release.
  void Frame(double step = kFrame) {
    offset = motion.Step(offset, step);
    clock += step;
  }
  // Down at the first point, a move and a frame per further point, the end at the last.
  std::vector<double> Drag(const std::vector<double>& points, double step = kFrame) {
    std::vector<double> seen;
    motion.TouchBegin(1, points.front(), offset, clock);
    for (std::size_t i = 1; i < points.size(); ++i) {
      motion.TouchMove(1, points[i]);
      Frame(step);
      seen.push_back(offset);
    }
    motion.Release(points.back(), clock);
    return seen;
  }
  // Frames until the fling has come to rest; answers how many.
  int Fling(double step = kFrame) {
    int frames = 0;
    while (motion.MotionState() == TAB_STATE_AUTO_SLIDE && frames < 10000) {
      Frame(step);
      ++frames;
    }
    return frames;
  }
  ListMotion motion;
  double offset = 0;
  double clock = 0;
};

TEST(ListMotion, DragThenFlingToRest) {
  Rig rig;
  const auto seen = rig.Drag({-100, -90, -80, -70, -60, -50});
  // While a finger drags, a frame of 0.025 s closes a quarter of the gap to the target: 10 / 4 =
  // 2.5, then 2.5 + (20 - 2.5) / 4 = 6.875.
  const double expected[] = {2.5, 6.875, 12.65625, 19.4921875, 27.119140625};
  ASSERT_EQ(seen.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
  // 50 px in 0.125 s is 400 px/s on average; the release gives twice that.
  EXPECT_DOUBLE_EQ(rig.motion.Velocity(), 800);
  EXPECT_EQ(rig.motion.MotionState(), TAB_STATE_AUTO_SLIDE);
  // A fling frame first lowers the speed to 0.955 of itself, then moves: 800 x 0.955 x 0.025 =
  // 19.1, and 27.1191 + 19.1 = 46.2191.
  const double fling[] = {46.2191, 64.4596, 81.8793};
  for (double want : fling) {
    rig.Frame();
    EXPECT_NEAR(rig.offset, want, 1e-4);
  }
  EXPECT_EQ(3 + rig.Fling(), 96);
  EXPECT_NEAR(rig.offset, 446.4568, 1e-4);
  EXPECT_EQ(rig.motion.MotionState(), TAB_STATE_STOPING);
  for (int i = 0; i < 40; ++i) rig.Frame();
  EXPECT_NEAR(rig.offset, 446.4568, 1e-4);
}

TEST(ListMotion, RubberBandAtTheTopGlidesBack) {
  Rig rig;
  const auto seen = rig.Drag({0, -100, -100, -100});
  EXPECT_NEAR(rig.motion.Target(), 0, 1e-12);  // released beyond the top: target clamped
  const double expected[] = {-9.9527, -17.4172, -23.0156};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << i;
  EXPECT_DOUBLE_EQ(rig.motion.Velocity(), -2000);
  // Beyond the range the speed collapses: per frame it becomes its own power of 0.6, so 2000 goes
  // to 95.6, 15.4 and 5.2 px/s, and the first frame moves 95.6 x 0.025 = 2.39.
  const double fling[] = {-25.4065, -25.7922, -25.9213};
  for (double want : fling) {
    rig.Frame();
    EXPECT_NEAR(rig.offset, want, 1e-4);
  }
  ASSERT_EQ(rig.motion.MotionState(), TAB_STATE_STOPING);
  // The glide back takes 0.4 s: frames 0, 15 and 16 of it.
  std::vector<double> glide;
  for (int i = 0; i < 17; ++i) {
    rig.Frame();
    glide.push_back(rig.offset);
  }
  EXPECT_NEAR(glide[0], -25.9213, 1e-4);
  EXPECT_NEAR(glide[15], -0.249, 1e-3);
  EXPECT_NEAR(glide[16], 0, 1e-9);
}

TEST(ListMotion, RubberBandWhileDraggingShowsTheBandedExcess) {
  Rig rig;
  rig.motion.TouchBegin(1, 0, 0, 0);
  // The part beyond the end counts as its power of 0.8, and 100 to the power of 0.8 is 39.8107.
  rig.motion.TouchMove(1, -100);
  EXPECT_NEAR(rig.motion.Target(), -39.8107, 1e-4);
}

TEST(ListMotion, PastTheEndCollapsesAndGlidesBackInFixedTime) {
  Rig rig;
  rig.offset = 820;
  const auto seen = rig.Drag({0, 30, 60});
  EXPECT_NEAR(seen[0], 823.7987, 1e-4);
  EXPECT_NEAR(seen[1], 829.463, 1e-3);
  const double fling[] = {831.8539, 832.2396, 832.3687};
  const double speeds[] = {95.6, 15.4, 5.2};
  for (int i = 0; i < 3; ++i) {
    rig.Frame();
    EXPECT_NEAR(rig.offset, fling[i], 1e-4);
    EXPECT_NEAR(rig.motion.Velocity(), speeds[i], 0.05);
  }
  // The glide back takes 17 frames, 0 to 16, for 12.4 px here just as for 25.9 px at the top: its
  // time is fixed, not its speed.
  for (int i = 0; i < 16; ++i) rig.Frame();
  EXPECT_GT(rig.offset, 820);
  rig.Frame();  // glide frame 16
  EXPECT_NEAR(rig.offset, 820, 1e-9);
}

TEST(ListMotion, ScrollToGlidesAlongTheEasingOrJumps) {
  Rig again;
  // The third argument is the present offset. A glide answers it unchanged and leaves the movement
  // to Step, while a jump answers the new offset, clamped to the range.
  EXPECT_EQ(again.motion.ScrollTo(400, 0.5, 0), 0);
  std::vector<double> glide;
  for (int i = 0; i <= 20; ++i) {
    again.Frame();
    glide.push_back(again.offset);
  }
  // Glide frame 0 shows the start, then every fifth frame.
  const double every_fifth[] = {0, 58.5786, 200, 341.4214, 400};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(glide[i * 5], every_fifth[i], 1e-4) << i;

  Rig jump;
  EXPECT_EQ(jump.motion.ScrollTo(5000, 0, 0), 820);
  EXPECT_EQ(jump.motion.MotionState(), TAB_STATE_STOP);
  EXPECT_EQ(jump.motion.ScrollTo(-30, -1, 820), 0);  // fewer than 0 s jump too
}

TEST(ListMotion, TouchStopsAFling) {
  Rig rig;
  rig.Drag({-100, -90, -80, -70, -60, -50});
  for (int i = 0; i < 5; ++i) rig.Frame();
  const double at = rig.offset;
  rig.motion.TouchBegin(2, 0, rig.offset, rig.clock);
  for (int i = 0; i < 10; ++i) rig.Frame();
  EXPECT_NEAR(rig.offset, at, 1e-9);
}

TEST(ListMotion, FrictionPerFrameMakesSlowFramesFlingFarther) {
  auto distance = [](double step) {
    Rig rig(kVerticalAxis, 100000);
    rig.motion.TouchBegin(1, 0, 0, 0);
    rig.motion.TouchMove(1, 20);
    rig.motion.TouchMove(1, 40);
    // No frame ran during the drag, so the fling starts at offset 0. Both runs slow down over the
    // same number of frames, and a frame twice as long covers twice the way; the limit of 100000
    // keeps the end out of it.
    rig.motion.Release(40, 0.04);  // 2000 px/s
    rig.Fling(step);
    return rig.offset;
  };
  const double ratio = distance(1.0 / 30) / distance(1.0 / 60);
  EXPECT_NEAR(ratio, 2.0, 0.1);
}

TEST(ListMotion, SlowReleaseStaysWhereTheFingerLeftIt) {
  Rig rig;
  rig.motion.TouchBegin(1, 0, 0, 0);
  for (int y = 1; y <= 40; ++y) rig.motion.TouchMove(1, y);
  rig.motion.Release(40, 1);
  EXPECT_EQ(rig.motion.MotionState(), TAB_NORMAL);
  EXPECT_EQ(rig.motion.Velocity(), 0);
  EXPECT_EQ(rig.motion.Target(), 40);
}

TEST(ListMotion, OtherTouchesAndADragInProgress) {
  Rig rig;
  ASSERT_TRUE(rig.motion.TouchBegin(1, 0, 0, 0));
  EXPECT_TRUE(rig.motion.TouchMove(1, 3));   // first movement: capture
  EXPECT_FALSE(rig.motion.TouchMove(1, 6));  // only once
  EXPECT_FALSE(rig.motion.TouchBegin(2, 50, 0, 0));
  EXPECT_FALSE(rig.motion.TouchMove(2, 500));
  EXPECT_EQ(rig.motion.Target(), 6);
  // Cancel gets the present offset and clamps it to the range: 900 becomes a target of 820, and
  // the state is TAB_NORMAL, so no fling follows.
  rig.motion.Cancel(900);
  EXPECT_FALSE(rig.motion.Follows(1));
  EXPECT_EQ(rig.motion.Target(), 820);  // eases back into range from where it stood
  EXPECT_EQ(rig.motion.MotionState(), TAB_NORMAL);
}

TEST(ListMotion, StepsThatAreNoNumberOrTooLong) {
  Rig rig;
  rig.motion.SetTarget(100);
  EXPECT_EQ(rig.motion.Step(0, -1), 0);
  EXPECT_EQ(rig.motion.Step(0, std::nan("")), 0);
  // A step of 5 s counts as 0.033 s: at 10 per second of the gap, 0.33 x 100 = 33. The two bad
  // steps above count as 0.
  EXPECT_NEAR(rig.motion.Step(0, 5), 33, 1e-9);
}

TEST(ListMotion, HorizontalRunsToMinusTheLimit) {
  Rig rig(kHorizontalAxis, 500);
  rig.motion.TouchBegin(1, 0, 0, 0);
  rig.motion.TouchMove(1, -100);
  EXPECT_EQ(rig.motion.Target(), -100);  // finger left: offset falls
  rig.motion.TouchMove(1, 100);
  EXPECT_NEAR(rig.motion.Target(), 39.8107, 1e-4);  // banded beyond the start
  rig.motion.TouchMove(1, -600);
  EXPECT_NEAR(rig.motion.Target(), -500 - 39.8107, 1e-4);
  rig.motion.Release(-600, 0.1);
  EXPECT_EQ(rig.motion.Target(), -500);
  // -600 px in 0.1 s would be -6000 px/s; the horizontal release speed stops at -3000.
  EXPECT_EQ(rig.motion.Velocity(), -3000);
  EXPECT_EQ(rig.motion.ScrollTo(-900, 0, 0), -500);
  EXPECT_EQ(rig.motion.ScrollTo(50, 0, 0), 0);
}

TEST(ListMotion, HorizontalFrictionAndStopSpeed) {
  Rig rig(kHorizontalAxis, 100000);
  // Starts halfway along the range, so the fling meets neither end and friction alone slows it:
  // -2000 x 0.925 = -1850.
  rig.offset = -50000;
  rig.motion.TouchBegin(1, 0, rig.offset, 0);
  rig.motion.TouchMove(1, -20);
  rig.motion.TouchMove(1, -40);
  rig.motion.Release(-40, 0.04);
  EXPECT_EQ(rig.motion.Velocity(), -2000);
  rig.Frame();
  EXPECT_NEAR(rig.motion.Velocity(), -1850, 1e-9);
  rig.Fling();
  EXPECT_EQ(rig.motion.Velocity(), 0);
  // The last fling frame was the first below 20 px/s.
  EXPECT_EQ(rig.motion.MotionState(), TAB_STATE_STOPING);
}

}  // namespace
}  // namespace racecore::controls
