/*
 * Carries out the actions the controls share on one widget pointer, m_object, which is null until
 * a derived class sets it, for instance through TakeWidget. Calls that act on the widget do
 * nothing while it is null. Sound, log and clock go to the game and need no widget.
 */
#include "ui/controls/control.h"

#include "host/page_manager.h"
#include "scripts/game.h"

namespace racecore::controls {

Widget* Control::TakeWidget(double id) {
  Widget* widget = GetGame().engine.Pages().WidgetById(id);
  m_object = widget != nullptr ? widget : GetWidget();
  return m_object;
}

void Control::Log(std::string_view line) const { m_game.Log(line); }

void Control::Show(std::string_view key) const {
  if (m_object != nullptr) m_object->ShowKey(key);
}

void Control::Post(std::string_view message, double p0, double p1) const {
  if (m_object != nullptr) m_object->PostMessage(message, p0, p1);
}

// The state is passed in and answered, not stored, so the caller must keep the result; while the
// parent and the owner hear of the check, the caller's own state is still 0. State 2 matches
// neither branch and comes back unchanged.
int Control::CheckRadio(int state, bool check, bool post, std::string_view normal, std::string_view selected) const {
  if (m_object == nullptr) return state;
  if (check && state == 0) {
    if (Widget* parent = m_object->WidgetParent()) {
      m_object->SendToWidget(*parent, msg::RADIO_CHECK, static_cast<double>(m_object->WidgetId()), 0.0);
    }
    if (post) Post(msg::BN_CLICK, m_object->WidgetId());
    Show(selected);
    return 1;
  }
  if (!check && state == 1) {
    Show(normal);
    return 0;
  }
  return state;
}

void Control::FollowParent(Widget::SubscribedMethod method) const {
  if (m_object == nullptr) return;
  if (Widget* parent = m_object->WidgetParent()) m_object->Subscribe(parent->WidgetName(), std::move(method));
}

void Control::PlaySound(std::string_view file) const {
  if (!file.empty()) m_game.bridge.PlaySoundEffect(file, 0);
}

void Control::GreyOut(bool enable) const {
  if (m_object == nullptr) return;
  const double tint = enable ? 1.0 : kGreyTint;
  m_object->EnableInput(enable, true);
  m_object->SetTint(tint, tint, tint, 1, true);
}

double Control::Clock() const { return m_game.engine.Clock(); }

}  // namespace racecore::controls
