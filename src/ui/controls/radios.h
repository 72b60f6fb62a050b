#pragma once
// Radio buttons and the group box that keeps its radios exclusive.

#include <string>

#include "host/value.h"
#include "ui/controls/control.h"

namespace racecore {
class PageManager;
}

namespace racecore::controls {

inline constexpr int RADIO_NORMAL = 0;
inline constexpr int RADIO_CHECKED = 1;
inline constexpr int RADIO_DISABLE = 2;
inline constexpr int MATERIAL_RADIO_NORMAL = 0;
inline constexpr int MATERIAL_RADIO_CHECKED = 1;
inline constexpr int MATERIAL_RADIO_DISABLE = 2;

// `radiobutton`: checks on touch-down, tells its parent (RADIO_CHECK) and
// its owner (BN_CLICK); greys out when disabled.
class RadioButton : public Control {
 public:
  explicit RadioButton(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int, double, double) override { return 1; }
  int EventTouchEnd(int, double, double) override { return 1; }

  void SetCheck(bool check, bool post = false);
  void Enable(bool enable);
  int Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value& p1);
  int State() const { return m_state; }

 private:
  std::string m_normal;
  std::string m_selected;
  std::string m_sound;
  int m_state = RADIO_NORMAL;
};

// `mradiobutton`: a radio shown by skin materials; every check reports.
class MRadioButton : public Control {
 public:
  explicit MRadioButton(Game& game) : Control(game) { DeclareTouchEntries(kTouchBegin); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;

  void SetCheck(bool check);
  void Enable(bool enable);
  int Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value& p1);
  int State() const { return m_state; }

 private:
  void Material(const std::string& name) const;

  std::string m_normal;
  std::string m_selected;
  std::string m_disable;
  std::string m_sound;
  int m_state = MATERIAL_RADIO_NORMAL;
};

// `groupbox`: on a child's RADIO_CHECK tells every other child RADIO_SETCHECK (0).
class GroupBox : public Control {
 public:
  explicit GroupBox(Game& game) : Control(game) {}

  int EventInit(int id, double p0, double p1) override;
  // Attaches a radio and takes its messages.
  void AddChild(Widget& child);
  int Event_Radio_Check(std::string_view message, const Value& p0, const Value& p1);
};

// Sends RADIO_SETCHECK (0, 0) to every child of `group` not named like the
// widget whose ID is `checked`; nothing when the ID names no widget.
void UncheckOthers(PageManager& pages, Widget& group, const Value& checked);

}  // namespace racecore::controls
