#pragma once
// What every control behaviour of the widget library shares: its game, its
// widget, its settings, the message it posts to its owner and the grey-out.

#include <string>
#include <string_view>

#include "host/behaviour.h"
#include "host/page_manager.h"
#include "ui/controls/properties.h"

namespace racecore {

class Game;

namespace controls {

// Messages that controls post to their owner or send to each other.
namespace msg {
inline constexpr std::string_view BN_CLICK = "BN_CLICK";
inline constexpr std::string_view BN_CHECK = "BN_CHECK";
inline constexpr std::string_view BN_UNCHECK = "BN_UNCHECK";
inline constexpr std::string_view RADIO_CHECK = "RADIO_CHECK";
inline constexpr std::string_view RADIO_SETCHECK = "RADIO_SETCHECK";
inline constexpr std::string_view RADIO_ENABLE = "RADIO_ENABLE";
inline constexpr std::string_view RADIO_DISABLE = "RADIO_DISABLE";
inline constexpr std::string_view SLD_MOVE = "SLD_MOVE";
inline constexpr std::string_view TREE_EXPAND = "TREE_EXPAND";
inline constexpr std::string_view TREE_UNEXPAND = "TREE_UNEXPAND";
inline constexpr std::string_view TREE_SELECT_CHANGE = "TREE_SELECT_CHANGE";
inline constexpr std::string_view LBN_SELECT = "LBN_SELECT";
}  // namespace msg

// Codes of touch events injected into another control.
inline constexpr int EVENT_TOUCHBEGIN = kEventTouchBegin;
inline constexpr int EVENT_TOUCHMOVE = kEventTouchMove;
inline constexpr int EVENT_TOUCHEND = kEventTouchEnd;

// The tint of a greyed-out control.
inline constexpr double kGreyTint = 0.4;

// Base of the control behaviours.
class Control : public WidgetBehaviour {
 public:
  explicit Control(Game& game) : m_game(game) {}

 protected:
  Game& GetGame() const { return m_game; }
  // The control's settings, read from its widget.
  Properties Props() const { return Properties(m_game, m_object != nullptr ? m_object : GetWidget()); }
  // Takes the widget of an ID given to EventInit; the bound widget when the
  // ID names none.
  Widget* TakeWidget(double id);
  void Log(std::string_view line) const;
  void Show(std::string_view key) const;
  void Post(std::string_view message, double p0, double p1 = 0) const;
  void PlaySound(std::string_view file) const;
  // Input on and tint 1, or input off and tint 0.4, children included.
  void GreyOut(bool enable) const;
  double Clock() const;
  // The check rule of a radio shown by text keys, for `state` (0 normal,
  // 1 checked, 2 disabled): checking a normal radio tells its parent
  // RADIO_CHECK with its ID and, with `post`, its owner BN_CLICK; unchecking
  // a checked one shows `normal` again. Answers the new state.
  int CheckRadio(int state, bool check, bool post, std::string_view normal, std::string_view selected) const;
  // Hands the messages of the control's parent to `method` (a radio follows
  // its group's RADIO_SETCHECK).
  void FollowParent(Widget::SubscribedMethod method) const;

  Widget* m_object = nullptr;

 private:
  Game& m_game;
};

}  // namespace controls
}  // namespace racecore
