/*
 * Implements three touch controls that load their picture keys in EventInit and then swap them as
 * their state changes. The push button and the hold button capture a touch on press and leave the
 * pressed state on release or when the capture is lost. The push button reports by posting a
 * click, the hold button by the state that pages read, and the check box by posting each flip made
 * by touch.
 */
#include "ui/controls/buttons.h"

#include <utility>

#include "host/page_manager.h"

namespace racecore::controls {

// --- button ---

int Button::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_press = props.Text("press");
  m_disable = props.Text("disable");
  m_sound = props.Text("sound");
  Look(BUTTON_NORMAL);
  if (m_object != nullptr) m_ID = m_object->WidgetId();
  return 1;
}

// Any state other than BUTTON_PRESS shows the normal picture.
void Button::Look(int state) {
  m_state = state;
  Show(state == BUTTON_PRESS ? m_press : m_normal);
}

int Button::EventTouchBegin(int id, double, double) {
  if (m_bTouchBegin) return 1;
  Look(BUTTON_PRESS);
  m_object->CaptureTouch(id);
  m_touch = id;
  m_bTouchBegin = true;
  return 1;
}

int Button::EventTouchMove(int, double x, double y) {
  if (!m_bTouchBegin) return 1;
  Look(m_object->ContainsPoint(x, y) ? BUTTON_PRESS : BUTTON_NORMAL);
  return 1;
}

int Button::EventTouchEnd(int, double x, double y) {
  if (!m_bTouchBegin) return 0;
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  // The normal picture is back before the click is posted, so a picture set by a click handler is
  // not overwritten here.
  Look(BUTTON_NORMAL);
  if (m_object->ContainsPoint(x, y)) {
    Post(msg::BN_CLICK, m_ID);
    PlaySound(m_sound);
  }
  return 1;
}

void Button::EventReleaseCapture() {
  if (!m_bTouchBegin) return;
  m_bTouchBegin = false;
  Look(BUTTON_NORMAL);
}

void Button::SetSymbol(std::string normal, std::string press) {
  m_normal = std::move(normal);
  m_press = std::move(press);
  // Only the picture changes, not m_state: on a held button the new pressed picture appears with
  // the next move inside it.
  Show(m_normal);
}

void Button::EnableButton(bool enable) {
  m_bEnAble = enable;
  GreyOut(enable);
}

void Button::Enable(bool enable) {
  m_bEnAble = enable;
  if (m_object == nullptr) return;
  m_object->EnableInput(enable, true);
  if (enable) {
    Show(m_normal);
  } else if (!m_disable.empty()) {
    Show(m_disable);
  }
}

// --- steerbutton ---

int SteerButton::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_press = props.Text("press");
  Show(m_normal);
  m_state = STEER_BUTTON_NORMAL;
  if (m_object != nullptr) m_ID = m_object->WidgetId();
  return 1;
}

// No move entry is declared for this control, so a finger that slides off still counts as holding
// until it lifts or the capture is lost.
int SteerButton::EventTouchBegin(int id, double, double) {
  if (m_bTouchBegin) return 1;
  m_state = STEER_BUTTON_PRESS;
  Show(m_press);
  m_object->CaptureTouch(id);
  m_touch = id;
  m_bTouchBegin = true;
  return 1;
}

int SteerButton::EventTouchEnd(int, double, double) {
  if (!m_bTouchBegin) return 0;
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  m_state = STEER_BUTTON_NORMAL;
  Show(m_normal);
  return 1;
}

void SteerButton::EventReleaseCapture() {
  // The second test matters during EventTouchEnd, where m_bTouchBegin is already false but the
  // state is still pressed while the touch is released. A capture event arriving then resets the
  // state, and the lines after the release merely repeat that.
  if (!m_bTouchBegin && m_state != STEER_BUTTON_PRESS) return;
  m_bTouchBegin = false;
  m_state = STEER_BUTTON_NORMAL;
  Show(m_normal);
}

void SteerButton::SetSymbol(std::string normal, std::string press) {
  m_normal = std::move(normal);
  m_press = std::move(press);
  Show(m_normal);
}

void SteerButton::EnableButton(bool enable) {
  m_bEnAble = enable;
  GreyOut(enable);
}

// --- checkbox ---

int CheckBox::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_checked = props.Text("checked");
  m_sound = props.Text("sound");
  Show(m_normal);
  m_state = CHECKBOX_NORMAL;
  return 1;
}

void CheckBox::Set(bool checked) {
  m_state = checked ? CHECKBOX_CHECKED : CHECKBOX_NORMAL;
  Show(checked ? m_checked : m_normal);
}

// The box flips at touch-down and captures nothing, so there is no release to wait for. The sound
// goes with checking, not with unchecking.
int CheckBox::EventTouchBegin(int, double, double) {
  const bool check = m_state != CHECKBOX_CHECKED;
  Set(check);
  Post(check ? msg::BN_CHECK : msg::BN_UNCHECK, 0);
  if (check) PlaySound(m_sound);
  m_bInit = true;
  return 1;
}

void CheckBox::Check(bool checked) { Set(checked); }

void CheckBox::SetCheck(bool checked) {
  // Returns early only if the state already matches and m_bInit is set. On a fresh box the first
  // SetCheck(false) therefore posts BN_UNCHECK and a second one posts nothing. Check leaves
  // m_bInit alone, so a SetCheck after it can still post the same state.
  if (checked ? (m_state == CHECKBOX_CHECKED && m_bInit) : (m_state == CHECKBOX_NORMAL && m_bInit)) return;
  Set(checked);
  Post(checked ? msg::BN_CHECK : msg::BN_UNCHECK, 0);
  m_bInit = true;
}

}  // namespace racecore::controls
