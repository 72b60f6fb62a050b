#pragma once
// Push button, hold button and check box.

#include <optional>
#include <string>

#include "ui/controls/control.h"

namespace racecore::controls {

inline constexpr int BUTTON_NORMAL = 0;
inline constexpr int BUTTON_PRESS = 1;
inline constexpr int STEER_BUTTON_NORMAL = 0;
inline constexpr int STEER_BUTTON_PRESS = 1;
inline constexpr int CHECKBOX_NORMAL = 0;
inline constexpr int CHECKBOX_CHECKED = 1;

// `button`: presses on touch-down and clicks (BN_CLICK with its ID) on a
// release inside.
class Button : public Control {
 public:
  explicit Button(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  void EventReleaseCapture() override;

  void SetID(double id) { m_ID = id; }
  double GetID() const { return m_ID; }
  void SetSymbol(std::string normal, std::string press);
  // Grey-out: input and tint.
  void EnableButton(bool enable);
  // Disabled look: input and the `disable` key.
  void Enable(bool enable);
  bool GetEnable() const { return m_bEnAble; }
  int State() const { return m_state; }

 private:
  void Look(int state);

  std::string m_normal;
  std::string m_press;
  std::string m_disable;
  std::string m_sound;
  int m_state = BUTTON_NORMAL;
  bool m_bTouchBegin = false;
  int m_touch = 0;  // the touch it captured
  bool m_bEnAble = true;
  double m_ID = -1;
};

// `steerbutton`: pressed while a finger holds it; pages poll IsPress.
class SteerButton : public Control {
 public:
  explicit SteerButton(Game& game) : Control(game) { DeclareTouchEntries(kTouchBegin | kTouchEnd); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  void EventReleaseCapture() override;

  bool IsPress() const { return m_state == STEER_BUTTON_PRESS; }
  void SetID(double id) { m_ID = id; }
  double GetID() const { return m_ID; }
  void SetSymbol(std::string normal, std::string press);
  void EnableButton(bool enable);
  bool GetEnable() const { return m_bEnAble; }

 private:
  std::string m_normal;
  std::string m_press;
  int m_state = STEER_BUTTON_NORMAL;
  bool m_bTouchBegin = false;
  int m_touch = 0;
  bool m_bEnAble = true;
  double m_ID = -1;
};

// `checkbox`: flips on touch-down and posts BN_CHECK or BN_UNCHECK (0, 0).
class CheckBox : public Control {
 public:
  explicit CheckBox(Game& game) : Control(game) { DeclareTouchEntries(kTouchBegin); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;

  // Sets the state silently.
  void Check(bool checked);
  // Sets the state and posts when it changes (or before the box was first set).
  void SetCheck(bool checked);
  bool GetCheck() const { return m_state == CHECKBOX_CHECKED; }

 private:
  void Set(bool checked);

  std::string m_normal;
  std::string m_checked;
  std::string m_sound;
  int m_state = CHECKBOX_NORMAL;
  bool m_bInit = false;
};

}  // namespace racecore::controls
