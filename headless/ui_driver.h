#pragma once
// The driver API of the headless UI: what a finger and a keyboard do to the
// open pages, with frames between the steps of a drag. Tests and benchmarks
// drive controls through it as a player would.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "headless/pages.h"

namespace racecore::headless {

class UiDriver {
 public:
  // Runs one frame of the given length (the session's frame, or only the pages').
  using FrameFn = std::function<void(double seconds)>;

  UiDriver(HeadlessPageManager& pages, FrameFn frame) : m_pages(pages), m_frame(std::move(frame)) {}

  // A touch down and up at the on-screen centre of a control, through the hit
  // test; false, with one log line, when the page has no such control.
  bool Tap(std::string_view page, std::string_view control, int id = 0);
  // The on-screen centre of a control; nothing when the page has no such control.
  std::optional<Point2> CentreOf(std::string_view page, std::string_view control);

  // Touches at a screen point, y up.
  void TouchBegin(int id, Point2 at) { m_pages.TouchBegin(id, at.x, at.y); }
  void TouchMove(int id, Point2 at) { m_pages.TouchMove(id, at.x, at.y); }
  void TouchEnd(int id, Point2 at) { m_pages.TouchEnd(id, at.x, at.y); }
  void TapAt(int id, Point2 at);

  // Down at the first point; then for each further point a move and a frame
  // of that length; the end at the last point. Fewer than one point does nothing.
  void Drag(int id, const std::vector<Point2>& points, double frameSeconds);
  // A drag from one point to another in `moves` even steps, one frame each.
  void Fling(int id, Point2 from, Point2 to, int moves, double frameSeconds);

  // A key pressed and released.
  void Key(int key);
  void DropAllCaptures() { m_pages.DropAllCaptures(); }

 private:
  HeadlessPageManager& m_pages;
  FrameFn m_frame;
};

}  // namespace racecore::headless
