#pragma once
// `scrollbarv`: a vertical scroll bar beside a list. Its widget is the
// track, a child named by `Slider` the thumb; the thumb's height shows how
// much of the content is in view and its place where the list stands.

#include "ui/controls/control.h"

namespace racecore::controls {

class ScrollBarV : public Control {
 public:
  explicit ScrollBarV(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override { return 1; }
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;

  void SetSlider(Widget* thumb) { m_slider = thumb; }
  // Links the list the bar moves; a widget that is no list links nothing.
  void Attach(Widget* list);
  // The list's scroll limit, at least 1; sizes the thumb.
  void SetMaxScroll(double limit);
  // The list's offset; places the thumb.
  void ScrollToPos(double offset);
  void UpdateSlider();
  // Turns the latest touch height into an offset and moves the list.
  void OnScroll();

  double MaxScroll() const { return m_MaxScroll; }
  double ScrollPos() const { return m_ScrollPos; }

 private:
  Widget* m_slider = nullptr;
  Widget* m_attach = nullptr;
  double m_MaxScroll = 1;
  double m_ScrollPos = 0;
  double m_downY = 0;
  int m_touch = 0;
};

}  // namespace racecore::controls
