/*
 * Works out where a list should stand, frame by frame, from touches and scroll requests. Touch
 * calls set only a target, a velocity and a motion state; Step turns these into the next offset,
 * which the caller must apply and pass back in the next frame. TouchBegin records the reference
 * values that TouchMove and Release measure against.
 */
#include "ui/controls/list_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace racecore::controls {

namespace {

// An excess beyond an end, as the rubber band shows it.
double Band(double excess) { return std::pow(excess, 0.8); }

}  // namespace

bool ListMotion::TouchBegin(int id, double along, double offset, double clock) {
  // Until its first movement a touch can still be replaced by another; after that the drag owns
  // the list.
  if (m_firstMove) return false;
  m_touch = id;
  m_state = TAB_MOVING;
  m_down = along;
  m_last = along;
  m_oldScroll = ToDepth(offset);
  // Targeting the present depth stops a running fling or glide where it is.
  m_target = m_oldScroll;
  m_beginTime = clock;
  m_slideState = TAB_STATE_FOLLOW_FINGER;
  m_firstDown = true;
  m_firstMove = false;
  m_farMove = false;
  return true;
}

bool ListMotion::TouchMove(int id, double along) {
  if (!Follows(id)) return false;
  bool capture = false;
  if (m_firstDown && along != m_down) {
    m_firstDown = false;
    m_firstMove = true;
    capture = true;
  }
  // Judges the latest step alone, so a finger that slows down before lifting causes no fling.
  m_farMove = std::abs(m_last - along) > kFarMove;
  m_last = along;
  if (m_state == TAB_MOVING) {
    const double sign = m_axis.horizontal ? -1 : 1;
    double target = m_oldScroll + sign * (along - m_down);
    if (target > m_limit) {
      // The band compresses the excess: 32 pixels beyond the limit show as 32^0.8 = 16.
      target = m_limit + Band(target - m_limit);
    } else if (target < 0) {
      target = -Band(-target);
    }
    m_target = target;
  }
  return capture;
}

void ListMotion::EndOnTap() {
  m_touch.reset();
  m_firstDown = false;
  m_firstMove = false;
  m_state = TAB_NORMAL;
}

void ListMotion::Release(double along, double clock) {
  const double sign = m_axis.horizontal ? -1 : 1;
  const double moved = sign * (along - m_down);
  EndOnTap();
  double target = m_oldScroll + moved;
  bool overflow = false;
  if (target > m_limit) {
    target = m_limit;
    overflow = true;
  } else if (target < 0) {
    target = 0;
    overflow = true;
  }
  m_target = target;
  // The floor avoids a division by zero and tames very short touches. With factor 2, 100 pixels in
  // 0.2 s give 1000 pixels per second.
  const double swipe = std::max(clock - m_beginTime, kShortestSwipe);
  m_slideState = TAB_STATE_AUTO_SLIDE;
  m_velocity = std::clamp(moved / swipe * m_speedFactor, -m_axis.releaseSpeedCap, m_axis.releaseSpeedCap);
  if (!overflow && !m_farMove) {
    m_velocity = 0;
    m_slideState = TAB_NORMAL;
  }
}

void ListMotion::Cancel(double offset) {
  EndOnTap();
  m_velocity = 0;
  m_target = Clamp(ToDepth(offset));
  m_slideState = TAB_NORMAL;
}

double ListMotion::Step(double offset, double step) {
  if (!(step > 0)) step = 0;
  step = std::min(step, kMaxStep);
  const double p = ToDepth(offset);
  double next = p;
  if (m_slideState == TAB_STATE_AUTO_SLIDE) {
    // Beyond an end the speed still points outwards but collapses within frames: 1000, 63, 12,
    // 4.5. Once it is under stopSpeed, the glide back starts.
    if (p < 0) {
      m_velocity = -std::pow(std::abs(m_velocity), 0.6);
    } else if (p > m_limit) {
      m_velocity = std::pow(std::abs(m_velocity), 0.6);
    } else {
      m_velocity *= m_axis.friction;
    }
    m_velocity = std::clamp(m_velocity, -kMaxSpeed, kMaxSpeed);
    next = p + m_velocity * step;
    if (std::abs(m_velocity) < m_axis.stopSpeed) {
      const double beyond = m_axis.endTestsNewOffset ? next : p;
      if (p < 0) {
        m_target = 0;
      } else if (beyond > m_limit) {
        m_target = m_limit;
      } else {
        m_velocity = 0;
        m_target = next;
      }
      m_slideState = TAB_STATE_STOPING;
      m_glideElapsed = 0;
    }
    m_glideStart = next;
    // Recomputed in each fling frame, but used only once the state is TAB_STATE_STOPING. Coming
    // back from 300 below 0 takes 300 / 500 = 0.6 s; from beyond the limit the quotient is
    // negative, so 0.4 s applies.
    m_glideTime = std::clamp((m_target - next) / 500, 0.4, 0.8);
  } else if (m_slideState == TAB_STATE_STOPING) {
    const double u = m_glideTime > 0 ? std::min(m_glideElapsed / m_glideTime, 1.0) : 1.0;
    // Sine squared starts and ends gently: at half the time it is 0.5, so half the way is done.
    const double s = std::sin(u * std::numbers::pi / 2);
    next = m_glideStart + (m_target - m_glideStart) * s * s;
    m_glideElapsed += step;
  } else {
    // Covers a share of the remaining distance; kMaxStep holds that share to 0.33, so a slow frame
    // can't overshoot the target.
    next = p + (m_target - p) * step * 10;
  }
  return FromDepth(next);
}

double ListMotion::ScrollTo(double offset, double seconds, double current) {
  m_glideElapsed = 0;
  m_glideTime = seconds;
  m_target = Clamp(ToDepth(offset));
  double now = ToDepth(current);
  if (seconds <= 0) {
    m_slideState = TAB_STATE_STOP;
    now = m_target;
  } else {
    m_slideState = TAB_STATE_STOPING;
  }
  m_glideStart = now;
  return FromDepth(now);
}

}  // namespace racecore::controls
