#pragma once
// The touch-scrolled lists: `listboxv` (vertical), `listboxh` (horizontal),
// `radiolistboxv` (vertical, its children one radio group) and `listbox`
// (vertical, rows one margin apart). One behaviour serves all four, set by
// its kind; the motion itself is ListMotion's.

#include "host/value.h"
#include "ui/controls/control.h"
#include "ui/controls/list_core.h"

namespace racecore::controls {

enum class ListKind { kVertical, kHorizontal, kRadio, kRows };

// A control inside a list that hands its drags over to the list.
class ListItem {
 public:
  virtual ~ListItem() = default;
  virtual void SetListBox(Widget* list) = 0;
};

class ListBox : public Control {
 public:
  ListBox(Game& game, ListKind kind)
      : Control(game), m_kind(kind), m_motion(kind == ListKind::kHorizontal ? kHorizontalAxis : kVerticalAxis) {
    DeclareTouchEntries(kAllTouches);
  }

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the touch away: the drag ends where the list is.
  void EventReleaseCapture() override;
  int Update(double seconds) override;

  // Places the shown children, sets the scroll limit, hands it to the bar and
  // brings the list back to its top.
  void CalcLayout();
  // Links a `scrollbarv`; a widget of another kind links nothing.
  void SetScrollBar(Widget* bar);
  void ScrollToPos(double offset, double seconds);
  double GetScrollPos() const;
  // Sets the target and the offset at once, unclamped (the bar's drag).
  void SetScrollPos(double offset);
  void UpdateScrollbar(double offset);
  // The radio list: attaches a child and takes it into the group.
  void AddChild(Widget& child);
  int Event_Radio_Check(std::string_view message, const Value& p0, const Value& p1);

  ListKind Kind() const { return m_kind; }
  const ListMotion& Motion() const { return m_motion; }
  double Limit() const { return m_motion.Limit(); }

 private:
  bool Horizontal() const { return m_kind == ListKind::kHorizontal; }
  double Along(double x, double y) const { return Horizontal() ? x : y; }
  void SetOffset(double offset);
  void Join(Widget& child);

  ListKind m_kind;
  ListMotion m_motion;
  Widget* m_scroll = nullptr;
  double m_fMargin = 0;
};

}  // namespace racecore::controls
