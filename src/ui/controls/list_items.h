#pragma once
// Controls inside a list: `listbutton` presses and clicks like a push
// button, `listradiobutton` checks on a release inside; both hand a drag over
// to their list (capture and an injected touch-down and move).

#include <string>

#include "host/value.h"
#include "ui/controls/lists.h"
#include "ui/controls/radios.h"

namespace racecore::controls {

// Shared by both items: the list and the touch they hold.
class ListItemControl : public Control, public ListItem {
 public:
  explicit ListItemControl(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  // Takes only a list behaviour's widget; another links nothing.
  void SetListBox(Widget* list) override;
  Widget* GetListBox() const { return m_listbox; }

 protected:
  // Gives the held touch to the list: down at (dx, dy), a move to (x, y).
  // Without a list the touch just ends. Either way the item forgets it.
  void HandOver(double dx, double dy, double x, double y);
  // Captures a touch-down and keeps it as the held touch at (x, y).
  void HoldTouch(int id, double x, double y);

  Widget* m_listbox = nullptr;
  bool m_bTouchBegin = false;
  int m_touch = 0;
  // Where the held touch came down (a list radio: where it last stood).
  double m_touchX = 0;
  double m_touchY = 0;
};

class ListButton : public ListItemControl {
 public:
  explicit ListButton(Game& game) : ListItemControl(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the touch away: normal look, the touch forgotten.
  void EventReleaseCapture() override;

  void SetID(double id) { m_ID = id; }
  double GetID() const { return m_ID; }
  void SetSymbol(std::string normal, std::string press);
  // Grey-out: input and tint; the look and the state stay.
  void Enable(bool enable) { GreyOut(enable); }
  int State() const { return m_state; }

 private:
  void Look(int state);

  std::string m_normal;
  std::string m_press;
  int m_state = 0;
  double m_ID = -1;
};

class ListRadioButton : public ListItemControl {
 public:
  explicit ListRadioButton(Game& game) : ListItemControl(game) {}

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the touch away: the touch is forgotten.
  void EventReleaseCapture() override { m_bTouchBegin = false; }

  void SetCheck(bool check, bool post);
  void Enable(bool enable);
  void SetSymbol(std::string normal, std::string second);
  int Event_Radio_SetCheck(std::string_view message, const Value& p0, const Value& p1);
  int State() const { return m_state; }

 private:
  std::string m_normal;
  std::string m_selected;
  std::string m_disable;
  int m_state = RADIO_NORMAL;
};

}  // namespace racecore::controls
