// List buttons in rows cloned into a list, and the scroll bar beside the
// fifteen-row list (limit 1200).

#include "ui/controls/list_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control_rig.h"
#include "ui/controls/buttons.h"
#include "ui/controls/lists.h"
#include "ui/controls/scrollbar.h"

namespace racecore::controls {
namespace {

using testing::ControlRig;
using testing::Posted;

constexpr double kFrame = 0.025;

// The rows: `count` clones of the template, each button given its row index
// and the list.
std::vector<Widget*> FillRows(ControlRig& rig, int count) {
  std::vector<Widget*> buttons;
  for (int i = 0; i < count; ++i) {
    Widget* row = rig.W("row_template").CloneInto(rig.W("list"));
    Widget* button = row->FindChild("row_btn");
    auto* behaviour = dynamic_cast<ListButton*>(button->GetBehaviour());
    // The ID is what BN_CLICK carries as its first number; the list link is where a drag too long
    // for a click is handed to.
    behaviour->SetID(i);
    behaviour->SetListBox(&rig.W("list"));
    buttons.push_back(button);
  }
  // Laid out once after the last clone, because the rows have no places before that and the tests
  // touch the buttons by screen position.
  rig.B<ListBox>("list").CalcLayout();
  return buttons;
}

ListButton& Behaviour(Widget* button) { return *dynamic_cast<ListButton*>(button->GetBehaviour()); }

class ScaledItems : public ::testing::TestWithParam<double> {};

TEST_P(ScaledItems, ReleasedInPlaceClicksWithItsId) {
  ControlRig rig("w_list_items", GetParam());
  const auto buttons = FillRows(rig, 10);
  rig.session.ui.TapAt(1, buttons[1]->ScreenPosition());
  EXPECT_EQ(rig.Take(), (std::vector<Posted>{{"row_btn", "BN_CLICK", 1, 0}}));
  EXPECT_EQ(Behaviour(buttons[1]).State(), BUTTON_NORMAL);
}

// The limit of 8 px is held per axis, in screen pixels at both scales: 8 and 8 is 11.3 px away yet
// stays with the button, and 9 on one axis is enough to hand over.
TEST_P(ScaledItems, EightPixelsStayPressedNineHandOver) {
  const struct {
    double dx, dy;
    bool handed;
  } cases[] = {{8, 8, false}, {-8, -8, false}, {9, 0, true}, {0, 9, true}, {0, -9, true}, {-9, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    ControlRig rig("w_list_items", GetParam());
    const auto buttons = FillRows(rig, 10);
    auto& list = rig.B<ListBox>("list");
    const Point2 at = buttons[1]->ScreenPosition();
    const Point2 to{at.x + c.dx, at.y + c.dy};
    rig.Down(1, at);
    rig.Move(1, to);
    EXPECT_EQ(Behaviour(buttons[1]).State(), c.handed ? BUTTON_NORMAL : BUTTON_PRESS);
    EXPECT_EQ(list.Motion().Dragging(), c.handed && c.dy != 0);
    if (c.handed) {
      // The list counts the drag from where the finger went down, not from the hand-over: 9 px up
      // gives a target of 9, while 9 px down runs beyond the top and shrinks to 9 to the power of
      // 0.8, about 5.8.
      EXPECT_EQ(list.Motion().Target(), c.dy < 0 ? -std::pow(-c.dy, 0.8) : c.dy);
    }
    rig.Up(1, to);
    // A hand-over never clicks; the list takes the end (a tap for it when the
    // finger stayed within its tap window).
    std::vector<Posted> posted = rig.Take();
    if (c.handed) {
      for (const Posted& p : posted) EXPECT_NE(p.name, "BN_CLICK");
    } else {
      EXPECT_EQ(posted, (std::vector<Posted>{{"row_btn", "BN_CLICK", 1, 0}}));
    }
    EXPECT_FALSE(list.Motion().Dragging());
  }
}

TEST_P(ScaledItems, ReleaseOutsideAndDroppedCapture) {
  ControlRig rig("w_list_items", GetParam());
  const auto buttons = FillRows(rig, 10);
  auto& button = Behaviour(buttons[0]);
  // The row's button is 80 high: 6 px beyond its top edge is still within 8 px of the start.
  const Point2 at = buttons[0]->ScreenPosition();
  const double top = at.y + buttons[0]->Extent().height / 2;
  // Starting 2 px inside the edge makes the move to 6 px outside exactly 8 px, so the button keeps
  // the touch. It shows normal while the finger is outside, pressed again on return, and the
  // release outside posts nothing.
  rig.Down(1, {at.x, top - 2});
  rig.Move(1, {at.x, top + 6});
  EXPECT_EQ(button.State(), BUTTON_NORMAL);
  rig.Move(1, {at.x, top - 1});
  EXPECT_EQ(button.State(), BUTTON_PRESS);
  rig.Move(1, {at.x, top + 5});
  rig.Up(1, {at.x, top + 5});
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(button.State(), BUTTON_NORMAL);
  EXPECT_EQ(dynamic_cast<headless::HeadlessWidget*>(buttons[0])->Key(), "lb_n");

  rig.Down(2, at);
  // A dropped capture resets the button at once; the end that arrives later answers 0 and must not
  // click.
  rig.DropAllCaptures();
  EXPECT_EQ(button.State(), BUTTON_NORMAL);
  EXPECT_EQ(button.EventTouchEnd(2, at.x, at.y), 0);
  EXPECT_TRUE(rig.Take().empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledItems, ::testing::Values(1.0, 0.5));

TEST(ListItems, DetachedRowDropsItsButtonsTouch) {
  ControlRig rig("w_list_items");
  const auto buttons = FillRows(rig, 3);
  rig.Down(1, buttons[0]->ScreenPosition());
  EXPECT_EQ(Behaviour(buttons[0]).State(), BUTTON_PRESS);
  // The row is detached, not the button itself: the removal has to reach the widgets below it, or
  // the button would stay pressed.
  buttons[0]->WidgetParent()->DetachSelf();
  EXPECT_EQ(Behaviour(buttons[0]).State(), BUTTON_NORMAL);
  rig.Up(1, buttons[0]->ScreenPosition());
  EXPECT_TRUE(rig.Take().empty());
}

TEST(ListItems, WithoutAListADragEndsTheTouch) {
  ControlRig rig("w_list_items");
  Widget* row = rig.W("row_template").CloneInto(rig.W("list"));
  Widget* button = row->FindChild("row_btn");
  rig.B<ListBox>("list").CalcLayout();
  const Point2 at = button->ScreenPosition();
  rig.Down(1, at);
  rig.Move(1, {at.x, at.y + 9});
  // Coming back to the start does not take the touch up again. With no list to hand it to, the
  // touch ended at the 9 px move.
  rig.Move(1, {at.x, at.y});
  rig.Up(1, at);
  EXPECT_TRUE(rig.Take().empty());
  EXPECT_EQ(Behaviour(button).State(), BUTTON_NORMAL);
}

TEST(ListItems, ListOfAnotherKindLinksNothing) {
  ControlRig rig("w_list_items");
  Widget* row = rig.W("row_template").CloneInto(rig.W("list"));
  auto& button = Behaviour(row->FindChild("row_btn"));
  button.SetListBox(row);
  EXPECT_EQ(button.GetListBox(), nullptr);
  button.SetListBox(&rig.W("list"));
  EXPECT_EQ(button.GetListBox(), &rig.W("list"));
  button.Enable(false);
  EXPECT_EQ(dynamic_cast<headless::HeadlessWidget*>(row->FindChild("row_btn"))->Key(), "lb_n");
  EXPECT_FALSE(row->FindChild("row_btn")->IsInputEnabled());
}

// The bar beside the fifteen-row list.
struct BarRig : ControlRig {
  explicit BarRig(double scale = 1) : ControlRig("w_list_bar", scale) {
    // The links run both ways: the list moves the thumb, and the bar scrolls the list. Both must
    // stand before CalcLayout, so that the limit of 1200 reaches the bar.
    B<ListBox>("list").SetScrollBar(&W("bar"));
    B<ScrollBarV>("bar").Attach(&W("list"));
    B<ListBox>("list").CalcLayout();
  }
  double Thumb() { return W("thumb").LayoutPosition().y; }
  double Offset() { return W("list").ScrollOffset().y; }
};

TEST(ScrollBar, ThumbFollowsTheList) {
  BarRig rig;
  EXPECT_DOUBLE_EQ(rig.B<ListBox>("list").Limit(), 1200);
  // Thumb height is track x view / (limit + view): 400 x 400 / 1600 = 100. That leaves a travel of
  // 300, from 150 down to -150, so offset 600 puts it at 0.
  EXPECT_DOUBLE_EQ(rig.W("thumb").LayoutExtent().height, 100);
  EXPECT_DOUBLE_EQ(rig.Thumb(), 150);
  rig.B<ListBox>("list").ScrollToPos(600, 0);
  EXPECT_DOUBLE_EQ(rig.Thumb(), 0);
  rig.B<ListBox>("list").ScrollToPos(1200, 0);
  EXPECT_DOUBLE_EQ(rig.Thumb(), -150);
  // SetScrollPos does not clamp, so the thumb leaves the track by the same ratio: 150 + 300 x 40 /
  // 1200 = 160.
  rig.B<ListBox>("list").SetScrollPos(-40);
  rig.Frames(1, kFrame);
  EXPECT_DOUBLE_EQ(rig.Thumb(), 160);
}

TEST(ScrollBar, TapOnTheTrackMovesTheList) {
  for (const double scale : {1.0, 0.5}) {
    BarRig rig(scale);
    const Point2 c = rig.Centre("bar");
    const double half = rig.W("bar").Extent().height / 2;
    const struct {
      double y;
      double offset;
    } cases[] = {{c.y + half - 1, 0}, {c.y, 600 * scale}, {c.y - half + 1, 1200 * scale}};
    // The touched point becomes the thumb's centre, held within its travel: 1 px from the top edge
    // still means offset 0. Offsets are screen pixels, so the limit is 1200 x scale.
    for (const auto& t : cases) {
      rig.session.ui.TapAt(1, {c.x, t.y});
      EXPECT_NEAR(rig.Offset(), t.offset, 1e-9) << scale << " at " << t.y;
      rig.Frames(3, kFrame);  // the list holds the offset the bar gave it
      EXPECT_NEAR(rig.Offset(), t.offset, 1e-6);
    }
  }
}

TEST(ScrollBar, DragPastEitherEndStopsAtIt) {
  BarRig rig;
  const Point2 c = rig.Centre("bar");
  rig.Drag(1, {c, {c.x, c.y + 500}}, kFrame);
  EXPECT_DOUBLE_EQ(rig.Thumb(), 150);
  EXPECT_NEAR(rig.Offset(), 0, 1e-9);
  rig.Drag(1, {c, {c.x, c.y - 500}}, kFrame);
  EXPECT_DOUBLE_EQ(rig.Thumb(), -150);
  EXPECT_NEAR(rig.Offset(), 1200, 1e-9);
}

TEST(ScrollBar, FittingListAndBadInput) {
  BarRig rig;
  auto& bar = rig.B<ScrollBarV>("bar");
  // A list that fits has limit 0; the bar keeps 1 as the smallest value, which gives a thumb of
  // nearly full height, 399.0.
  bar.SetMaxScroll(0);
  EXPECT_EQ(bar.MaxScroll(), 1);
  EXPECT_DOUBLE_EQ(rig.W("thumb").LayoutExtent().height, 400.0 * 400 / 401);
  bar.SetMaxScroll(std::nan(""));
  bar.ScrollToPos(std::numeric_limits<double>::infinity());
  EXPECT_EQ(bar.MaxScroll(), 1);
  EXPECT_EQ(rig.Logs().size(), 2u);
  // A thumb that fills the track has no travel: touches move nothing.
  rig.W("thumb").SetLayoutExtent(20, 400);
  rig.B<ListBox>("list").ScrollToPos(300, 0);
  rig.session.ui.TapAt(1, rig.Centre("bar"));
  EXPECT_EQ(rig.Offset(), 300);
  // A list of another kind is not attached.
  bar.Attach(&rig.W("thumb"));
  rig.B<ListBox>("list").SetScrollBar(&rig.W("row0"));
  // Both calls with a wrong widget are refused with a log line each, on top of the two from the
  // bad numbers.
  EXPECT_EQ(rig.Logs().size(), 4u);
}

}  // namespace
}  // namespace racecore::controls
