#pragma once
// `rewarditem`: a row of the ad pop-up's reward list. It presses and clicks
// like a push button (posting BN_CLICK with its game index) and hands a drag
// of more than 4 units in one step over to its list.

#include <string>
#include <string_view>

#include "ui/controls/list_items.h"

namespace racecore::adpop {

class RewardItem : public controls::ListItemControl {
 public:
  // A step of more than this many units in x or y hands the touch to the list.
  static constexpr double kDragStep = 4;

  explicit RewardItem(Game& game) : ListItemControl(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the touch away: normal look, the touch forgotten.
  void EventReleaseCapture() override;

  void SetID(double id) { m_ID = id; }
  double GetID() const { return m_ID; }
  void SetIcon(std::string_view key);
  void SetTitle(std::string_view key);
  void SetDescription(std::string_view key);
  // The reward's icon and amount; an amount of 0 hides both, another kind than
  // "crystal" or "gold" changes nothing.
  void SetReward(std::string_view kind, double amount);
  void SetSymbol(std::string normal, std::string press);
  // Input and tint (1, or 0.4 greyed) of the row and its children.
  void EnableButton(bool on);
  bool IsPressed() const { return m_pressed; }
  bool IsEnabled() const { return m_bEnAble; }

 private:
  void Look(bool pressed);
  void ShowOnChild(std::string_view child, std::string_view key) const;

  std::string m_normal;
  std::string m_press;
  bool m_pressed = false;
  bool m_bEnAble = true;
  double m_ID = -1;
};

}  // namespace racecore::adpop
