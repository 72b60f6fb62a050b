/*
 * Lets a control inside a list take a touch first and give it up once it turns into a drag.
 * Touch-down captures the touch, a move beyond a threshold passes it to the linked list through
 * HandOver, and a release that comes first counts as a tap. m_bTouchBegin tells whether a touch is
 * held, and the touch handlers depend on it. EventInit must have bound m_object before touches
 * arrive, since holding and handing over use it unchecked.
 */
#include "ui/controls/list_items.h"

#include <cmath>
#include <utility>

#include "host/page_manager.h"
#include "ui/controls/buttons.h"

namespace racecore::controls {

// --- both items ---

void ListItemControl::SetListBox(Widget* list) {
  // A refused widget leaves an earlier link in place.
  if (list == nullptr || dynamic_cast<ListBox*>(list->GetBehaviour()) == nullptr) {
    Log("list item: " + (list != nullptr ? list->WidgetName() : std::string("nothing")) + " is no list, not linked");
    return;
  }
  m_listbox = list;
}

void ListItemControl::HoldTouch(int id, double x, double y) {
  m_object->CaptureTouch(id);
  m_touch = id;
  m_bTouchBegin = true;
  m_touchX = x;
  m_touchY = y;
}

void ListItemControl::HandOver(double dx, double dy, double x, double y) {
  // Cleared before the release, so that an EventReleaseCapture arriving during it finds no held
  // touch.
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  if (m_listbox == nullptr) return;
  m_listbox->CaptureTouch(m_touch);
  // The touch-down must come first, because the list ignores moves of a touch it has not begun to
  // follow.
  m_object->InjectEvent(*m_listbox, 1, EVENT_TOUCHBEGIN, m_touch, dx, dy);
  m_object->InjectEvent(*m_listbox, 1, EVENT_TOUCHMOVE, m_touch, x, y);
}

// --- listbutton ---

int ListButton::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_press = props.Text("press");
  Look(BUTTON_NORMAL);
  if (m_object != nullptr) m_ID = m_object->WidgetId();
  return 1;
}

void ListButton::Look(int state) {
  m_state = state;
  Show(state == BUTTON_PRESS ? m_press : m_normal);
}

int ListButton::EventTouchBegin(int id, double x, double y) {
  if (m_bTouchBegin) return 1;
  Look(BUTTON_PRESS);
  HoldTouch(id, x, y);
  return 1;
}

int ListButton::EventTouchMove(int, double x, double y) {
  if (!m_bTouchBegin) return 1;
  // Measured from the touch-down: from 100, a move to 108 is still a press and 109 hands over.
  // Passing the touch-down point on lets the list count those 9 pixels as part of the drag.
  if (std::abs(x - m_touchX) > 8 || std::abs(y - m_touchY) > 8) {
    Look(BUTTON_NORMAL);
    HandOver(m_touchX, m_touchY, x, y);
    return 1;
  }
  Look(m_object->ContainsPoint(x, y) ? BUTTON_PRESS : BUTTON_NORMAL);
  return 1;
}

int ListButton::EventTouchEnd(int, double x, double y) {
  // Answers 0 after a hand-over too, since the touch is no longer this button's.
  if (!m_bTouchBegin) return 0;
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  Look(BUTTON_NORMAL);
  if (m_object->ContainsPoint(x, y)) Post(msg::BN_CLICK, m_ID);
  return 1;
}

void ListButton::EventReleaseCapture() {
  if (!m_bTouchBegin) return;
  m_bTouchBegin = false;
  Look(BUTTON_NORMAL);
}

void ListButton::SetSymbol(std::string normal, std::string press) {
  m_normal = std::move(normal);
  m_press = std::move(press);
  Show(m_normal);
}

// --- listradiobutton ---

int ListRadioButton::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_selected = props.Text("selected");
  m_disable = props.Text("disable");
  Show(m_normal);
  m_state = RADIO_NORMAL;
  // Needs the widget bound above, as the parent is found through it; without a parent the radio
  // follows no group.
  FollowParent([this](std::string_view message, const Value& p0, const Value& p1) {
    return Event_Radio_SetCheck(message, p0, p1);
  });
  return 1;
}

int ListRadioButton::Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value&) {
  if (message != msg::RADIO_SETCHECK) return 0;
  // A value that is not a bool unchecks. The owner gets no BN_CLICK for a change that comes from
  // the group.
  SetCheck(std::holds_alternative<bool>(p0) && std::get<bool>(p0), false);
  return 1;
}

void ListRadioButton::SetCheck(bool check, bool post) {
  m_state = CheckRadio(m_state, check, post, m_normal, m_selected);
}

void ListRadioButton::Enable(bool enable) {
  if (m_object == nullptr) return;
  if (enable) {
    // Enabling acts only on a disabled radio, so it can't clear a check. Disabling does drop the
    // check, and enabling afterwards gives a normal radio.
    if (m_state != RADIO_DISABLE) return;
    m_state = RADIO_NORMAL;
    Show(m_normal);
    Post(msg::RADIO_ENABLE, m_object->WidgetId());
  } else {
    m_state = RADIO_DISABLE;
    Show(m_disable);
    Post(msg::RADIO_DISABLE, m_object->WidgetId());
  }
}

void ListRadioButton::SetSymbol(std::string normal, std::string) {
  m_normal = std::move(normal);
  Show(m_normal);
}

int ListRadioButton::EventTouchBegin(int id, double x, double y) {
  if (m_bTouchBegin) return 1;
  HoldTouch(id, x, y);
  return 1;
}

int ListRadioButton::EventTouchMove(int, double x, double y) {
  if (!m_bTouchBegin) return 1;
  // The reference point moves along with each small step, so this tests a single step: 100, 103,
  // 106 stays a tap, while 106 to 111 hands over. Down and move are then injected at the same
  // point, so the list's drag starts from there without a jump.
  if (std::abs(x - m_touchX) > 4 || std::abs(y - m_touchY) > 4) {
    HandOver(x, y, x, y);
    return 1;
  }
  m_touchX = x;
  m_touchY = y;
  return 1;
}

int ListRadioButton::EventTouchEnd(int, double x, double y) {
  if (!m_bTouchBegin) return 0;
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  // Tapping a checked radio changes nothing; it is unchecked through SetCheck.
  if (m_object->ContainsPoint(x, y) && m_state == RADIO_NORMAL) SetCheck(true, true);
  return 1;
}

}  // namespace racecore::controls
