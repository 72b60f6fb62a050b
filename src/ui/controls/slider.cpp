/*
 * Turns a touch along the widget into a ratio from 0 to 1 and shows it by seeking a paused clip.
 * Touch begin, move and end each compute the ratio with CaculRatio, store it through SetRatio and
 * post SLD_MOVE. m_bTouchBegin marks a drag in progress; without it, moves and ends change
 * nothing.
 */
#include "ui/controls/slider.h"

#include <cmath>

#include "host/page_manager.h"
#include "host/value.h"

namespace racecore::controls {

int Slider::EventInit(int id, double, double) {
  TakeWidget(id);
  const Properties props = Props();
  m_animation = props.Text("animation");
  m_horizon = props.Flag("horizon", true);
  if (m_object == nullptr) return 1;
  // Play, seek, then pause leaves the clip held at m_ratio, 0.8 if none was set before; from then
  // on SetRatio only has to seek.
  m_object->PlayClip(m_animation, false, true);
  m_object->SeekClip(m_ratio, true);
  m_object->PauseClip(true, true);
  m_ID = m_object->WidgetId();
  return 1;
}

double Slider::CaculRatio(double x, double y) const {
  if (m_object == nullptr) return m_ratio;
  const auto [w, h] = m_object->Extent();
  const auto [cx, cy] = m_object->ScreenPosition();
  const double length = m_horizon ? w : h;
  // Written as a negation so that a NaN length is caught too.
  if (!(length > 0) || !std::isfinite(length)) return m_ratio;
  // The position is the widget's centre, so half the extent is taken off to reach the edge: width
  // 200 centred at 300, touched at 350, gives (350 - 200) / 200 = 0.75.
  return m_horizon ? (x - (cx - w / 2)) / w : (y - (cy - h / 2)) / h;
}

void Slider::SetRatio(double ratio) {
  if (!std::isfinite(ratio)) {
    Log("slider: ratio " + NumberText(ratio) + " refused");
    return;
  }
  ratio = ratio < 0 ? 0 : (ratio > 1 ? 1 : ratio);
  m_ratio = ratio;
  if (m_object != nullptr) m_object->SeekClip(ratio, true);
}

int Slider::EventTouchBegin(int id, double x, double y) {
  // A second touch during a drag is ignored, so m_touch stays the captured one.
  if (m_bTouchBegin) return 1;
  m_object->CaptureTouch(id);
  m_touch = id;
  m_bTouchBegin = true;
  SetRatio(CaculRatio(x, y));
  Post(msg::SLD_MOVE, m_ID);
  return 1;
}

int Slider::EventTouchMove(int, double x, double y) {
  if (!m_bTouchBegin) return 1;
  SetRatio(CaculRatio(x, y));
  Post(msg::SLD_MOVE, m_ID);
  return 1;
}

int Slider::EventTouchEnd(int, double x, double y) {
  if (!m_bTouchBegin) return 0;
  m_bTouchBegin = false;
  SetRatio(CaculRatio(x, y));
  Post(msg::SLD_MOVE, m_ID);
  m_object->ReleaseTouch(m_touch);
  return 1;
}

// The ratio stays where the last move left it, and no SLD_MOVE is posted.
void Slider::EventReleaseCapture() { m_bTouchBegin = false; }

}  // namespace racecore::controls
