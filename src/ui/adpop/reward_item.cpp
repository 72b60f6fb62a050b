/*
 * Runs a list row that is both a button and a place to start scrolling. A touch is held from
 * touch-down; each move either updates the pressed look or hands the touch to the list, and a
 * release inside posts the click with the row's ID. The setters fill the row's named children and
 * can be called again when the row is reused for another game.
 */
#include "ui/adpop/reward_item.h"

#include <cmath>
#include <utility>

#include "host/page_manager.h"
#include "host/value.h"

namespace racecore::adpop {

int RewardItem::EventInit(int id, double, double) {
  TakeWidget(id);
  const controls::Properties props = Props();
  m_normal = props.Text("normal");
  m_press = props.Text("press");
  Look(false);
  // The widget's own id serves until the owner calls SetID.
  if (m_object != nullptr) m_ID = m_object->WidgetId();
  return 1;
}

void RewardItem::Look(bool pressed) {
  m_pressed = pressed;
  Show(pressed ? m_press : m_normal);
}

int RewardItem::EventTouchBegin(int id, double x, double y) {
  if (m_bTouchBegin || m_object == nullptr) return 1;
  Look(true);
  HoldTouch(id, x, y);
  return 1;
}

int RewardItem::EventTouchMove(int id, double x, double y) {
  // Only the touch the row follows moves it.
  if (!m_bTouchBegin || id != m_touch) return 1;
  // Without a list that accepts input the row keeps the touch, however far it moves.
  const bool listTakes = m_listbox != nullptr && m_listbox->IsInputEnabled();
  if (listTakes && (std::abs(x - m_touchX) > kDragStep || std::abs(y - m_touchY) > kDragStep)) {
    Look(false);
    // The list starts its drag where the finger is now.
    HandOver(x, y, x, y);
    return 1;
  }
  Look(m_object->ContainsPoint(x, y));
  // The step is measured from the last move, not from touch-down: 100, 103, 106 stays with the
  // row, while 100 to 105 hands over.
  m_touchX = x;
  m_touchY = y;
  return 1;
}

int RewardItem::EventTouchEnd(int id, double x, double y) {
  if (!m_bTouchBegin || id != m_touch) return 0;
  // Cleared before the release, so that an EventReleaseCapture raised by it would return at once.
  m_bTouchBegin = false;
  m_object->ReleaseTouch(m_touch);
  if (!m_object->ContainsPoint(x, y)) {
    Look(false);
    return 1;
  }
  Look(false);
  Log("RewardItem Down " + NumberText(m_ID));
  Post(controls::msg::BN_CLICK, m_ID);
  return 1;
}

void RewardItem::EventReleaseCapture() {
  if (!m_bTouchBegin) return;
  m_bTouchBegin = false;
  Look(false);
}

void RewardItem::ShowOnChild(std::string_view child, std::string_view key) const {
  Widget* widget = m_object != nullptr ? m_object->FindChild(child) : nullptr;
  if (widget == nullptr) {
    Log("rewarditem: no child " + std::string(child));
    return;
  }
  widget->ShowKey(key);
}

void RewardItem::SetIcon(std::string_view key) { ShowOnChild("icon_pop_game_icon", key); }
void RewardItem::SetTitle(std::string_view key) { ShowOnChild("text_pop_game_title", key); }
void RewardItem::SetDescription(std::string_view key) { ShowOnChild("text_pop_game_desc", key); }

void RewardItem::SetReward(std::string_view kind, double amount) {
  if (kind != "crystal" && kind != "gold") return;
  if (m_object == nullptr) return;
  Widget* icon = m_object->FindChild("icon_install_reward_type");
  Widget* value = m_object->FindChild("text_install_reward_value");
  // Both children are needed; with either missing, neither is changed.
  if (icon == nullptr || value == nullptr) {
    Log("rewarditem: no reward icon or amount label");
    return;
  }
  // A row is reused for another game: a reward shows again after a row without one.
  const bool shown = amount != 0;
  icon->SetShown(shown);
  value->SetShown(shown);
  if (!shown) return;
  icon->ShowKey(kind == "crystal" ? "pop_addia" : "pop_adgold");
  value->ShowPlainText(NumberText(amount));
}

void RewardItem::SetSymbol(std::string normal, std::string press) {
  m_normal = std::move(normal);
  m_press = std::move(press);
  // Going through Look also clears the pressed state, so the picture and IsPressed agree.
  Look(false);
}

void RewardItem::EnableButton(bool on) {
  m_bEnAble = on;
  GreyOut(on);
}

}  // namespace racecore::adpop
