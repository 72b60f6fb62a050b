/*
 * Turns the XML text of a level into a LevelData, or into nothing and a reason. Elements are read
 * first, in file order; then links and listeners are checked against the complete set of ids, and
 * last the track is measured and the volumes are held against its length. One ReadError passes
 * through all the readers, which may hand back half-filled values after a failure, because
 * ParseLevelFile discards the whole level once it has failed.
 */
#include "headless/level_file.h"

#include <cmath>
#include <set>

#include "headless/xml_read.h"

namespace racecore::headless {

namespace {

// With coordinates held within this, two points differ by at most 2e6 on an axis, so a squared
// distance stays near 1.2e13 and cannot overflow.
constexpr double kMaxCoordinate = 1e6;
constexpr std::size_t kMaxPaths = 256;
constexpr std::size_t kMaxPoints = 100000;
constexpr std::size_t kMaxEntities = 4096;
constexpr std::size_t kMaxPortsPerEntity = 256;

Vector3 ReadVector(const pugi::xml_node& node, ReadError& error) {
  OnlyAttributes(node, {"x", "y", "z"}, error);
  return {NumberAttribute(node, "x", 0, -kMaxCoordinate, kMaxCoordinate, error),
          NumberAttribute(node, "y", 0, -kMaxCoordinate, kMaxCoordinate, error),
          NumberAttribute(node, "z", 0, -kMaxCoordinate, kMaxCoordinate, error)};
}

double Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

PathData ReadPath(const pugi::xml_node& node, ReadError& error) {
  OnlyAttributes(node, {"name", "closed", "width"}, error);
  PathData path;
  path.name = RequiredText(node, "name", error);
  path.closed = BoolAttribute(node, "closed", false, error);
  // The default comes from the struct, so the standard width is set in one place.
  path.width = NumberAttribute(node, "width", path.width, 1, 100, error);
  for (const pugi::xml_node& child : node.children()) {
    // Nodes that are not elements, such as text between tags, are passed over instead of refused.
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) != "point") {
      error.Fail("path " + path.name + " holds <" + child.name() + ">");
      break;
    }
    if (path.points.size() >= kMaxPoints) {
      error.Fail("path " + path.name + " has too many points");
      break;
    }
    OnlyAttributes(child, {"x", "y", "z", "cap", "jump"}, error);
    PathPoint point;
    point.at = {NumberAttribute(child, "x", 0, -kMaxCoordinate, kMaxCoordinate, error),
                NumberAttribute(child, "y", 0, -kMaxCoordinate, kMaxCoordinate, error),
                NumberAttribute(child, "z", 0, -kMaxCoordinate, kMaxCoordinate, error)};
    // The default of 0 lies outside the permitted range on purpose: it means no cap, and a file
    // that wants none leaves the attribute out. The jump below works the same way.
    point.capKmh = NumberAttribute(child, "cap", 0, 1, 1000, error);
    point.jumpSeconds = NumberAttribute(child, "jump", 0, 0.05, 10, error);
    path.points.push_back(point);
  }
  // An open path needs two points to have a segment at all; a closed one needs three, or it would
  // only run out and back along one line.
  const std::size_t least = path.closed ? 3 : 2;
  if (path.points.size() < least)
    error.Fail("path " + path.name + " has fewer than " + std::to_string(least) + " points");
  return path;
}

void ReadEntity(const pugi::xml_node& node, EntityData& entity, ReadError& error) {
  OnlyAttributes(node, {"id", "type", "name"}, error);
  entity.id = IntAttribute(node, "id", 1, kMaxEntityId, error);
  entity.type = RequiredText(node, "type", error);
  // The name is optional: pugixml gives "" for an absent attribute, and the check for repeated
  // names skips empty ones.
  entity.name = node.attribute("name").value();
  const std::string where = "entity " + std::to_string(entity.id);
  // These flags are needed because a position or direction equal to the default looks the same as
  // one never given.
  bool placed = false;
  bool turned = false;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view tag = child.name();
    if (tag == "position") {
      if (placed) error.Fail(where + " has two positions");
      entity.position = ReadVector(child, error);
      placed = true;
    } else if (tag == "forward") {
      if (turned) error.Fail(where + " has two forward directions");
      const Vector3 forward = ReadVector(child, error);
      const double length = Length(forward);
      // Written as a negated comparison so that NaN fails too. The lower bound keeps the division
      // below away from zero: (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8).
      if (!(length > 1e-9) || !std::isfinite(length)) {
        error.Fail(where + " has no forward direction");
      } else {
        entity.forward = {forward.x / length, forward.y / length, forward.z / length};
      }
      turned = true;
    } else if (tag == "property") {
      OnlyAttributes(child, {"key", "number", "bool", "text"}, error);
      const std::string key = RequiredText(child, "key", error);
      if (entity.properties.size() >= kMaxPortsPerEntity) error.Fail(where + " has too many properties");
      // emplace keeps the first value when the key is already there and reports it through second,
      // which is how a repeat is noticed.
      if (!entity.properties.emplace(key, TypedValue(child, error)).second) {
        error.Fail(where + " gives property " + key + " twice");
      }
    } else if (tag == "link") {
      OnlyAttributes(child, {"output", "target", "input", "delay"}, error);
      LinkData link;
      link.output = RequiredText(child, "output", error);
      link.target = IntAttribute(child, "target", 1, kMaxEntityId, error);
      link.input = RequiredText(child, "input", error);
      link.delay = NumberAttribute(child, "delay", 0, 0, 3600, error);
      if (entity.links.size() >= kMaxPortsPerEntity) error.Fail(where + " has too many links");
      entity.links.push_back(std::move(link));
    } else if (tag == "volume") {
      OnlyAttributes(child, {"from", "to", "laneFrom", "laneTo"}, error);
      if (entity.volume) error.Fail(where + " has two volumes");
      VolumeData volume;
      volume.from = NumberAttribute(child, "from", 0, 0, kMaxCoordinate, error);
      volume.to = NumberAttribute(child, "to", 0, 0, kMaxCoordinate, error);
      volume.laneFrom = NumberAttribute(child, "laneFrom", -100, -100, 100, error);
      volume.laneTo = NumberAttribute(child, "laneTo", 100, -100, 100, error);
      // The order is compared only when the numbers themselves were read without failure. It is
      // strict, so a volume that gives neither end comes out as 0 to 0 and is refused.
      if (!error.Failed() && !(volume.from < volume.to)) error.Fail(where + " has a volume that ends before it begins");
      if (!error.Failed() && !(volume.laneFrom < volume.laneTo)) {
        error.Fail(where + " has a volume whose lanes end before they begin");
      }
      entity.volume = volume;
    } else if (tag == "listener") {
      OnlyAttributes(child, {"target"}, error);
      if (entity.listeners.size() >= kMaxPortsPerEntity) error.Fail(where + " has too many listeners");
      entity.listeners.push_back(IntAttribute(child, "target", 1, kMaxEntityId, error));
    } else {
      error.Fail(where + " holds <" + std::string(tag) + ">");
    }
    // Checks above record a failure and carry on with their child; this is the one place that
    // stops the entity, before its next child is read.
    if (error.Failed()) return;
  }
}

double PathLength(const PathData& path) {
  double length = 0;
  const std::size_t n = path.points.size();
  // A closed path has one more segment, from the last point back to the first, which the modulo
  // below reaches. A closed square with sides of 5 measures 20, the same points left open 15. An
  // open path must hold at least one point, since n - 1 is unsigned.
  const std::size_t segments = path.closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vector3& a = path.points[i].at;
    const Vector3& b = path.points[(i + 1) % n].at;
    length += std::sqrt(a.Distance2(b));
  }
  return length;
}

}  // namespace

// The pointer leads into paths and stays valid only while that vector is neither changed nor moved
// from.
const PathData* LevelData::FindPath(std::string_view name) const {
  for (const PathData& path : paths) {
    if (path.name == name) return &path;
  }
  return nullptr;
}

std::optional<LevelData> ParseLevelFile(std::string_view text, std::string& why) {
  ReadError error;
  // Checked before parsing, so an oversized text costs no parsing work. A text of exactly
  // kMaxLevelBytes is still accepted.
  if (text.size() > kMaxLevelBytes) {
    why = "the file is larger than " + std::to_string(kMaxLevelBytes) + " bytes";
    return std::nullopt;
  }
  pugi::xml_document doc;
  LevelData level;
  if (ParseDocument(text, doc, "level", error)) {
    const pugi::xml_node root = doc.document_element();
    OnlyAttributes(root, {}, error);
    std::set<std::string, std::less<>> pathNames;
    std::set<int> ids;
    std::set<std::string, std::less<>> names;
    for (const pugi::xml_node& node : root.children()) {
      // ReadPath and the checks for repeats do not leave the loop themselves; this test stops it
      // before the next node.
      if (error.Failed()) break;
      if (node.type() != pugi::node_element) continue;
      const std::string_view tag = node.name();
      if (tag == "path") {
        if (level.paths.size() >= kMaxPaths) {
          error.Fail("too many paths");
          break;
        }
        PathData path = ReadPath(node, error);
        // The name goes into the set before the path is moved into the level, which would leave it
        // without its name.
        if (!pathNames.insert(path.name).second) error.Fail("path " + path.name + " is given twice");
        level.paths.push_back(std::move(path));
      } else if (tag == "entity") {
        if (level.entities.size() >= kMaxEntities) {
          error.Fail("too many entities");
          break;
        }
        EntityData entity;
        ReadEntity(node, entity, error);
        // A half-read entity must not reach the checks below, since its id or name may not be what
        // the file meant.
        if (error.Failed()) break;
        if (!ids.insert(entity.id).second) error.Fail("entity id " + std::to_string(entity.id) + " is given twice");
        if (!entity.name.empty() && !names.insert(entity.name).second) {
          error.Fail("entity name " + entity.name + " is given twice");
        }
        level.entities.push_back(std::move(entity));
      } else {
        error.Fail("the level holds <" + std::string(tag) + ">");
      }
    }
    // This waits until all entities are read, because a link may point to one that comes later in
    // the file. An entity may also name itself.
    for (const EntityData& entity : level.entities) {
      for (const LinkData& link : entity.links) {
        if (ids.count(link.target) == 0) {
          error.Fail("entity " + std::to_string(entity.id) + " links to missing entity " + std::to_string(link.target));
        }
      }
      for (const int listener : entity.listeners) {
        if (ids.count(listener) == 0) {
          error.Fail("entity " + std::to_string(entity.id) + " has missing listener " + std::to_string(listener));
        }
      }
    }
    const PathData* track = level.FindPath(kTrackPath);
    if (!error.Failed()) {
      // Closedness is settled before any measuring, so PathLength here always counts the segment
      // back to the start.
      if (track == nullptr || !track->closed) {
        error.Fail("there is no closed path " + std::string(kTrackPath));
      } else if (PathLength(*track) < 10) {
        error.Fail(std::string(kTrackPath) + " is shorter than 10 m");
      } else {
        const double length = PathLength(*track);
        for (const EntityData& entity : level.entities) {
          // Only the far end needs checking, as from is already known to be smaller. On a 400 m
          // track a volume from 390 to 400 passes and one from 390 to 410 is refused.
          if (entity.volume && entity.volume->to > length) {
            error.Fail("entity " + std::to_string(entity.id) + " has a volume beyond the end of " +
                       std::string(kTrackPath));
            break;
          }
        }
      }
    }
  }
  if (error.Failed()) {
    why = error.reason;
    return std::nullopt;
  }
  return level;
}

}  // namespace racecore::headless
