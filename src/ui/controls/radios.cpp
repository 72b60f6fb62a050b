/*
 * Runs radio buttons and the group that keeps one of them checked. A touched button checks itself
 * and reports its widget ID to its parent as RADIO_CHECK; the group's handler passes that ID to
 * UncheckOthers, which sends RADIO_SETCHECK to the siblings, and their handlers uncheck them. The
 * buttons hold their own state and the group stores none, so exclusiveness rests on these messages
 * alone.
 */
#include "ui/controls/radios.h"

#include "host/page_manager.h"
#include "scripts/game.h"

namespace racecore::controls {

namespace {

// A subscribed radio handler's check: only the boolean true checks.
bool IsTrue(const Value& v) { return std::holds_alternative<bool>(v) && std::get<bool>(v); }

}  // namespace

// The sender is found by ID but left out by name, so names must be unique within a group: a
// sibling with the sender's name would be skipped too and keep its check.
void UncheckOthers(PageManager& pages, Widget& group, const Value& checked) {
  const std::optional<double> id = ValueNumber(checked);
  Widget* sender = id ? pages.WidgetById(*id) : nullptr;
  if (sender == nullptr) return;
  const std::string name = sender->WidgetName();
  for (int i = 0; i < group.ChildCount(); ++i) {
    Widget* child = group.ChildAt(i);
    if (child == nullptr || child->WidgetName() == name) continue;
    // The receiving handlers test p0 with IsTrue, which accepts only a bool, so the number 0.0
    // unchecks; 1.0 would uncheck as well.
    group.SendToWidget(*child, msg::RADIO_SETCHECK, 0.0, 0.0);
  }
}

// --- radiobutton ---

int RadioButton::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_selected = props.Text("selected");
  m_sound = props.Text("sound");
  Show(m_normal);
  m_state = RADIO_NORMAL;
  FollowParent([this](std::string_view message, const Value& p0, const Value& p1) {
    return Event_Radio_SetCheck(message, p0, p1);
  });
  return 1;
}

void RadioButton::SetCheck(bool check, bool post) { m_state = CheckRadio(m_state, check, post, m_normal, m_selected); }

// One field holds both the check and the disabled state, so a checked radio that is disabled and
// enabled again goes 1, 2, 0 and has lost its check. A call that changes nothing posts nothing.
void RadioButton::Enable(bool enable) {
  if (m_object == nullptr) return;
  if (enable && m_state == RADIO_DISABLE) {
    m_state = RADIO_NORMAL;
    GreyOut(true);
    Post(msg::RADIO_ENABLE, m_object->WidgetId());
  } else if (!enable && m_state != RADIO_DISABLE) {
    m_state = RADIO_DISABLE;
    GreyOut(false);
    Post(msg::RADIO_DISABLE, m_object->WidgetId());
  }
}

int RadioButton::Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value&) {
  if (message != msg::RADIO_SETCHECK) return 0;
  // Passes false for post, unlike a touch, which passes true: this check comes from a message, not
  // from the user.
  SetCheck(IsTrue(p0), false);
  return 1;
}

int RadioButton::EventTouchBegin(int, double, double) {
  // A touch on a checked or disabled radio changes nothing but still answers 1. The editor checks
  // without the sound.
  if (m_state == RADIO_NORMAL) {
    SetCheck(true, true);
    if (!GetGame().engine.IsEditor()) PlaySound(m_sound);
  }
  return 1;
}

// --- mradiobutton ---

int MRadioButton::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_normal = props.Text("normal");
  m_selected = props.Text("selected");
  m_disable = props.Text("disable");
  m_sound = props.Text("sound");
  Material(m_normal);
  m_state = MATERIAL_RADIO_NORMAL;
  FollowParent([this](std::string_view message, const Value& p0, const Value& p1) {
    return Event_Radio_SetCheck(message, p0, p1);
  });
  return 1;
}

void MRadioButton::Material(const std::string& name) const {
  if (m_object != nullptr) m_object->SetSkinMaterial(name);
}

// Checking reports even when the button is already checked; unchecking is silent, so the siblings
// a group unchecks don't set off further rounds of RADIO_CHECK.
void MRadioButton::SetCheck(bool check) {
  if (m_object == nullptr) return;
  if (check) {
    if (Widget* parent = m_object->WidgetParent()) {
      // The ID travels as a double because UncheckOthers reads it back with ValueNumber. The
      // parent and the owner are told before the state and material change, so anything they run
      // during these calls still sees the old state.
      m_object->SendToWidget(*parent, msg::RADIO_CHECK, static_cast<double>(m_object->WidgetId()), 0.0);
    }
    Post(msg::BN_CLICK, m_object->WidgetId());
    m_state = MATERIAL_RADIO_CHECKED;
    Material(m_selected);
  } else {
    m_state = MATERIAL_RADIO_NORMAL;
    Material(m_normal);
  }
}

// Same transitions as RadioButton::Enable, but shown by swapping the material instead of greying
// out.
void MRadioButton::Enable(bool enable) {
  if (m_object == nullptr) return;
  if (enable && m_state == MATERIAL_RADIO_DISABLE) {
    m_state = MATERIAL_RADIO_NORMAL;
    Material(m_normal);
    Post(msg::RADIO_ENABLE, m_object->WidgetId());
  } else if (!enable && m_state != MATERIAL_RADIO_DISABLE) {
    m_state = MATERIAL_RADIO_DISABLE;
    Material(m_disable);
    Post(msg::RADIO_DISABLE, m_object->WidgetId());
  }
}

int MRadioButton::Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value&) {
  if (message != msg::RADIO_SETCHECK) return 0;
  SetCheck(IsTrue(p0));
  return 1;
}

int MRadioButton::EventTouchBegin(int, double, double) {
  // Has to be read before SetCheck overwrites m_state. Touching a checked button reports again but
  // plays no sound.
  const bool wasNormal = m_state == MATERIAL_RADIO_NORMAL;
  SetCheck(true);
  if (wasNormal) PlaySound(m_sound);
  return 1;
}

// --- groupbox ---

int GroupBox::EventInit(int id, double, double) {
  TakeWidget(id);
  if (m_object == nullptr) return 1;
  // Covers the children present at this moment; one that joins later has to come through AddChild
  // to be heard.
  for (int i = 0; i < m_object->ChildCount(); ++i) {
    if (Widget* child = m_object->ChildAt(i)) {
      m_object->Subscribe(child->WidgetName(), [this](std::string_view message, const Value& p0, const Value& p1) {
        return Event_Radio_Check(message, p0, p1);
      });
    }
  }
  return 1;
}

void GroupBox::AddChild(Widget& child) {
  // A child that could not be attached gets no subscription.
  if (m_object == nullptr || !m_object->AttachChild(child)) return;
  m_object->Subscribe(child.WidgetName(), [this](std::string_view message, const Value& p0, const Value& p1) {
    return Event_Radio_Check(message, p0, p1);
  });
}

// Answers 0 even for the message it acts on, whereas the buttons' handlers answer 1 for theirs.
int GroupBox::Event_Radio_Check(std::string_view message, const Value& p0, const Value&) {
  if (message == msg::RADIO_CHECK && m_object != nullptr) UncheckOthers(GetGame().engine.Pages(), *m_object, p0);
  return 0;
}

}  // namespace racecore::controls
