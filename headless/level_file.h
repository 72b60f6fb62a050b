#pragma once
// Level files (assets/scene/levels/<city>/<city>.lv): the named paths of a
// level (the closed track "Railway_path", camera tracks) and its placed
// entities with their properties, links and listeners. Read from XML; a file
// that breaks any rule is refused as a whole with the reason.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"
#include "host/vector3.h"

namespace racecore::headless {

// The track path every race car follows.
inline constexpr std::string_view kTrackPath = "Railway_path";

// A point of a path. A cap (km/h, 0 = none) limits the speed on the stretch
// from this point to the next; a jump (seconds of air time, 0 = none) throws
// a car passing this point into the air.
struct PathPoint {
  Vector3 at;
  double capKmh = 0;
  double jumpSeconds = 0;
};

// A named path: the track, or a camera track.
struct PathData {
  std::string name;
  bool closed = false;
  // Road width in metres: cars keep their lane within it.
  double width = 12;
  std::vector<PathPoint> points;
};

// An output of an entity wired to an input of another, delivered after a
// delay in seconds (0: at once).
struct LinkData {
  std::string output;
  int target = 0;
  std::string input;
  double delay = 0;
};

// A trigger volume along the track path: the stretch from `from` to `to`
// metres after the start line (from < to, within one lap), across the lanes
// from `laneFrom` to `laneTo` (the whole road when not given). A race car's
// body entering or leaving it raises "Enter" or "Leave" with the body's id
// on the entity's behaviour.
struct VolumeData {
  double from = 0;
  double to = 0;
  double laneFrom = -100;
  double laneTo = 100;
};

// A placed entity as the file gives it.
struct EntityData {
  int id = 0;
  std::string type;
  // Registered under this name when the level loads ("ent_level"), or "".
  std::string name;
  Vector3 position;
  Vector3 forward{0, 0, 1};
  std::map<std::string, Value, std::less<>> properties;
  std::vector<LinkData> links;
  // Ids of the entities that hear this one's notifications.
  std::vector<int> listeners;
  std::optional<VolumeData> volume;
};

// A whole level file.
struct LevelData {
  std::vector<PathData> paths;
  std::vector<EntityData> entities;

  const PathData* FindPath(std::string_view name) const;
};

// Bounds of what a level file may hold.
inline constexpr int kMaxEntityId = 9999;
inline constexpr std::size_t kMaxLevelBytes = 8u << 20;

// Parses and checks a level file; nothing, with the reason in `error`, when
// any rule is broken.
std::optional<LevelData> ParseLevelFile(std::string_view text, std::string& error);

}  // namespace racecore::headless
