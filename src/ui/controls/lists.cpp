/*
 * Runs a scrolling list by joining a widget to a ListMotion. EventActive lays out the children and
 * sets the scroll limit; touches then go to the motion, and Update moves the widget one step per
 * call and lets a linked scroll bar follow. The widget holds the current offset and the motion
 * only the target, so both must be set when the list is placed directly. For radios the list also
 * passes a check on to its group.
 */
#include "ui/controls/lists.h"

#include <cmath>
#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/controls/radios.h"
#include "ui/controls/scrollbar.h"

namespace racecore::controls {

int ListBox::Init() {
  m_object = GetWidget();
  m_motion.SetSpeedFactor(Props().Number("Speed", 2));
  return 0;
}

int ListBox::EventInit(int, double, double) {
  // Only a radio list joins the children it already has; AddChild joins a new child in a list of
  // any kind.
  if (m_kind != ListKind::kRadio || m_object == nullptr) return 1;
  for (int i = 0; i < m_object->ChildCount(); ++i) {
    if (Widget* child = m_object->ChildAt(i)) Join(*child);
  }
  return 1;
}

// Links both ways: the list hears the child's messages, and a ListItem learns which list to hand
// drags to. Callers must have checked m_object.
void ListBox::Join(Widget& child) {
  m_object->Subscribe(child.WidgetName(), [this](std::string_view message, const Value& p0, const Value& p1) {
    return Event_Radio_Check(message, p0, p1);
  });
  if (auto* item = dynamic_cast<ListItem*>(child.GetBehaviour())) item->SetListBox(m_object);
}

void ListBox::AddChild(Widget& child) {
  // No layout is done here; the new child gets its place and counts towards the limit at the next
  // CalcLayout.
  if (m_object == nullptr || !m_object->AttachChild(child)) return;
  Join(child);
}

int ListBox::Event_Radio_Check(std::string_view message, const Value& p0, const Value&) {
  if (message == msg::RADIO_CHECK && m_object != nullptr) UncheckOthers(GetGame().engine.Pages(), *m_object, p0);
  return 0;
}

int ListBox::EventActive() {
  CalcLayout();
  return 1;
}

void ListBox::CalcLayout() {
  // Sends the list back to its first row: unless a fling or glide is running, the following Update
  // calls ease it there.
  m_motion.ResetTarget();
  if (m_object == nullptr) return;
  const Properties props = Props();
  double margin = props.Number("Margin", 6);
  m_fMargin = margin;
  const double yOffset = props.Number("YOffset", 0);
  const auto [lw, lh] = m_object->LayoutExtent();
  const auto [sw, sh] = m_object->Extent();
  const double layoutLength = Horizontal() ? lw : lh;
  const double screenLength = Horizontal() ? sw : sh;
  double limit = 0;
  // Keeps the scale below from dividing by zero.
  if (layoutLength > 0 && std::isfinite(layoutLength)) {
    const double s = screenLength / layoutLength;
    // Child positions count from the middle of the list, so a length of 400 starts at 200 for a
    // vertical list, going down, and at -200 for a horizontal one, going right.
    const double start = Horizontal() ? -layoutLength / 2 : layoutLength / 2;
    double depth = 0;
    for (int i = 0; i < m_object->ChildCount(); ++i) {
      Widget* child = m_object->ChildAt(i);
      if (child == nullptr || !child->IsShown()) continue;
      const auto [cw, ch] = child->LayoutExtent();
      const auto [csw, csh] = child->Extent();
      // Two sums run side by side: depth in layout units places the children, limit in screen
      // pixels measures the content. With margin 6, scale 2 and children 50 high (100 on screen),
      // the default case adds 12 + 100 + 12 = 124 per child; ten children on an 800 pixel list
      // leave 1240 - 800 = 440 to scroll.
      limit += margin * s;
      depth += margin;
      switch (m_kind) {
        case ListKind::kHorizontal:
          child->SetLayoutPosition(start + depth + cw / 2, yOffset);
          depth += cw + margin;
          limit += csw + margin * s;
          break;
        // Rows take the margin once, before each child, so neighbours stand 6 apart instead of 12
        // at the default margin.
        case ListKind::kRows:
          child->SetLayoutPosition(0, start - (depth + ch / 2));
          depth += ch;
          limit += ch * s;
          break;
        default:
          child->SetLayoutPosition(0, start - (depth + ch / 2));
          depth += ch + margin;
          limit += csh + margin * s;
          break;
      }
    }
    limit -= screenLength;
  }
  // Content shorter than the list gives a negative limit, which becomes 0; the negated test also
  // catches NaN.
  if (!(limit > 0)) limit = 0;
  m_motion.SetLimit(limit);
  if (Horizontal()) {
    m_object->SetScrollRange(-limit, 0);
  } else {
    m_object->SetScrollRange(0, limit);
  }
  m_object->RecomputeLayout();
  if (m_scroll != nullptr) {
    if (auto* bar = dynamic_cast<ScrollBarV*>(m_scroll->GetBehaviour())) bar->SetMaxScroll(limit);
  }
  if (m_kind == ListKind::kRows) Log("hei" + NumberText(lh) + "wid" + NumberText(lw));
}

void ListBox::SetScrollBar(Widget* bar) {
  if (bar == nullptr || dynamic_cast<ScrollBarV*>(bar->GetBehaviour()) == nullptr) {
    Log("list " + (m_object != nullptr ? m_object->WidgetName() : std::string()) + ": " +
        (bar != nullptr ? bar->WidgetName() : std::string("nothing")) + " is no scroll bar, not linked");
    return;
  }
  // The bar learns the limit at the next CalcLayout, not here.
  m_scroll = bar;
}

double ListBox::GetScrollPos() const {
  if (m_object == nullptr) return 0;
  const auto [x, y] = m_object->ScrollOffset();
  return Horizontal() ? x : y;
}

void ListBox::SetOffset(double offset) {
  if (m_object == nullptr) return;
  const auto [x, y] = m_object->ScrollOffset();
  if (Horizontal()) {
    m_object->SetScrollOffset(offset, y);
  } else {
    m_object->SetScrollOffset(x, offset);
  }
}

void ListBox::UpdateScrollbar(double offset) {
  if (m_scroll == nullptr) return;
  if (auto* bar = dynamic_cast<ScrollBarV*>(m_scroll->GetBehaviour())) bar->ScrollToPos(offset);
}

void ListBox::ScrollToPos(double offset, double seconds) {
  // A NaN would stay in the target and spoil the offset of later frames.
  if (!std::isfinite(offset) || !std::isfinite(seconds)) {
    Log("list: ScrollToPos(" + NumberText(offset) + ", " + NumberText(seconds) + ") refused");
    return;
  }
  const double now = m_motion.ScrollTo(offset, seconds, GetScrollPos());
  // A jump is applied at once; a glide is left to the following Update calls. With limit 440, a
  // jump to 500 lands on 440.
  if (seconds <= 0) {
    SetOffset(now);
    UpdateScrollbar(now);
  }
}

void ListBox::SetScrollPos(double offset) {
  if (!std::isfinite(offset)) {
    Log("list: SetScrollPos(" + NumberText(offset) + ") refused");
    return;
  }
  // Without the new target, the next easing step would pull the list back towards the old one. The
  // offset is not clamped here.
  m_motion.SetTarget(offset);
  SetOffset(offset);
}

int ListBox::EventTouchBegin(int id, double x, double y) {
  m_motion.TouchBegin(id, Along(x, y), GetScrollPos(), Clock());
  return 1;
}

int ListBox::EventTouchMove(int id, double x, double y) {
  if (m_motion.TouchMove(id, Along(x, y)) && m_object != nullptr) m_object->CaptureTouch(id);
  return 1;
}

int ListBox::EventTouchEnd(int id, double x, double y) {
  if (!m_motion.Follows(id) || m_object == nullptr) return 1;
  const double moved = m_motion.Displacement(Along(x, y));
  // Compares only the end point with the touch-down, along the list's axis, so a finger that
  // wanders off and returns to within 10 pixels still taps.
  if (ListMotion::InTapWindow(moved)) {
    for (int i = 0; i < m_object->ChildCount(); ++i) {
      Widget* child = m_object->ChildAt(i);
      if (child == nullptr || !child->ContainsPoint(x, y)) continue;
      m_motion.EndOnTap();
      m_object->ReleaseTouch(id);
      // The index counts hidden children too, as it is the child's place in the widget. The first
      // child that contains the point wins; a tap that hits none falls through to Release.
      Post(msg::LBN_SELECT, Horizontal() ? child->WidgetId() : 0, i);
      return 1;
    }
  }
  m_motion.Release(Along(x, y), Clock());
  m_object->ReleaseTouch(id);
  return 1;
}

void ListBox::EventReleaseCapture() { m_motion.Cancel(GetScrollPos()); }

int ListBox::Update(double seconds) {
  // Starts from the widget's own offset, so a position set by SetScrollPos is carried on from
  // there.
  const double next = m_motion.Step(GetScrollPos(), seconds);
  SetOffset(next);
  UpdateScrollbar(next);
  return 0;
}

}  // namespace racecore::controls
