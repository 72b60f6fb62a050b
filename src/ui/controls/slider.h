#pragma once
// `slider`: a ratio from 0 to 1 set by touching and dragging along it, shown
// by holding the widget's fill clip at that relative time.

#include <string>

#include "ui/controls/control.h"

namespace racecore::controls {

class Slider : public Control {
 public:
  explicit Slider(Game& game) : Control(game) { DeclareTouchEntries(kAllTouches); }

  int EventInit(int id, double p0, double p1) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchMove(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  // The host took the touch away: the slider forgets it.
  void EventReleaseCapture() override;

  // Clamps to 0..1 and holds the clip there; a ratio that is no number is refused.
  void SetRatio(double ratio);
  double GetRatio() const { return m_ratio; }
  void EnableSlider(bool enable) { GreyOut(enable); }
  // The ratio of a screen point along the slider, not clamped; the current
  // ratio when the slider has no extent along its axis.
  double CaculRatio(double x, double y) const;

 private:
  std::string m_animation;
  bool m_horizon = true;
  bool m_bTouchBegin = false;
  int m_touch = 0;
  double m_ID = -1;
  double m_ratio = 0.8;
};

}  // namespace racecore::controls
