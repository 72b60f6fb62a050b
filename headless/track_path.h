#pragma once
// A path of a loaded level as geometry: points joined by straight segments,
// measured by distance from its first point. The track path is closed; its
// first point is the start line. Stretches may carry a speed cap, points a
// jump.

#include <limits>
#include <string>
#include <vector>

#include "headless/level_file.h"

namespace racecore::headless {

class TrackPath {
 public:
  explicit TrackPath(const PathData& data);

  const std::string& Name() const { return m_name; }
  bool Closed() const { return m_closed; }
  double Length() const { return m_length; }
  // How far a car may leave the middle of the road on either side.
  double HalfWidth() const { return m_halfWidth; }
  std::size_t SegmentCount() const { return m_segments.size(); }

  // A distance brought onto the path: wrapped for a closed path, clamped to
  // its ends for an open one.
  double Wrap(double distance) const;
  // The segment holding a distance on the path (Wrap first).
  std::size_t SegmentAt(double distance) const;
  // The segment after one, or the same at the end of an open path.
  std::size_t NextSegment(std::size_t segment) const;
  double SegmentStart(std::size_t segment) const { return m_segments[segment].start; }
  double SegmentEnd(std::size_t segment) const { return m_segments[segment].start + m_segments[segment].length; }
  // Speed cap of a segment in m/s; infinity when it has none.
  double CapOf(std::size_t segment) const { return m_segments[segment].cap; }
  // The nearest capped segment after this one, or this one when no other is capped.
  std::size_t NextCapped(std::size_t segment) const { return m_segments[segment].nextCapped; }
  // Air time of the jump at the start of a segment (0: none).
  double JumpOf(std::size_t segment) const { return m_segments[segment].jump; }

  Vector3 PointAt(double distance) const;
  // The unit direction of travel at a distance.
  Vector3 DirectionAt(double distance) const;
  // The unit level direction across the road (positive lanes lie on it).
  Vector3 SideAt(double distance) const;

  // The distance of the path point nearest a position, and the position's
  // signed offset across the road there.
  struct Projection {
    double distance = 0;
    double lateral = 0;
  };
  Projection Project(const Vector3& position) const;

  // The level extent of the path's points: the smallest and largest x and z.
  struct Bounds {
    double minX = 0;
    double maxX = 0;
    double minZ = 0;
    double maxZ = 0;
  };
  const Bounds& Extent() const { return m_bounds; }

 private:
  struct Segment {
    Vector3 from;
    Vector3 direction{0, 0, 1};
    double start = 0;
    double length = 0;
    double cap = std::numeric_limits<double>::infinity();
    double jump = 0;
    std::size_t nextCapped = 0;
  };

  std::string m_name;
  bool m_closed = false;
  double m_halfWidth = 5;
  double m_length = 0;
  std::vector<Segment> m_segments;
  Bounds m_bounds;
};

// Side of a direction of travel: level, at right angles to it.
Vector3 SideOf(const Vector3& direction);

}  // namespace racecore::headless
