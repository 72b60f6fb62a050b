// The list boxes through touches and frames: the ten-row list (limit 820),
// its twin at scale 0.5, the horizontal list, the pop-up's list and the radio list.

#include "ui/controls/lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "control_rig.h"
#include "ui/controls/list_items.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;

constexpr double kFrame = 0.025;

double Offset(ControlRig& rig, std::string_view list = "list") { return rig.W(list).ScrollOffset().y; }

std::vector<Point2> Column(std::initializer_list<double> ys) {
  std::vector<Point2> points;
  for (double y : ys) points.push_back({0, y});
  return points;
}

// Rows are 100 high with a margin of 6 above and below, so they stand 112 apart. The limit is
// content less view, in screen pixels: (1120 - 300) x 1 = 820, and (1120 - 600) x 0.5 = 260. Row
// positions stay in layout units, the first one 56 below the view's top.
TEST(ListLayout, TenRowsAtEitherScale) {
  const struct {
    const char* page;
    double scale;
    double limit;
    double firstRow;
  } cases[] = {{"w_list", 1, 820, 94}, {"w_list_half", 0.5, 260, 244}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    ControlRig rig(c.page, c.scale);
    auto& list = rig.B<ListBox>("list");
    EXPECT_DOUBLE_EQ(list.Limit(), c.limit);
    for (int i = 0; i < 10; ++i) {
      EXPECT_DOUBLE_EQ(rig.W("row" + std::to_string(i)).LayoutPosition().y, c.firstRow - 112 * i) << i;
      EXPECT_DOUBLE_EQ(rig.W("row" + std::to_string(i)).LayoutPosition().x, 0);
    }
    EXPECT_EQ(rig.W("list").ScrollRange(), std::make_pair(0.0, c.limit));
    EXPECT_GE(rig.W("list").RecomputeCount(), 1);
    EXPECT_EQ(Offset(rig), 0);
  }
}

// The layout passes over a hidden row without moving it: row 2 takes the place at -18, where row 1
// still stands, so the tap has to pass over row 1 as well.
TEST(ListLayout, HiddenRowsTakeNoRoomButCountInTheIndex) {
  ControlRig rig("w_list");
  rig.W("row1").SetShown(false);
  auto& list = rig.B<ListBox>("list");
  list.CalcLayout();
  EXPECT_DOUBLE_EQ(list.Limit(), 820 - 112);
  EXPECT_DOUBLE_EQ(rig.W("row2").LayoutPosition().y, 94 - 112);
  EXPECT_DOUBLE_EQ(rig.W("row1").LayoutPosition().y, 94 - 112);  // kept its place
  // A tap where row 2 now stands selects it by its index among all rows.
  rig.session.ui.TapAt(1, rig.Centre("row2"));
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"list", "LBN_SELECT", 0, 2}}));
}

// A height of 0 stops the layout before it touches a row: row 3 keeps the 9 it was given, and with
// a limit of 0 the frames leave the offset at 0.
TEST(ListLayout, NoLayoutExtentPlacesNothing) {
  ControlRig rig("w_list");
  rig.W("list").SetLayoutExtent(400, 0);
  rig.W("row3").SetLayoutPosition(7, 9);
  auto& list = rig.B<ListBox>("list");
  list.CalcLayout();
  EXPECT_EQ(list.Limit(), 0);
  EXPECT_EQ(rig.W("row3").LayoutPosition().y, 9);
  rig.Frames(3, kFrame);
  EXPECT_EQ(Offset(rig), 0);
}

// The same drag as in the motion's own test, now from widget touches through the list to the
// widget's offset; the equal numbers show that the list adds nothing of its own.
TEST(ListDrag, DragThenFlingToRest) {
  ControlRig rig("w_list");
  rig.Drag(1, Column({-100, -90, -80, -70, -60, -50}), kFrame);
  EXPECT_NEAR(Offset(rig), 27.1191, 1e-4);
  auto& list = rig.B<ListBox>("list");
  EXPECT_DOUBLE_EQ(list.Motion().Velocity(), 800);
  const double fling[] = {46.2191, 64.4596, 81.8793};
  for (double want : fling) {
    rig.Frames(1, kFrame);
    EXPECT_NEAR(Offset(rig), want, 1e-4);
  }
  // Three frames ran above, so these 92 make 95 and the fling still slides; the next one is frame
  // 96 and brings it to rest.
  rig.Frames(92, kFrame);  // the fling lasts 96 frames
  EXPECT_EQ(list.Motion().MotionState(), TAB_STATE_AUTO_SLIDE);
  rig.Frames(1, kFrame);
  EXPECT_EQ(list.Motion().MotionState(), TAB_STATE_STOPING);
  EXPECT_NEAR(Offset(rig), 446.4568, 1e-4);
  rig.Frames(30, kFrame);
  EXPECT_NEAR(Offset(rig), 446.4568, 1e-4);
  EXPECT_TRUE(rig.Take().empty());
}

TEST(ListDrag, EachFrameOfTheDragFollowsTheFinger) {
  ControlRig rig("w_list");
  const double expected[] = {2.5, 6.875, 12.6562, 19.4922, 27.1191};
  rig.Down(1, {0, -100});
  for (int i = 0; i < 5; ++i) {
    rig.Move(1, {0, -90.0 + 10 * i});
    rig.Frames(1, kFrame);
    EXPECT_NEAR(Offset(rig), expected[i], 1e-4) << i;
  }
}

TEST(ListDrag, RubberBandAtTheTop) {
  ControlRig rig("w_list");
  const double expected[] = {-9.9527, -17.4172, -23.0156};
  // The offset starts at the top, and moving down 100 px asks for -100, which the band turns into
  // -39.8107; a frame closes a quarter of that, -9.9527.
  rig.Down(1, {0, 0});
  for (double want : expected) {
    rig.Move(1, {0, -100});
    rig.Frames(1, kFrame);
    EXPECT_NEAR(Offset(rig), want, 1e-4);
  }
  auto& list = rig.B<ListBox>("list");
  EXPECT_NEAR(list.Motion().Target(), -39.8107, 1e-4);
  rig.Up(1, {0, -100});
  // The finger lay still after its first move, yet the release flings: the speed comes from the
  // whole touch and not from the last move alone.
  EXPECT_DOUBLE_EQ(list.Motion().Velocity(), -2000);
  const double fling[] = {-25.4065, -25.7922, -25.9213};
  for (double want : fling) {
    rig.Frames(1, kFrame);
    EXPECT_NEAR(Offset(rig), want, 1e-4);
  }
  std::vector<double> glide;
  for (int i = 0; i < 17; ++i) {
    rig.Frames(1, kFrame);
    glide.push_back(Offset(rig));
  }
  EXPECT_NEAR(glide[0], -25.9213, 1e-4);
  EXPECT_NEAR(glide[15], -0.249, 1e-3);
  EXPECT_NEAR(glide[16], 0, 1e-9);
}

TEST(ListDrag, PastTheEndFromRest) {
  ControlRig rig("w_list");
  auto& list = rig.B<ListBox>("list");
  list.ScrollToPos(820, 0);
  EXPECT_EQ(Offset(rig), 820);
  // Beyond the end 30 px count as 30 to the power of 0.8, 15.2: the first frame reaches 820 + 15.2
  // / 4 = 823.8, the second 829.463.
  rig.Drag(1, Column({0, 30, 60}), kFrame);
  EXPECT_NEAR(Offset(rig), 829.463, 1e-3);
  const double fling[] = {831.8539, 832.2396, 832.3687};
  const double speeds[] = {95.6, 15.4, 5.2};
  for (int i = 0; i < 3; ++i) {
    rig.Frames(1, kFrame);
    EXPECT_NEAR(Offset(rig), fling[i], 1e-4);
    EXPECT_NEAR(list.Motion().Velocity(), speeds[i], 0.05);
  }
  rig.Frames(16, kFrame);
  EXPECT_GT(Offset(rig), 820);
  rig.Frames(1, kFrame);
  EXPECT_NEAR(Offset(rig), 820, 1e-9);
}

TEST(ListDrag, ScrollToPosGlidesOrJumps) {
  ControlRig rig("w_list");
  auto& list = rig.B<ListBox>("list");
  list.ScrollToPos(400, 0.5);
  const double every_fifth[] = {0, 58.5786, 200, 341.4214, 400};
  for (int i = 0; i <= 20; ++i) {
    rig.Frames(1, kFrame);
    if (i % 5 == 0) {
      EXPECT_NEAR(Offset(rig), every_fifth[i / 5], 1e-4) << i;
    }
  }
  list.ScrollToPos(5000, 0);
  EXPECT_EQ(Offset(rig), 820);
  list.ScrollToPos(100, -2);  // fewer than 0 s: a jump too
  EXPECT_EQ(Offset(rig), 100);
  EXPECT_EQ(list.GetScrollPos(), 100);
}

TEST(ListDrag, TouchStopsAFling) {
  ControlRig rig("w_list");
  rig.Drag(1, Column({-100, -90, -80, -70, -60, -50}), kFrame);
  rig.Frames(4, kFrame);
  const double at = Offset(rig);
  // Down alone, without movement, has to stop the fling. The first touch has ended, so touch 2 is
  // accepted.
  rig.Down(2, {0, 0});
  rig.Frames(10, kFrame);
  EXPECT_NEAR(Offset(rig), at, 1e-9);
}

TEST(ListDrag, FlingGoesAboutTwiceAsFarAtThirtyFramesAsAtSixty) {
  auto distance = [](double frame) {
    ControlRig rig("w_list");
    // The drag runs at 1/60 s in both runs so that they release at the same speed, and 18 px is
    // short enough for the flings to end before the limit of 820.
    rig.Drag(1, Column({-100, -94, -88, -82}), 1.0 / 60);
    const double from = Offset(rig);
    rig.Frames(400, frame);
    return Offset(rig) - from;
  };
  EXPECT_NEAR(distance(1.0 / 30) / distance(1.0 / 60), 2.0, 0.1);
}

// The distance counts along the list's axis and in screen pixels: 30 px sideways is still a tap,
// and the bound lies between 9 and 10 at both scales. The event carries 0 and the row index.
TEST(ListTap, NinePixelsAlongTheAxisIsATap) {
  const struct {
    double dx, dy;
    bool tap;
  } cases[] = {{0, 0, true}, {0, 9, true}, {0, -9, true}, {0, 10, false}, {0, -10, false}, {30, 0, true}};
  for (const double scale : {1.0, 0.5}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(scale) + ": " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
      ControlRig rig(scale == 1 ? "w_list" : "w_list_half", scale);
      const Point2 row = rig.Centre("row2");
      rig.Down(1, row);
      rig.Move(1, {row.x + c.dx, row.y + c.dy});
      rig.Up(1, {row.x + c.dx, row.y + c.dy});
      const std::vector<Posted> want =
          c.tap ? std::vector<Posted>{{"list", "LBN_SELECT", 0, 2}} : std::vector<Posted>{};
      EXPECT_EQ(rig.Take(), want);
    }
  }
}

TEST(ListTap, GapBetweenRowsIsNoTap) {
  ControlRig rig("w_list");
  // Between row 0 (bottom at 44) and row 1 (top at 32).
  rig.session.ui.TapAt(1, {0, 38});
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(rig.B<ListBox>("list").Motion().MotionState(), TAB_NORMAL);
}

TEST(ListTouches, OtherTouchesAreIgnored) {
  ControlRig rig("w_list");
  rig.Down(1, {0, -100});
  rig.Move(1, {0, -80});
  rig.Down(2, {0, 0});    // a drag holds the list
  rig.Move(2, {0, 100});  // not the touch it follows
  rig.Up(2, {0, 100});
  auto& list = rig.B<ListBox>("list");
  // Still 20, from -100 to -80 by touch 1; had touch 2 counted, the target would have moved.
  EXPECT_EQ(list.Motion().Target(), 20);
  EXPECT_TRUE(list.Motion().Dragging());
  rig.Up(1, {0, -80});
  EXPECT_FALSE(list.Motion().Dragging());
}

TEST(ListTouches, DroppedCaptureEndsTheDragInPlace) {
  ControlRig rig("w_list");
  rig.Down(1, {0, -100});
  rig.Move(1, {0, -60});
  rig.Frames(4, kFrame);
  rig.DropAllCaptures();
  // After four frames the offset is about 27.3 on its way to 40. The drop ends the drag at that
  // place, so later frames must not carry the list on to 40.
  const double at = Offset(rig);
  rig.Up(1, {0, -100});  // too late: no tap, no fling
  rig.Frames(40, kFrame);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_NEAR(Offset(rig), at, 1e-9);
  auto& list = rig.B<ListBox>("list");
  EXPECT_FALSE(list.Motion().Dragging());
  EXPECT_EQ(list.Motion().Velocity(), 0);
}

TEST(ListOperations, RefusedNumbers) {
  ControlRig rig("w_list");
  auto& list = rig.B<ListBox>("list");
  list.ScrollToPos(300, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  list.ScrollToPos(nan, 0);
  // Infinity is refused like a non-number and not clamped to the limit. The five calls leave a log
  // line each and the offset as it was.
  list.ScrollToPos(inf, 0);
  list.ScrollToPos(100, nan);
  list.SetScrollPos(nan);
  list.SetScrollPos(-inf);
  EXPECT_EQ(Offset(rig), 300);
  EXPECT_EQ(rig.Logs().size(), 5u);
  // Steps that are no time count as 0.
  list.Update(-1);
  list.Update(nan);
  EXPECT_EQ(Offset(rig), 300);
  list.SetScrollPos(-40);  // unclamped, at once
  EXPECT_EQ(Offset(rig), -40);
}

TEST(ListOperations, LayoutReturnsToTheTop) {
  ControlRig rig("w_list");
  auto& list = rig.B<ListBox>("list");
  list.ScrollToPos(500, 0);
  list.CalcLayout();
  rig.Frames(200, kFrame);
  EXPECT_NEAR(Offset(rig), 0, 1e-6);
}

// The horizontal list runs the other way, from 0 down to minus the limit. A column is 112 wide
// with its margins: 5 x 112 - 300 = 260, times the scale. Layout sets x from -94 on, and y stays
// 5.
TEST(HorizontalList, LayoutTapAndFling) {
  for (const double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    ControlRig rig("w_listh", scale);
    auto& list = rig.B<ListBox>("hlist");
    // Five columns of 100 with margins 6: 560 layout units in a view of 300.
    EXPECT_DOUBLE_EQ(list.Limit(), 260 * scale);
    EXPECT_EQ(rig.W("hlist").ScrollRange(), std::make_pair(-260 * scale, 0.0));
    for (int i = 0; i < 5; ++i) {
      EXPECT_DOUBLE_EQ(rig.W("col" + std::to_string(i)).LayoutPosition().x, -150 + 56 + 112 * i);
      EXPECT_DOUBLE_EQ(rig.W("col" + std::to_string(i)).LayoutPosition().y, 5);
    }
    rig.Tap("col2");
    // Unlike the vertical list, which posts 0, this one puts the item's widget ID before the
    // index.
    EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"hlist", "LBN_SELECT", double(rig.W("col2").WidgetId()), 2}}));
    // A swipe to the left lowers the offset; its speed caps at 3000.
    const Point2 c = rig.Centre("hlist");
    // 40 px in one frame is 1600 px/s, and twice that is 3200, so the cap applies. One frame of
    // friction leaves 0.925 of 3000, 2775.
    rig.Drag(1, {c, {c.x - 40, c.y}}, kFrame);
    EXPECT_DOUBLE_EQ(list.Motion().Velocity(), -3000);
    rig.Frames(1, kFrame);
    EXPECT_NEAR(list.Motion().Velocity(), -2775, 1e-9);
    rig.Frames(300, kFrame);
    EXPECT_NEAR(rig.W("hlist").ScrollOffset().x, -260 * scale, 1e-6);
  }
}

TEST(RowsList, RowsOneMarginApart) {
  ControlRig rig("w_listrows");
  auto& list = rig.B<ListBox>("adlist");
  // Content 3 x (6 + 100) = 318 against a view of 200.
  EXPECT_DOUBLE_EQ(list.Limit(), 118);
  // A row takes one margin and its height, 106, where the ten-row list takes 112. The first centre
  // lies 6 + 50 below the top edge at 100.
  EXPECT_DOUBLE_EQ(rig.W("row0").LayoutPosition().y, 100 - 56);
  EXPECT_DOUBLE_EQ(rig.W("row1").LayoutPosition().y, 100 - 162);
  EXPECT_DOUBLE_EQ(rig.W("row2").LayoutPosition().y, 100 - 268);
  list.CalcLayout();
  // The layout logs the view's height and width, here 200 and 400, and the test holds that text
  // fixed.
  EXPECT_EQ(rig.Logs().back(), "hei200wid400");
}

int CheckedRadios(ControlRig& rig) {
  int checked = 0;
  for (int i = 1; i <= 3; ++i) {
    checked += rig.B<ListRadioButton>("lradio" + std::to_string(i)).State() == RADIO_CHECKED ? 1 : 0;
  }
  return checked;
}

TEST(RadioList, OneCheckedWhateverIsTouched) {
  for (const double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    ControlRig rig("w_radiolist", scale);
    const int order[] = {2, 1, 1, 3, 2};
    for (int i : order) {
      rig.Tap("lradio" + std::to_string(i));
      EXPECT_EQ(CheckedRadios(rig), 1);
      EXPECT_EQ(rig.B<ListRadioButton>("lradio" + std::to_string(i)).State(), RADIO_CHECKED);
    }
    // BN_CLICK only for the taps that checked: the second tap on lradio1 posted nothing.
    EXPECT_EQ(rig.Take().size(), 4u);
    // The second argument says whether to post BN_CLICK; the other radios are unchecked in either
    // case.
    rig.B<ListRadioButton>("lradio3").SetCheck(true, false);
    EXPECT_EQ(CheckedRadios(rig), 1);
    EXPECT_TRUE(rig.Take().empty());
    rig.B<ListRadioButton>("lradio1").SetCheck(true, true);
    EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"lradio1", "BN_CLICK", double(rig.W("lradio1").WidgetId()), 0}}));
    EXPECT_EQ(CheckedRadios(rig), 1);
  }
}

TEST(RadioList, SlowDragChecksQuickDragScrolls) {
  for (const double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    ControlRig rig("w_radiolist", scale);
    const Point2 c = rig.Centre("lradio1");
    // At most 4 px per event: stays on the radio and checks on release.
    rig.Drag(1, {c, {c.x, c.y + 4}, {c.x + 4, c.y + 8}, {c.x + 4, c.y + 12}}, kFrame);
    EXPECT_EQ(rig.B<ListRadioButton>("lradio1").State(), RADIO_CHECKED);
    EXPECT_EQ(rig.Take().size(), 1u);
    // 5 px in one event: the list takes the drag.
    const Point2 d = rig.Centre("lradio2");
    // The jump of 5 px comes first, so the list follows the remaining 40 px and scrolls, while
    // lradio2 gives up its press without checking.
    rig.Drag(2, {d, {d.x, d.y + 5}, {d.x, d.y + 25}, {d.x, d.y + 45}}, kFrame);
    EXPECT_EQ(rig.B<ListRadioButton>("lradio2").State(), RADIO_NORMAL);
    EXPECT_TRUE(rig.Take().empty());
    EXPECT_GT(rig.W("radiolist").ScrollOffset().y, 0);
    // A disabled radio does not check, but its quick drag still scrolls.
    auto& third = rig.B<ListRadioButton>("lradio3");
    third.Enable(false);
    EXPECT_EQ(rig.W("lradio3").Key(), "lr_d");
    // Disabled stays disabled: the tap neither checks the radio nor changes its state.
    rig.Tap("lradio3");
    EXPECT_EQ(third.State(), RADIO_DISABLE);
  }
}

}  // namespace
}  // namespace racecore::controls
