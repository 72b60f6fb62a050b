/*
 * Runs the game world without a screen: it loads levels, owns their entities, carries inputs and
 * events between behaviours, and steps the vehicle model. Frame drives it in a fixed order: a
 * pending load, graph triggers, then, unless paused, timers, the model and the entities' updates.
 * Entities and menu nodes refer to each other by id, and Entity turns an id into a pointer at the
 * moment of use. A behaviour may load or unload a level while a loop here is calling it; Unload
 * raises m_generation, and the loops compare it after such calls and stop. What a running
 * behaviour may still touch is parked in the dropped lists until a later Frame finds m_busy at
 * zero.
 */
#include "headless/world.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace racecore::headless {

namespace {

// A file name the system gave, as a path under the asset folder: relative,
// without ".." or backslashes, so that nothing outside the folder is read.
bool IsSafeAssetPath(std::string_view file) {
  if (file.empty() || file.front() == '/' || file.find('\\') != std::string_view::npos) return false;
  if (file.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  // Checks the name piece by piece between slashes. "a/../b" gives "a" (0 to 1) and then ".." (2
  // to 4), which refuses it, while "a..b" is one piece and passes. For the last piece find returns
  // npos, which min turns into the size, so start ends up past the size and the loop stops. With a
  // trailing slash start equals the size, which substr still accepts and answers with an empty
  // piece.
  while (start <= file.size()) {
    const std::size_t end = std::min(file.find('/', start), file.size());
    if (file.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Reads a whole asset; false with the reason when it can't be read.
bool ReadAsset(const std::string& folder, std::string_view file, std::size_t maxBytes, std::string& text,
               std::string& why) {
  if (!IsSafeAssetPath(file)) {
    why = "not a file name under the asset folder";
    return false;
  }
  const std::filesystem::path path = std::filesystem::path(folder) / std::string(file);
  std::error_code error;
  // The overloads taking an error code report failure without throwing. A folder is no regular
  // file, so it is refused here too.
  if (!std::filesystem::is_regular_file(path, error)) {
    why = "there is no such file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is tested before any reading, so an oversized file never reaches memory. On failure
  // file_size returns the largest possible number, which would also pass as too large; asking for
  // the error first picks the right reason.
  if (error || size > maxBytes) {
    why = error ? "its size can't be read" : "the file is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Reading through rdbuf leaves the flags of the file stream alone, so this catches a file that
  // could not be opened. An empty file sets the fail bit on buffer instead and comes back as empty
  // text with true.
  if (!in && !in.eof()) {
    why = "it can't be read";
    return false;
  }
  text = buffer.str();
  return true;
}

std::string EntityText(const HeadlessEntity& entity) {
  return "entity " + std::to_string(entity.EntityId()) + " (" +
         (entity.TypeName().empty() ? "no type" : entity.TypeName()) + ")";
}

}  // namespace

std::string DefaultAssetDir() { return RACECORE_ASSETS_DIR; }

// --- HeadlessEntity ---

HeadlessEntity::HeadlessEntity(HeadlessWorld& world, int id, std::string type)
    : m_world(world), m_id(id), m_type(std::move(type)) {}

// Once the vehicle is bound to a track, the model owns the position and m_position is ignored;
// without a track the stored value counts. Forward follows the same rule.
Vector3 HeadlessEntity::Position() const {
  return m_vehicle && m_vehicle->Track() != nullptr ? m_vehicle->ReadPosition() : m_position;
}

Vector3 HeadlessEntity::Forward() const {
  return m_vehicle && m_vehicle->Track() != nullptr ? m_vehicle->TrackForward() : m_forward;
}

// The value is stored even for a track-bound vehicle, whose Position reads the model instead.
// PlaceNear moves such a body to the nearest track point, so reading the position back can give
// something other than what was set.
void HeadlessEntity::SetPosition(const Vector3& position) {
  m_position = position;
  if (m_vehicle) m_vehicle->PlaceNear(position);
}

void HeadlessEntity::SetForward(const Vector3& forward) { m_forward = forward; }

std::optional<Value> HeadlessEntity::Properties(std::string_view key) const {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) return std::nullopt;
  return it->second;
}

void HeadlessEntity::FireOutput(std::string_view port, const Value& value) { m_world.OutputFired(*this, port, value); }

// Listeners are kept by id, so one that has gone is found missing by Notify instead of leaving a
// dangling pointer. Adding the same listener twice has no effect, which keeps each event to one
// call per listener.
void HeadlessEntity::AddListener(PlacedEntity& listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), listener.EntityId()) == m_listeners.end()) {
    m_listeners.push_back(listener.EntityId());
  }
}

void HeadlessEntity::NotifyListeners(std::string_view event, const Value& a, const Value& b) {
  m_world.Notify(*this, event, a, b);
}

// --- HeadlessCamera ---

void HeadlessCamera::SetView(ViewState view) {
  // The camera methods build a fresh ViewState and hand it over whole, so a field they don't set
  // returns to its default and nothing of the former view lingers. The change count rises even
  // when the new view equals the old one.
  m_view = std::move(view);
  ++m_changes;
}

void HeadlessCamera::UseNamedCamera(std::string_view name, bool interpolate) {
  ViewState view;
  view.view = View::Named;
  view.name = std::string(name);
  view.interpolate = interpolate;
  SetView(std::move(view));
}

void HeadlessCamera::FlyAlongTracks(std::string_view positionTrack, std::string_view targetTrack, double speed) {
  // The placed camera in use flies; without one the flight has no camera.
  ViewState view;
  view.view = View::Flight;
  // The name survives from a named camera into a flight and from one flight into the next. After
  // UseNamedCamera("a"), two flights in a row both carry "a"; after a chase view the name is
  // empty.
  view.name = m_view.view == View::Named || m_view.view == View::Flight ? m_view.name : std::string();
  view.positionTrack = std::string(positionTrack);
  view.targetTrack = std::string(targetTrack);
  view.speed = speed;
  SetView(std::move(view));
}

void HeadlessCamera::FollowAtOffset(double x, double y, double z, const VehicleBody& car, bool interpolate) {
  ViewState view;
  view.view = View::FollowOffset;
  view.car = car.Entity().EntityId();
  view.offset = {x, y, z};
  view.interpolate = interpolate;
  SetView(std::move(view));
}

void HeadlessCamera::WatchFromPoint(std::string_view name, const VehicleBody& car, bool interpolate) {
  ViewState view;
  view.view = View::WatchFromPoint;
  view.name = std::string(name);
  view.car = car.Entity().EntityId();
  view.interpolate = interpolate;
  SetView(std::move(view));
}

void HeadlessCamera::CockpitView(const VehicleBody& car, double x, double y, double z, bool interpolate) {
  ViewState view;
  view.view = View::Cockpit;
  view.car = car.Entity().EntityId();
  view.offset = {x, y, z};
  view.interpolate = interpolate;
  SetView(std::move(view));
}

void HeadlessCamera::ChaseView(const VehicleBody& car, double x, double y, double z, double heightBias,
                               bool interpolate) {
  ViewState view;
  view.view = View::Chase;
  view.car = car.Entity().EntityId();
  view.offset = {x, y, z};
  view.heightBias = heightBias;
  view.interpolate = interpolate;
  SetView(std::move(view));
}

// Blend rates live outside the view: setting them counts as no change, and a new view keeps them.
// Unload replaces the whole camera and so resets them.
void HeadlessCamera::SetBlendRate(double ratio, double acceleration) {
  m_blendRatio = ratio;
  m_blendAcceleration = acceleration;
}

// --- HeadlessWorld ---

HeadlessWorld::HeadlessWorld(Journal& journal, std::uint64_t seed, std::string assetDir)
    : m_journal(journal), m_assetDir(std::move(assetDir)), m_model(seed) {
  m_snapshot.reserve(256);
  m_pendingInputs.reserve(16);
  // PostTimedMessage refuses messages beyond this number, so an insert into the queue never has to
  // reallocate.
  m_messages.reserve(kMaxTimedMessages);
}

HeadlessWorld::~HeadlessWorld() = default;

void HeadlessWorld::Log(std::string line) {
  // One line, whatever a file put into the names it quotes.
  for (char& c : line) {
    // The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would
    // otherwise be negative and be replaced as if they were control characters.
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  if (line.size() > 400) line.resize(400);
  m_journal.Add("log", std::move(line));
}

void HeadlessWorld::Record(std::string kind, std::string name, Value param) {
  m_journal.Add(std::move(kind), std::move(name), std::move(param));
}

// Ids fall into two ranges. Level entities count from 1 and sit at index id - 1, so id 5 is
// m_entities[4]; ids from kFirstMenuNodeId on are menu graph nodes in their own map. Null comes
// back for an unknown id and for a slot left empty by a gap in the level's ids or by a dropped
// node, so callers must test the result.
HeadlessEntity* HeadlessWorld::Entity(int id) {
  if (id >= kFirstMenuNodeId) {
    const auto it = m_menuNodes.find(id);
    return it == m_menuNodes.end() ? nullptr : it->second.get();
  }
  if (id < 1 || id > static_cast<int>(m_entities.size())) return nullptr;
  return m_entities[static_cast<std::size_t>(id - 1)].get();
}

// Level names hide menu node names. Matches looks names up in the same order, so both pick the
// same entity; change them together.
HeadlessEntity* HeadlessWorld::Named(std::string_view name) {
  if (const auto it = m_names.find(name); it != m_names.end()) return Entity(it->second);
  const auto node = m_menuNames.find(name);
  return node == m_menuNames.end() ? nullptr : Entity(node->second);
}

std::vector<HeadlessEntity*> HeadlessWorld::Entities() {
  std::vector<HeadlessEntity*> out;
  for (const auto& entity : m_entities) {
    if (entity) out.push_back(entity.get());
  }
  return out;
}

void HeadlessWorld::NameEntity(PlacedEntity& entity, std::string_view name) {
  m_names.insert_or_assign(std::string(name), entity.EntityId());
}

// Ids must be at least 1. Id 7 on an empty list makes seven slots, six of them null. Growing the
// list moves the owning pointers but not the entities, so references to entities stay valid; using
// an id again destroys the entity that held it.
HeadlessEntity& HeadlessWorld::AddEntity(int id, std::string type) {
  if (static_cast<int>(m_entities.size()) < id) m_entities.resize(static_cast<std::size_t>(id));
  auto& slot = m_entities[static_cast<std::size_t>(id - 1)];
  slot = std::make_unique<HeadlessEntity>(*this, id, std::move(type));
  return *slot;
}

VehicleBody* HeadlessWorld::CreateVehicle(VehicleKind kind) {
  // New ids go after the last slot, so gaps are not refilled and an old id can't come to mean a
  // new entity within one level.
  HeadlessEntity& entity = AddEntity(static_cast<int>(m_entities.size()) + 1, "");
  entity.m_vehicle = std::make_unique<HeadlessVehicle>(entity, *this, m_model, kind);
  // The entity owns the body while the model holds a plain pointer to it. Unload therefore clears
  // the model before it lets the entities go.
  m_model.Add(*entity.m_vehicle);
  return entity.m_vehicle.get();
}

HeadlessProp* HeadlessWorld::MakeItem(bool pickup) {
  HeadlessEntity& entity = AddEntity(static_cast<int>(m_entities.size()) + 1, "");
  entity.m_prop = std::make_unique<HeadlessProp>(entity, *this, pickup);
  m_model.AddItem(*entity.m_prop);
  return entity.m_prop.get();
}

void HeadlessWorld::PostTimedMessage(int code, std::string_view text, int target, int /*sender*/, double delay) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one finite number. "1.5x" parses as 1.5 but leaves end short of the
  // text's end, and "inf" or "nan" parse yet fail isfinite; both are refused with a log line.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || !std::isfinite(delay)) {
    Log("message " + std::to_string(code) + " to entity " + std::to_string(target) + " refused: value " +
        std::string(text) + ", delay " + std::to_string(delay));
    return;
  }
  // Numbers follow the order of posting, not of delivery, and the vehicle uses them to drop stale
  // messages. If number 4 waits two seconds and number 5 of the same code goes out at once, 4 is
  // dropped when it falls due because 5 is newer.
  const TimedMessage message{m_time + std::max(0.0, delay), code, value, target, ++m_messageNumber};
  if (delay <= 0) {
    DeliverMessage(message);
    return;
  }
  if (m_messages.size() >= kMaxTimedMessages) {
    // One line is logged per overflow, not one per lost message. The flag falls again when a
    // message finds room, so a later overflow is reported anew. Messages without a delay were
    // delivered above and don't count toward the limit.
    if (!m_messagesFullNoted) Log("message " + std::to_string(code) + " and later ones dropped, the queue is full");
    m_messagesFullNoted = true;
    return;
  }
  m_messagesFullNoted = false;
  // Sorted by due time; upper_bound puts a message behind those due at the same moment, so equal
  // times keep posting order. RunMessages relies on the sorting to stop at the first message not
  // yet due.
  const auto at = std::upper_bound(m_messages.begin(), m_messages.end(), message.due,
                                   [](double due, const TimedMessage& m) { return due < m.due; });
  m_messages.insert(at, message);
}

void HeadlessWorld::DeliverMessage(const TimedMessage& message) {
  // The target is looked up at delivery, so an entity that went meanwhile is skipped. Unload
  // empties the queue, which keeps a message from reaching an entity of the next level that has
  // the same id.
  HeadlessEntity* entity = Entity(message.target);
  if (entity == nullptr || !entity->m_vehicle) return;
  entity->m_vehicle->TakeMessage(message.code, message.value, message.number);
}

void HeadlessWorld::RunMessages() {
  // The small allowance in the test makes up for rounding in the summed frame times: ten frames of
  // 0.1 s add up to 0.9999999999999999, and without it a message due at 1.0 would wait one frame
  // more.
  std::size_t due = 0;
  while (due < m_messages.size() && m_messages[due].due <= m_time + 1e-9) ++due;
  for (std::size_t i = 0; i < due; ++i) DeliverMessage(m_messages[i]);
  m_messages.erase(m_messages.begin(), m_messages.begin() + static_cast<std::ptrdiff_t>(due));
}

void HeadlessWorld::PlayWorldEffect(std::string_view file, const Vector3& /*at*/) {
  m_journal.Add("world effect", file);
}

void HeadlessWorld::LoadSky(std::string_view texture) {
  m_sky.assign(texture);
  m_journal.Add("sky", texture);
}

void HeadlessWorld::RegisterRaceVehicle(VehicleBody& body) {
  auto* vehicle = dynamic_cast<HeadlessVehicle*>(&body);
  // Comparing addresses, not just ids, tells apart a body of an unloaded level whose id now
  // belongs to another entity.
  if (vehicle == nullptr || Entity(body.Entity().EntityId()) != &body.Entity()) {
    Log("a vehicle of no loaded level can't race");
    return;
  }
  m_model.Register(*vehicle);
}

// Gives an entity a new behaviour during play and returns it, or returns null and leaves the old
// one in place when the registry has none of that name. The entity's type becomes the behaviour's
// name, so selectors by type find it under the new one from then on.
EntityBehaviour* HeadlessWorld::BindScript(HeadlessEntity& entity, std::string_view behaviour) {
  std::unique_ptr<EntityBehaviour> script = m_registry != nullptr ? m_registry->Make(behaviour) : nullptr;
  if (!script) {
    Log(EntityText(entity) + ": no behaviour " + std::string(behaviour));
    return nullptr;
  }
  BusyScope busy(*this);
  EntityBehaviour* bound = script.get();
  // The old behaviour may be the caller: it lives on until the frame ends.
  if (entity.m_script) m_droppedScripts.push_back(std::move(entity.m_script));
  // The new behaviour is in place before Bind and Init run, so an input that comes back to this
  // entity during either of them reaches it and not the old one.
  entity.m_script = std::move(script);
  entity.m_type = std::string(behaviour);
  bound->Bind(entity, *this);
  bound->Init(entity);
  return bound;
}

std::vector<int>* HeadlessWorld::GroupOf(UnitGroup group) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return nullptr;
  return &m_groups[static_cast<std::size_t>(group)];
}

const std::vector<int>* HeadlessWorld::GroupOf(UnitGroup group) const {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return nullptr;
  return &m_groups[static_cast<std::size_t>(group)];
}

// A group handle is its index in two lists that must grow together. The first use of a name
// creates the group. Unload empties the groups but keeps them, so handles obtained earlier stay
// valid across levels.
UnitGroup HeadlessWorld::UnitGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < m_groupNames.size(); ++i) {
    if (m_groupNames[i] == name) return static_cast<UnitGroup>(i);
  }
  m_groupNames.emplace_back(name);
  m_groups.emplace_back();
  return static_cast<UnitGroup>(m_groupNames.size() - 1);
}

void HeadlessWorld::AddToGroup(UnitGroup group, PlacedEntity& entity) {
  std::vector<int>* members = GroupOf(group);
  if (members == nullptr) {
    Log("no unit group " + std::to_string(group));
    return;
  }
  if (std::find(members->begin(), members->end(), entity.EntityId()) == members->end()) {
    members->push_back(entity.EntityId());
  }
}

// Later members move down one place: without 11, the group 10, 11, 12 has 12 at index 1. Code that
// walks a group by index while removing from it must allow for that.
void HeadlessWorld::RemoveFromGroup(UnitGroup group, PlacedEntity& entity) {
  std::vector<int>* members = GroupOf(group);
  if (members == nullptr) return;
  members->erase(std::remove(members->begin(), members->end(), entity.EntityId()), members->end());
}

int HeadlessWorld::GroupSize(UnitGroup group) const {
  const std::vector<int>* members = GroupOf(group);
  return members == nullptr ? 0 : static_cast<int>(members->size());
}

int HeadlessWorld::GroupMemberId(UnitGroup group, int index) const {
  const std::vector<int>* members = GroupOf(group);
  if (members == nullptr || index < 0 || index >= static_cast<int>(members->size())) return kNoHandle;
  return (*members)[static_cast<std::size_t>(index)];
}

std::vector<int> HeadlessWorld::GroupMembers(std::string_view group) const {
  for (std::size_t i = 0; i < m_groupNames.size(); ++i) {
    if (m_groupNames[i] == group) return m_groups[i];
  }
  return {};
}

// Handles work as for unit groups: the index of the name, added on first use and kept when a level
// goes.
ContactClass HeadlessWorld::ContactClassNamed(std::string_view name) {
  for (std::size_t i = 0; i < m_contactClasses.size(); ++i) {
    if (m_contactClasses[i] == name) return static_cast<ContactClass>(i);
  }
  m_contactClasses.emplace_back(name);
  return static_cast<ContactClass>(m_contactClasses.size() - 1);
}

// The result is a reference, so an unknown handle needs a string that outlives the call; the
// static empty one serves.
const std::string& HeadlessWorld::ContactClassName(ContactClass contactClass) const {
  static const std::string kNone;
  if (contactClass < 0 || contactClass >= static_cast<int>(m_contactClasses.size())) return kNone;
  return m_contactClasses[static_cast<std::size_t>(contactClass)];
}

// An unknown class is logged and the former one stays. The class and the contact switch are
// separate: assigning a class doesn't turn contacts on, and StopContacts keeps the class.
void HeadlessWorld::AssignContactClass(PlacedEntity& entity, ContactClass contactClass) {
  auto* own = dynamic_cast<HeadlessEntity*>(&entity);
  if (own == nullptr) return;
  if (contactClass < 0 || contactClass >= static_cast<int>(m_contactClasses.size())) {
    Log(EntityText(*own) + ": no contact class " + std::to_string(contactClass));
    return;
  }
  own->m_contactClass = contactClass;
}

void HeadlessWorld::EnableContacts(PlacedEntity& entity) {
  if (auto* own = dynamic_cast<HeadlessEntity*>(&entity)) own->m_contactsOn = true;
}

void HeadlessWorld::StopContacts(PlacedEntity& entity) {
  if (auto* own = dynamic_cast<HeadlessEntity*>(&entity)) own->m_contactsOn = false;
}

const TrackPath* HeadlessWorld::Path(std::string_view name) const {
  for (const auto& path : m_paths) {
    if (path->Name() == name) return path.get();
  }
  return nullptr;
}

// --- Loading ---

void HeadlessWorld::LoadLevel(std::string_view file) {
  std::string text;
  std::string why;
  // A file that can't be read is refused before anything is unloaded, so the current level goes
  // on.
  if (!ReadAsset(m_assetDir, file, kMaxLevelBytes, text, why)) {
    Log("level file " + std::string(file) + " refused: " + why);
    return;
  }
  LoadLevelText(file, text);
}

bool HeadlessWorld::LoadLevelText(std::string_view origin, std::string_view text) {
  std::string why;
  std::optional<LevelData> level = ParseLevelFile(text, why);
  if (!level) {
    Log("level file " + std::string(origin) + " refused: " + why);
    return false;
  }
  // Parsing comes before this, so a faulty text leaves the current level running. Unload has to
  // come before the three assignments below, because it clears the pending level, its name and the
  // countdown. A second load before the first has finished simply replaces it.
  Unload();
  m_pending = std::make_unique<LevelData>(std::move(*level));
  m_pendingFile = std::string(origin);
  // Frame counts this down and builds the level when it reaches zero; a count of 3 builds it in
  // the third frame. Until then the world has no entities of the new level.
  m_loadFramesLeft = kLoadFrames;
  return true;
}

void HeadlessWorld::FinishLoading() {
  // The pending level is moved out first, so that an Init below can ask for another level without
  // touching the data being read here.
  const std::unique_ptr<LevelData> level = std::move(m_pending);
  m_levelFile = std::move(m_pendingFile);
  m_pendingFile.clear();
  for (const PathData& path : level->paths) m_paths.push_back(std::make_unique<TrackPath>(path));
  int maxId = 0;
  for (const EntityData& data : level->entities) maxId = std::max(maxId, data.id);
  // Ids may have gaps, so the highest id and not the number of entities sets the size. The extra
  // 64 slots leave room for vehicles, items and graph nodes made later.
  m_entities.reserve(static_cast<std::size_t>(maxId) + 64);
  std::vector<HeadlessEntity*> order;
  order.reserve(level->entities.size());
  for (const EntityData& data : level->entities) {
    HeadlessEntity& entity = AddEntity(data.id, data.type);
    entity.m_placedName = data.name;
    entity.m_position = data.position;
    entity.m_forward = data.forward;
    entity.m_properties = data.properties;
    entity.m_links = data.links;
    entity.m_listeners = data.listeners;
    // When entities share a name, the later one in the file gets it.
    if (!data.name.empty()) m_names.insert_or_assign(data.name, data.id);
    if (data.volume) m_model.AddVolume(entity, *data.volume);
    order.push_back(&entity);
  }
  // The level's entity first, then the others in file order.
  std::stable_partition(order.begin(), order.end(), [](const HeadlessEntity* e) { return e->m_type == "level"; });
  // Set before any behaviour runs, because an Init may start an event graph and MakeNodes accepts
  // nodes with a track span only in a loaded level.
  m_loaded = true;
  m_journal.Add("level loaded", m_levelFile);
  std::vector<int> bound;
  // All behaviours are bound before the first Init, so an Init can send inputs to any entity of
  // the level, whatever its place in the file.
  for (HeadlessEntity* entity : order) {
    std::unique_ptr<EntityBehaviour> script = m_registry != nullptr ? m_registry->Make(entity->m_type) : nullptr;
    if (!script) {
      Log(EntityText(*entity) + ": no behaviour of that type, left unbound");
      continue;
    }
    script->Bind(*entity, *this);
    entity->m_script = std::move(script);
    bound.push_back(entity->m_id);
  }
  const std::uint64_t generation = m_generation;
  // Ids are walked instead of pointers because an Init may remove an entity. If it loads or
  // unloads a level, the ids belong to a scene that is gone, and the generation check ends the
  // loop.
  for (const int id : bound) {
    HeadlessEntity* entity = Entity(id);
    if (entity == nullptr || !entity->m_script) continue;
    entity->m_script->Init(*entity);
    if (generation != m_generation) return;
  }
}

void HeadlessWorld::Unload() {
  // Tells every loop further up the call stack that its entities and level graphs are no longer
  // current. Loading goes through here too, even when there was no level to remove.
  ++m_generation;
  m_pending.reset();
  m_pendingFile.clear();
  m_loadFramesLeft = 0;
  // The model points to bodies and volume entities without owning them, so it is emptied before
  // they are destroyed or parked below.
  m_model.Clear();
  m_names.clear();
  for (std::vector<int>& members : m_groups) members.clear();
  // Inputs on their way to menu graphs' nodes outlive the scene.
  std::erase_if(m_pendingInputs, [](const PendingInput& p) { return p.target < kFirstMenuNodeId; });
  m_messages.clear();
  m_sky.clear();
  // Level graphs are destroyed at once, not parked, even when one of them is firing right now. A
  // loop that called a behaviour must therefore compare generations before it touches its graph,
  // steps or hooks again. Menu graphs stay.
  m_graphs.erase(std::remove_if(m_graphs.begin(), m_graphs.end(),
                                [](const std::unique_ptr<RunningGraph>& g) { return g->data.levelScene; }),
                 m_graphs.end());
  m_camera = HeadlessCamera{};
  m_loaded = false;
  m_levelFile.clear();
  // When nothing is running, the clears below destroy entities and paths straight away. Otherwise
  // they are parked, the paths too, since a parked vehicle still holds a plain pointer to its
  // track.
  if (m_busy > 0) {
    // A behaviour of this level is running: what it may still touch lives
    // until the frame is over.
    for (auto& entity : m_entities) {
      if (entity) m_dropped.push_back(std::move(entity));
    }
    for (auto& path : m_paths) m_droppedPaths.push_back(std::move(path));
  }
  m_entities.clear();
  m_paths.clear();
}

// --- Event graphs ---

bool HeadlessWorld::RunEventGraph(std::string_view file) {
  // Asked here to spare reading the file, and again in RunEventGraphText for callers that bring
  // their own text. An ended graph that still waits to be swept doesn't count, so its file can be
  // started again.
  if (IsGraphRunning(file)) {
    Log("event graph " + std::string(file) + " refused: it is running");
    return false;
  }
  std::string text;
  std::string why;
  if (!ReadAsset(m_assetDir, file, kMaxGraphBytes, text, why)) {
    Log("event graph " + std::string(file) + " refused: " + why);
    return false;
  }
  return RunEventGraphText(file, text);
}

bool HeadlessWorld::RunEventGraphText(std::string_view file, std::string_view text) {
  if (IsGraphRunning(file)) {
    Log("event graph " + std::string(file) + " refused: it is running");
    return false;
  }
  std::string why;
  std::optional<GraphData> data = ParseEventGraph(text, why);
  if (!data) {
    Log("event graph " + std::string(file) + " refused: " + why);
    return false;
  }
  auto graph = std::make_unique<RunningGraph>();
  graph->file = std::string(file);
  graph->data = std::move(*data);
  graph->hookState.assign(graph->data.hooks.size(), 0);
  // The graph hears page events from this serial on. If the next one is 12, events up to 11 that
  // still wait in the queue were sent before it began and are skipped.
  graph->firstEvent = m_nextPageEvent;
  for (const GraphHook& hook : graph->data.hooks) {
    if (hook.trigger != GraphTrigger::Condition) continue;
    // The condition answers with an optional, and this tests whether there is an answer, not
    // whether it is true. A known condition that is false at the moment doesn't refuse the graph.
    if (!m_conditions || !m_conditions(hook.condition)) {
      Log("event graph " + graph->file + " refused: no condition " + hook.condition);
      return false;
    }
  }
  RunningGraph* running = graph.get();
  m_graphs.push_back(std::move(graph));
  // MakeNodes refuses a graph before it has made the first entity, so removing the graph is all
  // the undoing needed.
  if (!MakeNodes(*running)) {
    std::erase_if(m_graphs, [&](const std::unique_ptr<RunningGraph>& g) { return g.get() == running; });
    return false;
  }
  // The nodes begin once all of them are bound, in file order.
  const std::uint64_t generation = m_generation;
  // A copy, because an Init can unload the level and destroy the graph together with its own list.
  const std::vector<int> nodes = running->nodes;
  BusyScope busy(*this);
  for (const int id : nodes) {
    HeadlessEntity* entity = Entity(id);
    if (entity == nullptr || !entity->m_script) continue;
    entity->m_script->Init(*entity);
    if (generation != m_generation) break;
  }
  return true;
}

bool HeadlessWorld::MakeNodes(RunningGraph& graph) {
  const GraphData& data = graph.data;
  const TrackPath* track = Path("Railway_path");
  // Two passes: the first makes and checks a behaviour for each node, the second creates entities
  // and moves the behaviours in by the same index. A bad last node thus leaves no half-built graph
  // behind.
  std::vector<std::unique_ptr<EntityBehaviour>> scripts;
  for (const GraphNode& node : data.nodes) {
    std::string why;
    std::unique_ptr<EntityBehaviour> script = m_registry != nullptr ? m_registry->Make(node.type) : nullptr;
    if (!script) {
      why = "node " + node.name + ": no behaviour of type " + node.type;
    } else if (!script->IsGraphNode()) {
      why = "node " + node.name + ": " + node.type + " is no graph node";
    } else if (Named(node.name) != nullptr) {
      why = "node " + node.name + ": the name is taken";
    } else if (node.hasVolume && (track == nullptr || !m_loaded)) {
      why = "node " + node.name + ": no track loaded for its span";
    } else if (node.hasVolume && node.to > track->Length()) {
      why = "node " + node.name + ": its span ends past the lap";
    }
    if (!why.empty()) {
      Log("event graph " + graph.file + " refused: " + why);
      return false;
    }
    scripts.push_back(std::move(script));
  }
  for (std::size_t n = 0; n < data.nodes.size(); ++n) {
    const GraphNode& node = data.nodes[n];
    HeadlessEntity* entity = nullptr;
    // Level graph nodes live among the level's entities and go with it. Menu graph nodes get ids
    // from a counter that only goes up, and a map of their own, so they outlive Unload and their
    // ids aren't used twice.
    if (data.levelScene) {
      entity = &AddEntity(static_cast<int>(m_entities.size()) + 1, node.type);
      m_names.insert_or_assign(node.name, entity->m_id);
    } else {
      const int id = ++m_lastMenuNode;
      auto made = std::make_unique<HeadlessEntity>(*this, id, node.type);
      entity = made.get();
      m_menuNodes.emplace(id, std::move(made));
      m_menuNames.insert_or_assign(node.name, id);
    }
    entity->m_placedName = node.name;
    graph.nodes.push_back(entity->m_id);
    if (node.hasVolume) m_model.AddVolume(*entity, VolumeData{node.from, node.to, node.laneFrom, node.laneTo});
    scripts[n]->Bind(*entity, *this);
    entity->m_script = std::move(scripts[n]);
  }
  return true;
}

bool HeadlessWorld::IsGraphRunning(std::string_view file) const {
  return std::any_of(m_graphs.begin(), m_graphs.end(),
                     [&](const std::unique_ptr<RunningGraph>& g) { return g->file == file && !g->ended; });
}

std::size_t HeadlessWorld::RunningGraphs() const {
  return static_cast<std::size_t>(std::count_if(m_graphs.begin(), m_graphs.end(),
                                                [](const std::unique_ptr<RunningGraph>& g) { return !g->ended; }));
}

void HeadlessWorld::HearPageEvent(PageEventKind kind, std::string_view page, std::string_view control,
                                  std::string_view message) {
  const GraphTrigger wanted = kind == PageEventKind::Opened   ? GraphTrigger::PageOpened
                              : kind == PageEventKind::Closed ? GraphTrigger::PageClosed
                                                              : GraphTrigger::Message;
  // Events nobody listens for are not queued, so they can't fill the queue. This looks at the kind
  // of trigger alone; page, control and message are compared in RunGraphTriggers.
  const bool heard = std::any_of(m_graphs.begin(), m_graphs.end(), [&](const std::unique_ptr<RunningGraph>& g) {
    return !g->ended && std::any_of(g->data.hooks.begin(), g->data.hooks.end(),
                                    [&](const GraphHook& h) { return h.trigger == wanted; });
  });
  if (!heard) return;
  if (m_pageEvents.size() >= kMaxPageEvents) {
    if (!m_pageEventsFullNoted) {
      Log("page event of " + std::string(page) + " and later ones dropped, " + std::to_string(kMaxPageEvents) +
          " wait already");
    }
    m_pageEventsFullNoted = true;
    return;
  }
  m_pageEventsFullNoted = false;
  m_pageEvents.push_back({kind, std::string(page), std::string(control), std::string(message), m_nextPageEvent++});
}

void HeadlessWorld::FireHook(RunningGraph& graph, const GraphHook& hook, const Value& value) {
  if (graph.ended) return;
  // An end hook just marks the graph, since the caller is still walking its hooks.
  // SweepEndedGraphs removes the nodes and the graph later.
  if (hook.end) {
    graph.ended = true;
    m_journal.Add("graph end", graph.file);
    return;
  }
  // A value written in the hook wins over the one that came with the trigger. Output hooks pass
  // the output's value along; the other triggers pass nothing.
  const Value& given = IsNothing(hook.value) ? value : hook.value;
  const int found = ForEachSelected(hook.to, [&](int id) {
    const HeadlessEntity* target = Entity(id);
    const std::string who =
        target != nullptr && !target->m_placedName.empty() ? target->m_placedName : std::to_string(id);
    m_journal.Add("graph input", who + " " + hook.input);
    Deliver(id, hook.input, given, hook.delay);
  });
  // With nothing selected no behaviour has run, so the graph is sure to exist still and can be
  // read for the log line.
  if (found == 0) {
    Log("event graph " + graph.file + ": no entity " +
        (hook.to.name.empty() ? "of type " + hook.to.type : "named " + hook.to.name) + " for input " + hook.input);
  }
}

// Fires what graphs react to outside level time: their start, page events, conditions, and the
// steps and timers of menu graphs. Frame calls it before the pause check, so all of this goes on
// in a paused world.
void HeadlessWorld::RunGraphTriggers(double seconds) {
  const std::uint64_t generation = m_generation;
  // Taken once, so graphs started by the triggers below wait for the next frame. The loops also
  // test the current size, since the list can shrink while they run.
  const std::size_t graphs = m_graphs.size();
  // The start of graphs begun before this frame.
  for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
    RunningGraph& graph = *m_graphs[g];
    if (graph.started || graph.ended) continue;
    graph.started = true;
    for (const GraphHook& hook : graph.data.hooks) {
      if (hook.trigger == GraphTrigger::Start) FireHook(graph, hook, Value{});
      if (generation != m_generation) return;
    }
  }
  // Pages and messages, in the order they came; what they cause waits.
  if (!m_pageEvents.empty()) {
    // The waiting events are swapped out before any is handled. Events that the hooks cause land
    // in the emptied list and are handled next frame, so pages that keep opening each other can't
    // trap this loop.
    m_pageEventsNow.swap(m_pageEvents);
    m_pageEvents.clear();
    for (std::size_t e = 0; e < m_pageEventsNow.size(); ++e) {
      const PageEvent& event = m_pageEventsNow[e];
      for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
        RunningGraph& graph = *m_graphs[g];
        if (event.serial < graph.firstEvent) continue;
        for (std::size_t h = 0; h < graph.data.hooks.size() && !graph.ended; ++h) {
          const GraphHook& hook = graph.data.hooks[h];
          bool match = false;
          switch (event.kind) {
            case PageEventKind::Opened:
              match = hook.trigger == GraphTrigger::PageOpened && hook.page == event.page;
              break;
            case PageEventKind::Closed:
              match = hook.trigger == GraphTrigger::PageClosed && hook.page == event.page;
              break;
            case PageEventKind::Message:
              // The control must match; an empty page or message in the hook stands for any.
              match = hook.trigger == GraphTrigger::Message && hook.control == event.control &&
                      (hook.page.empty() || hook.page == event.page) &&
                      (hook.message.empty() || hook.message == event.message);
              break;
          }
          if (match) FireHook(graph, hook, Value{});
          // Leaves the loops instead of returning, so that the handled events are cleared before
          // the function ends.
          if (generation != m_generation) break;
        }
        if (generation != m_generation) break;
      }
    }
    m_pageEventsNow.clear();
    if (generation != m_generation) return;
  }
  // Conditions: a hook fires when its condition turns true.
  for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
    RunningGraph& graph = *m_graphs[g];
    for (std::size_t h = 0; h < graph.data.hooks.size() && !graph.ended; ++h) {
      const GraphHook& hook = graph.data.hooks[h];
      if (hook.trigger != GraphTrigger::Condition) continue;
      const bool now = m_conditions && m_conditions(hook.condition).value_or(false);
      const bool before = graph.hookState[h] != 0;
      // Stored before firing, as the graph may be gone afterwards. The state starts at 0, so a
      // condition that already holds fires in the first frame. Over frames reading false, true,
      // true, false, true the hook fires in the second and the fifth.
      graph.hookState[h] = now ? 1 : 0;
      if (now && !before) FireHook(graph, hook, Value{});
      if (generation != m_generation) return;
    }
  }
  // Menu graphs keep their own time, whatever the level scene does.
  for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
    RunningGraph& graph = *m_graphs[g];
    if (graph.data.levelScene || graph.ended) continue;
    AdvanceGraph(graph, seconds);
    if (generation != m_generation) return;
  }
  if (m_menuNodes.empty()) return;
  // UpdateEntities walks level entities only, so menu nodes get their update here, paused or not.
  // The ids are copied because an Update may add or remove nodes. No generation check is needed:
  // menu nodes survive a level change, and Entity finds those that have gone.
  std::vector<int> ids;
  ids.reserve(m_menuNodes.size());
  for (const auto& [id, node] : m_menuNodes) ids.push_back(id);
  for (const int id : ids) {
    HeadlessEntity* node = Entity(id);
    if (node != nullptr && node->m_script) node->m_script->Update(seconds);
  }
}

void HeadlessWorld::AdvanceGraph(RunningGraph& graph, double seconds) {
  const std::uint64_t generation = m_generation;
  graph.elapsed += seconds;
  // Steps must be in order of time, since the loop stops at the first one not yet due. A long
  // frame catches up: with steps at 1, 2 and 5, going from 0.9 to 2.1 fires the first two.
  // nextStep moves on before the delivery, so a step can't fire twice.
  while (!graph.ended && graph.nextStep < graph.data.steps.size() &&
         graph.data.steps[graph.nextStep].at <= graph.elapsed + 1e-9) {
    const GraphStep& step = graph.data.steps[graph.nextStep++];
    const int found = ForEachSelected(step.target, [&](int id) { Deliver(id, step.input, step.value, 0); });
    if (generation != m_generation) return;
    if (found == 0) {
      Log("event graph " + graph.file + ": no entity " +
          (step.target.name.empty() ? "of type " + step.target.type : "named " + step.target.name) + " for input " +
          step.input);
    }
  }
  for (std::size_t h = 0; h < graph.data.hooks.size() && !graph.ended; ++h) {
    const GraphHook& hook = graph.data.hooks[h];
    // For a timer hook the state means "has fired", so it goes off once per graph. Condition hooks
    // use the same array for their last reading.
    if (hook.trigger != GraphTrigger::Timer || graph.hookState[h] != 0 || hook.at > graph.elapsed + 1e-9) continue;
    graph.hookState[h] = 1;
    FireHook(graph, hook, Value{});
    if (generation != m_generation) return;
  }
}

void HeadlessWorld::DropNodes(const RunningGraph& graph) {
  for (const int id : graph.nodes) {
    HeadlessEntity* entity = Entity(id);
    if (entity == nullptr) continue;
    // The model refers to the entity by pointer, so its volumes must go before the entity leaves
    // its slot. The slot itself stays as a null gap, which keeps the ids of later entities
    // unchanged.
    m_model.RemoveVolumes(*entity);
    std::unique_ptr<HeadlessEntity> owned;
    if (id >= kFirstMenuNodeId) {
      const auto it = m_menuNodes.find(id);
      owned = std::move(it->second);
      m_menuNodes.erase(it);
    } else {
      owned = std::move(m_entities[static_cast<std::size_t>(id - 1)]);
    }
    // Names are removed by the id they point to, not by the node's own name. That takes any
    // further names the node was given and spares a name that has since passed to another entity.
    std::erase_if(m_names, [&](const auto& entry) { return entry.second == id; });
    std::erase_if(m_menuNames, [&](const auto& entry) { return entry.second == id; });
    // Whatever calls it may still be under way: it lives until the frame is over.
    m_dropped.push_back(std::move(owned));
  }
}

// Ends level and menu graphs alike. The nodes are freed at once when no behaviour is running;
// otherwise they stay parked until a later Frame.
void HeadlessWorld::StopGraphs() {
  for (const auto& graph : m_graphs) graph->ended = true;
  SweepEndedGraphs();
  if (m_busy == 0) m_dropped.clear();
}

void HeadlessWorld::SweepEndedGraphs() {
  // Nodes first, then the graphs, because DropNodes reads the id list held in the graph.
  for (const auto& graph : m_graphs) {
    if (graph->ended) DropNodes(*graph);
  }
  std::erase_if(m_graphs, [](const std::unique_ptr<RunningGraph>& g) { return g->ended; });
}

bool HeadlessWorld::Matches(const EntitySelector& selector, const HeadlessEntity& entity) const {
  if (!selector.name.empty()) {
    if (const auto it = m_names.find(selector.name); it != m_names.end()) return it->second == entity.m_id;
    const auto node = m_menuNames.find(selector.name);
    return node != m_menuNames.end() && node->second == entity.m_id;
  }
  return entity.m_type == selector.type;
}

// Calls fn with the id of each selected entity and returns how many there were. A name selects one
// entity at most and makes the type irrelevant; a type selects level entities in id order, then
// menu nodes. fn may run behaviours, so ids are handed out and the generation is checked before
// the selector or the entity list is read again.
template <class Fn>
int HeadlessWorld::ForEachSelected(const EntitySelector& selector, Fn&& fn) {
  if (!selector.name.empty()) {
    const HeadlessEntity* named = Named(selector.name);
    if (named == nullptr) return 0;
    fn(named->m_id);
    return 1;
  }
  int found = 0;
  // Entities made while the inputs are delivered are not among them.
  const std::size_t count = m_entities.size();
  const std::uint64_t generation = m_generation;
  for (std::size_t i = 0; i < count && i < m_entities.size(); ++i) {
    const HeadlessEntity* entity = m_entities[i].get();
    if (entity == nullptr || entity->m_type != selector.type) continue;
    ++found;
    fn(entity->m_id);
    if (generation != m_generation) return found;
  }
  if (m_menuNodes.empty()) return found;
  // Collected first, since fn may add or remove nodes and disturb a walk over the map.
  std::vector<int> nodes;
  for (const auto& [id, node] : m_menuNodes) {
    if (node->m_type == selector.type) nodes.push_back(id);
  }
  for (const int id : nodes) {
    if (Entity(id) == nullptr) continue;
    ++found;
    fn(id);
    if (generation != m_generation) break;
  }
  return found;
}

// --- Delivery ---

void HeadlessWorld::Deliver(int target, std::string_view input, const Value& value, double delay) {
  // Delayed inputs wait in a list sorted by due time, those due together in the order they were
  // sent. RunTimers brings them back with a delay of 0, which takes the direct way below. The
  // limit is reported once until an input finds room again.
  if (delay > 0) {
    if (m_pendingInputs.size() >= kMaxPendingInputs) {
      if (!m_pendingFullNoted) {
        Log("input " + std::string(input) + " of entity " + std::to_string(target) + " and later ones dropped, " +
            std::to_string(kMaxPendingInputs) + " delayed inputs wait already");
      }
      m_pendingFullNoted = true;
      return;
    }
    m_pendingFullNoted = false;
    PendingInput pending{m_time + delay, target, std::string(input), value};
    const auto at = std::upper_bound(m_pendingInputs.begin(), m_pendingInputs.end(), pending.due,
                                     [](double due, const PendingInput& p) { return due < p.due; });
    m_pendingInputs.insert(at, std::move(pending));
    return;
  }
  HeadlessEntity* entity = Entity(target);
  if (entity == nullptr) return;
  // One line per outside call, however often its links overrun.
  if (m_depth >= kMaxDeliveryDepth) {
    if (!m_chainNoted) {
      Log(EntityText(*entity) + ": input " + std::string(input) + " dropped, links nested deeper than " +
          std::to_string(kMaxDeliveryDepth));
    }
    m_chainNoted = true;
    return;
  }
  // The depth limit alone doesn't bound the work, because one output can have many links: three
  // links at each of four levels already make 3 + 9 + 27 + 81 = 120 deliveries. This count covers
  // the whole chain until StartChain resets it.
  if (++m_chainDeliveries > kMaxChainDeliveries) {
    if (!m_chainNoted) {
      Log(EntityText(*entity) + ": input " + std::string(input) + " and what follows dropped, more than " +
          std::to_string(kMaxChainDeliveries) + " inputs from one call");
    }
    m_chainNoted = true;
    return;
  }
  EntityBehaviour* script = entity->m_script.get();
  if (script == nullptr) {
    Log(EntityText(*entity) + ": no behaviour takes input " + std::string(input));
    return;
  }
  // While this is held, an entity removed by its own input is parked and not destroyed. That is
  // why entity can still be named in the log line after the call.
  BusyScope busy(*this);
  ++m_depth;
  const int answer = script->Input(input, value);
  --m_depth;
  if (answer == 0) Log(EntityText(*entity) + ": no input " + std::string(input));
}

void HeadlessWorld::StartChain() {
  m_chainDeliveries = 0;
  m_chainNoted = false;
}

// Delivers at once and returns the behaviour's answer, 0 meaning it doesn't know the input. Unlike
// Deliver it applies neither limit to its own call, but it raises the depth, so links fired from
// inside are measured against it. An entity that is no longer the one under its id gets 0 without
// a log line.
int HeadlessWorld::FireInput(PlacedEntity& entity, std::string_view input, const Value& value) {
  HeadlessEntity* own = Entity(entity.EntityId());
  if (own != &entity) return 0;
  EntityBehaviour* script = own->m_script.get();
  if (script == nullptr) {
    Log(EntityText(*own) + ": no behaviour takes input " + std::string(input));
    return 0;
  }
  BusyScope busy(*this);
  ++m_depth;
  const int answer = script->Input(input, value);
  --m_depth;
  if (answer == 0) Log(EntityText(*own) + ": no input " + std::string(input));
  return answer;
}

void HeadlessWorld::OutputFired(HeadlessEntity& source, std::string_view port, const Value& value) {
  BusyScope busy(*this);
  const std::uint64_t generation = m_generation;
  // The entity's own links come first, then the routes and hooks of each graph in the order the
  // graphs were started. A link without delay runs to its end, with all it sets off, before the
  // next one is looked at.
  for (std::size_t i = 0; i < source.m_links.size(); ++i) {
    const LinkData& link = source.m_links[i];
    if (link.output != port) continue;
    Deliver(link.target, link.input, value, link.delay);
    if (generation != m_generation) return;
  }
  const std::size_t graphs = m_graphs.size();
  for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
    RunningGraph* graph = m_graphs[g].get();
    for (std::size_t r = 0; r < graph->data.routes.size() && !graph->ended; ++r) {
      const GraphRoute& route = graph->data.routes[r];
      if (route.output != port || !Matches(route.from, source)) continue;
      ForEachSelected(route.to, [&](int id) { Deliver(id, route.input, value, route.delay); });
      if (generation != m_generation) return;
    }
    for (std::size_t h = 0; h < graph->data.hooks.size() && !graph->ended; ++h) {
      const GraphHook& hook = graph->data.hooks[h];
      if (hook.trigger != GraphTrigger::Output || hook.output != port || !Matches(hook.from, source)) continue;
      FireHook(*graph, hook, value);
      if (generation != m_generation) return;
    }
  }
}

void HeadlessWorld::Notify(HeadlessEntity& source, std::string_view event, const Value& a, const Value& b) {
  BusyScope busy(*this);
  const std::uint64_t generation = m_generation;
  // Listeners hear the event in the order they were added. The size is read afresh each round, so
  // one added during the event still hears it.
  for (std::size_t i = 0; i < source.m_listeners.size(); ++i) {
    HeadlessEntity* listener = Entity(source.m_listeners[i]);
    if (listener == nullptr || !listener->m_script) continue;
    listener->m_script->EntityEvent(event, a, b);
    if (generation != m_generation) return;
  }
}

// --- Frames ---

void HeadlessWorld::Frame(double seconds) {
  // Parked objects are freed only when no behaviour is on the call stack, and before this frame
  // marks itself busy. A Frame called from inside a behaviour leaves them alone.
  if (m_busy == 0) {
    SweepEndedGraphs();
    m_dropped.clear();
    m_droppedPaths.clear();
    m_droppedScripts.clear();
  }
  // A bad frame length counts as zero. Not-a-number added to m_time would stay there, and no
  // delayed input would ever compare as due again.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  BusyScope busy(*this);
  const std::uint64_t generation = m_generation;
  if (m_pending && --m_loadFramesLeft <= 0) FinishLoading();
  if (generation != m_generation) return;
  // A paused world still hears its graphs' triggers: the player answers a
  // step that holds the race.
  if (!m_graphs.empty()) {
    RunGraphTriggers(seconds);
    SweepEndedGraphs();
    if (generation != m_generation) return;
  }
  if (m_paused) return;
  // Timers run before the model, so an input due now already affects this frame's driving.
  // Entities come last and see the positions the model has just reached.
  RunTimers(seconds);
  if (generation != m_generation) return;
  m_model.Advance(seconds);
  if (generation != m_generation) return;
  UpdateEntities(seconds);
}

void HeadlessWorld::RunTimers(double seconds) {
  // Level time advances here alone, and Frame skips this call while paused, so waiting messages
  // and delayed inputs keep their remaining time through a pause.
  m_time += seconds;
  RunMessages();
  const std::uint64_t generation = m_generation;
  // Delayed links that fell due, earliest first, then in firing order; those
  // they fire in turn wait for a later frame, however short their delay.
  std::size_t due = 0;
  while (due < m_pendingInputs.size() && m_pendingInputs[due].due <= m_time + 1e-9) ++due;
  if (due > 0) {
    // The due inputs leave the waiting list before the first is delivered, because a delivery can
    // insert new ones or, by unloading, erase from that list.
    m_dueInputs.assign(std::make_move_iterator(m_pendingInputs.begin()),
                       std::make_move_iterator(m_pendingInputs.begin() + static_cast<std::ptrdiff_t>(due)));
    m_pendingInputs.erase(m_pendingInputs.begin(), m_pendingInputs.begin() + static_cast<std::ptrdiff_t>(due));
    for (std::size_t i = 0; i < m_dueInputs.size(); ++i) {
      Deliver(m_dueInputs[i].target, m_dueInputs[i].input, m_dueInputs[i].value, 0);
      if (generation != m_generation) return;
    }
    m_dueInputs.clear();
  }
  // Level graphs' steps and timers; graphs started now begin with the next frame.
  const std::size_t graphs = m_graphs.size();
  for (std::size_t g = 0; g < graphs && g < m_graphs.size(); ++g) {
    RunningGraph* graph = m_graphs[g].get();
    if (!graph->data.levelScene || graph->ended) continue;
    AdvanceGraph(*graph, seconds);
    if (generation != m_generation) return;
  }
  // A graph of steps only is over once its last step has fired.
  m_graphs.erase(std::remove_if(m_graphs.begin(), m_graphs.end(),
                                [](const std::unique_ptr<RunningGraph>& g) {
                                  return !g->data.RunsOn() && g->nextStep >= g->data.steps.size();
                                }),
                 m_graphs.end());
}

void HeadlessWorld::UpdateEntities(double seconds) {
  // Updates go to the entities that have a behaviour at this point, in id order. One made during
  // an update waits for the next frame, and one removed is skipped by the lookup below. The list
  // is a member so that its memory is reused from frame to frame.
  m_snapshot.clear();
  for (const auto& entity : m_entities) {
    if (entity && entity->m_script) m_snapshot.push_back(entity->m_id);
  }
  const std::uint64_t generation = m_generation;
  for (std::size_t i = 0; i < m_snapshot.size(); ++i) {
    HeadlessEntity* entity = Entity(m_snapshot[i]);
    if (entity == nullptr || !entity->m_script) continue;
    entity->m_script->Update(seconds);
    if (generation != m_generation) return;
  }
}

}  // namespace racecore::headless
