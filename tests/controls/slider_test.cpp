// Sliders 200 long, horizontal and vertical, at scale 1 and 0.5.

#include "ui/controls/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "control_rig.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;

class ScaledSlider : public ::testing::TestWithParam<double> {};

// The ratio is (along + 100) / 200 held to 0-1: 50 gives 150 / 200 = 0.75, and 180 gives 1.4,
// which becomes 1. Offsets are multiplied by the scale to get touch points, so both scales must
// yield the same ratios.
TEST_P(ScaledSlider, RatioAlongEitherAxis) {
  const double scale = GetParam();
  const struct {
    const char* slider;
    double along;  // layout units from the centre along the axis
    double ratio;
  } cases[] = {
      {"slider_h", -100, 0},  {"slider_h", 0, 0.5},  {"slider_h", 100, 1}, {"slider_h", 180, 1}, {"slider_h", -300, 0},
      {"slider_h", 50, 0.75}, {"slider_v", -100, 0}, {"slider_v", 0, 0.5}, {"slider_v", 100, 1}, {"slider_v", 140, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slider) + " at " + std::to_string(c.along));
    ControlRig rig("w_slider", scale);
    const Point2 centre = rig.Centre(c.slider);
    const bool horizontal = std::string(c.slider) == "slider_h";
    const Point2 at{centre.x + (horizontal ? c.along * scale : 0), centre.y + (horizontal ? 0 : c.along * scale)};
    // Down at the centre, dragged to the point (the edge itself is taken by a drag too).
    rig.Down(1, centre);
    // Points such as 180 lie beyond the slider's end. They are reached by dragging from the
    // centre, where the press is sure to land.
    rig.Move(1, at);
    rig.Up(1, at);
    auto& slider = rig.B<Slider>(c.slider);
    EXPECT_DOUBLE_EQ(slider.GetRatio(), c.ratio);
    EXPECT_DOUBLE_EQ(*rig.W(c.slider).ClipSeek("ani_fill"), c.ratio);
    // Down, move and up post once each, even in the cases where the move stays at the centre and
    // the ratio doesn't change.
    EXPECT_EQ(rig.Take().size(), 3u);
  }
}

// The slider starts at 0.8 with its fill clip paused at that position. A tap at the centre sets
// 0.5 on the press and again on the release. The posts carry the id and 0, so a listener has to
// read the ratio from the slider.
TEST_P(ScaledSlider, TapPostsTwiceWithOneRatio) {
  ControlRig rig("w_slider", GetParam());
  auto& slider = rig.B<Slider>("slider_h");
  EXPECT_EQ(slider.GetRatio(), 0.8);
  EXPECT_EQ(*rig.W("slider_h").ClipSeek("ani_fill"), 0.8);
  EXPECT_TRUE(rig.W("slider_h").ClipPaused("ani_fill"));
  rig.Tap("slider_h");
  const double id = rig.W("slider_h").WidgetId();
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"slider_h", "SLD_MOVE", id, 0}, {"slider_h", "SLD_MOVE", id, 0}}));
  EXPECT_DOUBLE_EQ(slider.GetRatio(), 0.5);
}

TEST_P(ScaledSlider, SecondFingerChangesNothing) {
  const double scale = GetParam();
  ControlRig rig("w_slider", scale);
  const Point2 c = rig.Centre("slider_h");
  // The first finger gives (-50 + 100) / 200 = 0.25. If the second were followed, the ratio would
  // become 0.95 and a second post would appear.
  rig.Down(1, {c.x - 50 * scale, c.y});
  rig.Down(2, {c.x + 90 * scale, c.y});
  EXPECT_DOUBLE_EQ(rig.B<Slider>("slider_h").GetRatio(), 0.25);
  EXPECT_EQ(rig.Take().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledSlider, ::testing::Values(1.0, 0.5));

TEST(Slider, SetRatioClampsAndRefusesNoNumbers) {
  ControlRig rig("w_slider");
  auto& slider = rig.B<Slider>("slider_h");
  slider.SetRatio(1.3);
  EXPECT_EQ(slider.GetRatio(), 1);
  slider.SetRatio(-0.2);
  EXPECT_EQ(slider.GetRatio(), 0);
  slider.SetRatio(0.3);
  // Infinity is refused like NaN, not clamped to 1. Each refusal keeps the old ratio and writes
  // one log line, hence the two logs below.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    slider.SetRatio(bad);
    EXPECT_EQ(slider.GetRatio(), 0.3);
  }
  EXPECT_EQ(rig.Logs().size(), 2u);
  EXPECT_TRUE(rig.Take().empty());
}

TEST(Slider, NoExtentAlongItsAxisKeepsTheRatio) {
  ControlRig rig("w_slider");
  // With a width of 0 there is no length to divide the touch offset by, so the touch must leave
  // 0.3 in place. The handlers are called directly, without going through the rig's touch
  // delivery.
  rig.W("slider_h").SetLayoutExtent(0, 20);
  auto& slider = rig.B<Slider>("slider_h");
  slider.SetRatio(0.3);
  const Point2 c = rig.Centre("slider_h");
  slider.EventTouchBegin(1, c.x + 10, c.y);
  slider.EventTouchEnd(1, c.x + 10, c.y);
  EXPECT_EQ(slider.GetRatio(), 0.3);
}

TEST(Slider, DroppedCaptureForgetsTheTouch) {
  ControlRig rig("w_slider");
  const Point2 c = rig.Centre("slider_h");
  rig.Down(1, c);
  rig.DropAllCaptures();
  rig.Take();
  auto& slider = rig.B<Slider>("slider_h");
  // Had the touch still been remembered, this release at the right end would set the ratio to 1
  // and post. It must answer 0 and leave the 0.5 from the press.
  EXPECT_EQ(slider.EventTouchEnd(1, c.x + 100, c.y), 0);
  EXPECT_EQ(slider.GetRatio(), 0.5);
  EXPECT_TRUE(rig.Take().empty());
}

}  // namespace
}  // namespace racecore::controls
