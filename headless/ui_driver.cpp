/*
 * Turns finger and keyboard actions into calls on the page manager. A control's name is resolved
 * to a screen point for a tap, and a fling is spread into points that a drag replays, with one
 * frame run after each move.
 */
#include "headless/ui_driver.h"

#include <string>

namespace racecore::headless {

std::optional<Point2> UiDriver::CentreOf(std::string_view page, std::string_view control) {
  HeadlessPage* own = m_pages.GetPage(page);
  HeadlessWidget* widget = own != nullptr ? own->Root().Find(control) : nullptr;
  if (widget == nullptr) return std::nullopt;
  return widget->ScreenPosition();
}

bool UiDriver::Tap(std::string_view page, std::string_view control, int id) {
  const std::optional<Point2> centre = CentreOf(page, control);
  if (!centre) {
    m_pages.Diagnose("tap: page " + std::string(page) + " has no control " + std::string(control));
    return false;
  }
  TapAt(id, *centre);
  return true;
}

void UiDriver::TapAt(int id, Point2 at) {
  TouchBegin(id, at);
  TouchEnd(id, at);
}

void UiDriver::Drag(int id, const std::vector<Point2>& points, double frameSeconds) {
  if (points.empty()) return;
  TouchBegin(id, points.front());
  // The first point went into the touch down, so a single point gives a down and an up with no
  // frame.
  for (std::size_t i = 1; i < points.size(); ++i) {
    TouchMove(id, points[i]);
    m_frame(frameSeconds);
  }
  TouchEnd(id, points.back());
}

void UiDriver::Fling(int id, Point2 from, Point2 to, int moves, double frameSeconds) {
  std::vector<Point2> points{from};
  for (int i = 1; i <= moves; ++i) {
    // Four moves give t = 0.25, 0.5, 0.75 and 1, so the last point lands on `to`.
    const double t = static_cast<double>(i) / moves;
    points.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  Drag(id, points, frameSeconds);
}

void UiDriver::Key(int key) {
  m_pages.KeyDown(key);
  m_pages.KeyUp(key);
}

}  // namespace racecore::headless
