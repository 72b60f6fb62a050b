/*
 * Turns a list of path points into straight segments and answers position queries by distance
 * along them. The constructor lays the segments end to end, each storing its start distance, and
 * links each to a capped one ahead. Queries first bring the distance into range with Wrap, then
 * find the segment and interpolate. Project goes the other way, from a position to a distance and
 * a sideways offset.
 */
#include "headless/track_path.h"

#include <algorithm>
#include <cmath>

namespace racecore::headless {

namespace {

// Cars keep this far from the edge of the road.
constexpr double kEdgeMargin = 1;

}  // namespace

// Level vector at right angles to the direction: heading (0, 0, 1) gives (1, 0, 0). A vertical or
// zero direction has no level part to divide by, so it gets that same fixed side.
Vector3 SideOf(const Vector3& direction) {
  const double level = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  if (level < 1e-9) return {1, 0, 0};
  return {direction.z / level, 0, -direction.x / level};
}

// The usable half width of a road 10 wide is 4; below a width of 2 it is held at 0.
TrackPath::TrackPath(const PathData& data)
    : m_name(data.name), m_closed(data.closed), m_halfWidth(std::max(0.0, data.width / 2 - kEdgeMargin)) {
  const std::size_t n = data.points.size();
  // Four points make four segments when closed, the last leading back to the first, and three when
  // open.
  const std::size_t count = n < 2 ? 0 : (m_closed ? n : n - 1);
  m_segments.reserve(count);
  Vector3 lastDirection{0, 0, 1};
  for (std::size_t i = 0; i < count; ++i) {
    const PathPoint& a = data.points[i];
    const PathPoint& b = data.points[(i + 1) % n];
    Segment segment;
    segment.from = a.at;
    segment.start = m_length;
    segment.length = std::sqrt(a.at.Distance2(b.at));
    // Coinciding points would divide by zero, so their segment takes the previous direction.
    if (segment.length > 1e-9) {
      lastDirection = {(b.at.x - a.at.x) / segment.length, (b.at.y - a.at.y) / segment.length,
                       (b.at.z - a.at.z) / segment.length};
    }
    segment.direction = lastDirection;
    if (a.capKmh > 0) segment.cap = a.capKmh / 3.6;
    segment.jump = a.jumpSeconds;
    m_length += segment.length;
    m_segments.push_back(segment);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& at = data.points[i].at;
    if (i == 0) m_bounds = {at.x, at.x, at.z, at.z};
    m_bounds.minX = std::min(m_bounds.minX, at.x);
    m_bounds.maxX = std::max(m_bounds.maxX, at.x);
    m_bounds.minZ = std::min(m_bounds.minZ, at.z);
    m_bounds.maxZ = std::max(m_bounds.maxZ, at.z);
  }
  if (m_segments.empty()) {
    // A single point: one segment of no length keeps every reader in range.
    Segment segment;
    if (n > 0) segment.from = data.points[0].at;
    m_segments.push_back(segment);
  }
  // Walk backwards twice so that each segment learns the next capped one,
  // round the end of a closed path too.
  const std::size_t total = m_segments.size();
  std::size_t next = total;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (std::size_t k = total; k-- > 0;) {
      // Set before the segment's own cap is looked at, so it points past itself. If only segment 2
      // of an open four is capped, 0 and 1 point to 2, while 2 and 3 point to themselves.
      m_segments[k].nextCapped = next == total ? k : next;
      if (std::isfinite(m_segments[k].cap)) next = k;
    }
    if (!m_closed) break;
  }
}

double TrackPath::Wrap(double distance) const {
  if (!std::isfinite(distance)) return 0;
  if (!m_closed || m_length <= 0) return std::clamp(distance, 0.0, m_length);
  // The remainder keeps the sign: on a length of 100, -10 becomes 90. Adding the length to a tiny
  // negative can round up to the full length, which the last line folds to 0.
  double wrapped = std::fmod(distance, m_length);
  if (wrapped < 0) wrapped += m_length;
  return wrapped >= m_length ? 0 : wrapped;
}

std::size_t TrackPath::SegmentAt(double distance) const {
  const double d = Wrap(distance);
  // Finds the last segment starting at or before d: with starts 0, 40 and 70, distance 55 gives
  // index 1.
  const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), d,
                                   [](double value, const Segment& s) { return value < s.start; });
  return it == m_segments.begin() ? 0 : static_cast<std::size_t>(it - m_segments.begin()) - 1;
}

std::size_t TrackPath::NextSegment(std::size_t segment) const {
  if (segment + 1 < m_segments.size()) return segment + 1;
  return m_closed ? 0 : segment;
}

Vector3 TrackPath::PointAt(double distance) const {
  const double d = Wrap(distance);
  const Segment& s = m_segments[SegmentAt(d)];
  const double along = std::clamp(d - s.start, 0.0, s.length);
  return {s.from.x + s.direction.x * along, s.from.y + s.direction.y * along, s.from.z + s.direction.z * along};
}

Vector3 TrackPath::DirectionAt(double distance) const { return m_segments[SegmentAt(distance)].direction; }

Vector3 TrackPath::SideAt(double distance) const { return SideOf(DirectionAt(distance)); }

TrackPath::Projection TrackPath::Project(const Vector3& position) const {
  Projection best;
  double bestDistance2 = std::numeric_limits<double>::infinity();
  for (const Segment& s : m_segments) {
    const double dx = position.x - s.from.x;
    const double dy = position.y - s.from.y;
    const double dz = position.z - s.from.z;
    const double along = std::clamp(dx * s.direction.x + dy * s.direction.y + dz * s.direction.z, 0.0, s.length);
    const Vector3 at{s.from.x + s.direction.x * along, s.from.y + s.direction.y * along,
                     s.from.z + s.direction.z * along};
    const double d2 = position.Distance2(at);
    // Strictly nearer, so on a tie the earlier segment wins.
    if (d2 < bestDistance2) {
      bestDistance2 = d2;
      const Vector3 side = SideOf(s.direction);
      best.distance = Wrap(s.start + along);
      // Positive on the side SideOf points to; height is left out.
      best.lateral = (position.x - at.x) * side.x + (position.z - at.z) * side.z;
    }
  }
  return best;
}

}  // namespace racecore::headless
