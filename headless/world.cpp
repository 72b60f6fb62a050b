#include "headless/world.h"

#include <algorithm>

namespace racecore::headless {

HeadlessEntity::HeadlessEntity(HeadlessWorld& world, int id, std::string type)
    : m_world(world), m_id(id), m_type(std::move(type)) {}

std::optional<Value> HeadlessEntity::Properties(std::string_view key) const {
  const auto it = m_properties.find(key);
  if (it == m_properties.end()) return std::nullopt;
  return it->second;
}

void HeadlessEntity::FireOutput(std::string_view /*port*/, const Value& /*value*/) {}

void HeadlessEntity::AddListener(PlacedEntity& listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), listener.EntityId()) == m_listeners.end()) {
    m_listeners.push_back(listener.EntityId());
  }
}

void HeadlessEntity::NotifyListeners(std::string_view event, const Value& a, const Value& b) {
  for (const int id : std::vector<int>(m_listeners)) {
    PlacedEntity* listener = m_world.FindEntity(id);
    if (listener != nullptr && listener->Script() != nullptr) listener->Script()->EntityEvent(event, a, b);
  }
}

HeadlessWorld::HeadlessWorld(Journal& journal) : m_journal(journal) {}

bool HeadlessWorld::RunEventGraph(std::string_view file) {
  Log("event graph " + std::string(file) + " refused: no level is loaded");
  return false;
}

PlacedEntity* HeadlessWorld::FindEntity(int id) {
  for (const auto& entity : m_entities) {
    if (entity->EntityId() == id) return entity.get();
  }
  return nullptr;
}

PlacedEntity* HeadlessWorld::FindNamedEntity(std::string_view name) {
  const auto it = m_names.find(name);
  return it == m_names.end() ? nullptr : FindEntity(it->second);
}

void HeadlessWorld::NameEntity(PlacedEntity& entity, std::string_view name) {
  m_names.insert_or_assign(std::string(name), entity.EntityId());
}

VehicleBody* HeadlessWorld::CreateVehicle(VehicleKind /*kind*/) {
  Log("vehicle refused: no level is loaded");
  return nullptr;
}

void HeadlessWorld::RegisterRaceVehicle(VehicleBody& /*body*/) {}

UnitGroup HeadlessWorld::UnitGroupNamed(std::string_view name) {
  for (std::size_t i = 0; i < m_groupNames.size(); ++i) {
    if (m_groupNames[i] == name) return static_cast<UnitGroup>(i);
  }
  m_groupNames.emplace_back(name);
  m_groups.emplace_back();
  return static_cast<UnitGroup>(m_groupNames.size() - 1);
}

void HeadlessWorld::AddToGroup(UnitGroup group, PlacedEntity& entity) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  std::vector<int>& members = m_groups[static_cast<std::size_t>(group)];
  if (std::find(members.begin(), members.end(), entity.EntityId()) == members.end()) {
    members.push_back(entity.EntityId());
  }
}

void HeadlessWorld::RemoveFromGroup(UnitGroup group, PlacedEntity& entity) {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return;
  std::vector<int>& members = m_groups[static_cast<std::size_t>(group)];
  members.erase(std::remove(members.begin(), members.end(), entity.EntityId()), members.end());
}

int HeadlessWorld::GroupSize(UnitGroup group) const {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return 0;
  return static_cast<int>(m_groups[static_cast<std::size_t>(group)].size());
}

int HeadlessWorld::GroupMemberId(UnitGroup group, int index) const {
  if (group < 0 || group >= static_cast<int>(m_groups.size())) return kNoHandle;
  const std::vector<int>& members = m_groups[static_cast<std::size_t>(group)];
  if (index < 0 || index >= static_cast<int>(members.size())) return kNoHandle;
  return members[static_cast<std::size_t>(index)];
}

ContactClass HeadlessWorld::ContactClassNamed(std::string_view name) {
  for (std::size_t i = 0; i < m_contactClasses.size(); ++i) {
    if (m_contactClasses[i] == name) return static_cast<ContactClass>(i);
  }
  m_contactClasses.emplace_back(name);
  return static_cast<ContactClass>(m_contactClasses.size() - 1);
}

void HeadlessWorld::AssignContactClass(PlacedEntity& /*entity*/, ContactClass /*contactClass*/) {}
void HeadlessWorld::EnableContacts(PlacedEntity& /*entity*/) {}
void HeadlessWorld::StopContacts(PlacedEntity& /*entity*/) {}

void HeadlessWorld::LoadLevel(std::string_view file) { Log("level scene " + std::string(file) + " not loaded yet"); }

void HeadlessWorld::Unload() {
  m_entities.clear();
  m_names.clear();
  m_groupNames.clear();
  m_groups.clear();
  m_contactClasses.clear();
}

}  // namespace racecore::headless
