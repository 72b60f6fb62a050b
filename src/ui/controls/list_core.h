#pragma once
// The motion of a touch-scrolled list, as plain arithmetic: drag with a
// rubber band beyond either end, fling with friction, eased glide back into
// range or to a chosen offset, and the tap test. The list behaviours feed it
// touches and frames and apply the offsets it answers to their widgets.
//
// Offsets are the widget's scroll offset in screen pixels. A vertical list
// runs from 0 (first row at the top) to +limit; a horizontal one from 0
// (first child at the left edge) to -limit. Inside, the core works in
// "depth": how far the content has moved towards its end, 0 to limit for both
// axes, so one set of rules serves both.

#include <optional>

namespace racecore::controls {

// Drag state.
inline constexpr int TAB_NORMAL = 0;
inline constexpr int TAB_MOVING = 1;
// Motion state (TAB_NORMAL after a release without fling).
inline constexpr int TAB_STATE_AUTO_SLIDE = 1;
inline constexpr int TAB_STATE_FOLLOW_FINGER = 2;
inline constexpr int TAB_STATE_STOPING = 3;
inline constexpr int TAB_STATE_STOP = 4;

// What sets one list kind apart from another.
struct ListAxis {
  bool horizontal = false;         // drags and offsets along x, offsets 0 to -limit
  double releaseSpeedCap = 2000;   // fling speed at release, pixels per second
  double friction = 0.955;         // speed factor per fling frame inside the range
  double stopSpeed = 10;           // a fling slower than this comes to rest
  bool endTestsNewOffset = false;  // the far-end test of a stopping fling uses the new offset
};

inline constexpr ListAxis kVerticalAxis{};
inline constexpr ListAxis kHorizontalAxis{true, 3000, 0.925, 20, true};

// The touch and frame rules of one list.
class ListMotion {
 public:
  static constexpr double kMaxSpeed = 6000;
  static constexpr double kMaxStep = 0.033;
  static constexpr double kTapWindow = 10;
  static constexpr double kFarMove = 5;
  static constexpr double kShortestSwipe = 0.02;

  explicit ListMotion(const ListAxis& axis) : m_axis(axis) {}

  const ListAxis& Axis() const { return m_axis; }

  // The scroll limit in pixels (never below 0); the offset range is 0..limit
  // or -limit..0 by axis.
  void SetLimit(double limit) { m_limit = limit > 0 ? limit : 0; }
  double Limit() const { return m_limit; }
  // The target offset becomes the first row's (a fresh layout).
  void ResetTarget() { m_target = 0; }

  // Factor from swipe speed to fling speed (the list's `Speed`).
  void SetSpeedFactor(double factor) { m_speedFactor = factor; }

  // A touch-down at coordinate `along` (the list's axis) with the widget at
  // `offset`; false when a drag holds the list and the touch is ignored.
  bool TouchBegin(int id, double along, double offset, double clock);
  // A touch move; true when the list should capture the touch now (its first
  // movement along the axis). Moves of other touches change nothing.
  bool TouchMove(int id, double along);
  // Whether `id` is the touch the list follows.
  bool Follows(int id) const { return m_touch && *m_touch == id; }
  // Displacement along the axis since the touch-down.
  double Displacement(double along) const { return along - m_down; }
  static bool InTapWindow(double displacement) { return displacement > -kTapWindow && displacement < kTapWindow; }
  // Ends the drag on a tap: the list keeps following its target.
  void EndOnTap();
  // Ends the drag on a release: target clamped into range, and a fling when
  // the release lies beyond an end or the last step was far.
  void Release(double along, double clock);
  // The host took the touch away: the drag ends where the list is, no tap,
  // no fling; the list eases into range from there.
  void Cancel(double offset);

  // One frame from `offset`; answers the new offset. A step that is not a
  // number or negative counts as 0, one longer than kMaxStep as kMaxStep.
  double Step(double offset, double step);
  // Glides to `offset` (clamped into range) in `seconds`; 0 or fewer seconds
  // jump. Answers the offset the widget takes at once (unchanged for a glide).
  double ScrollTo(double offset, double seconds, double current);
  // Sets the target to an offset as it is (the scroll bar's drag).
  void SetTarget(double offset) { m_target = ToDepth(offset); }

  int DragState() const { return m_state; }
  int MotionState() const { return m_slideState; }
  // Fling speed along the offset, pixels per second.
  double Velocity() const { return FromDepth(m_velocity); }
  double Target() const { return FromDepth(m_target); }
  bool Dragging() const { return m_firstMove; }

 private:
  double ToDepth(double offset) const { return m_axis.horizontal ? -offset : offset; }
  double FromDepth(double depth) const { return m_axis.horizontal ? -depth : depth; }
  double Clamp(double depth) const { return depth < 0 ? 0 : (depth > m_limit ? m_limit : depth); }

  ListAxis m_axis;
  std::optional<int> m_touch;
  int m_state = TAB_NORMAL;
  int m_slideState = TAB_STATE_STOP;
  double m_down = 0;       // touch-down coordinate along the axis
  double m_last = 0;       // previous touch event's coordinate
  double m_oldScroll = 0;  // depth at the touch-down
  double m_limit = 0;
  double m_speedFactor = 2;
  double m_target = 0;
  double m_glideStart = 0;
  double m_velocity = 0;  // depth per second
  double m_glideElapsed = 0;
  double m_glideTime = 0;
  double m_beginTime = 0;
  bool m_firstDown = false;
  bool m_firstMove = false;
  bool m_farMove = false;
};

}  // namespace racecore::controls
