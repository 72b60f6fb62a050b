#pragma once
// The headless entity world: the level scene's placed entities with their
// ports, links and listeners, unit groups, contact classes and the race
// camera.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/journal.h"
#include "host/entity_world.h"

namespace racecore::headless {

class HeadlessWorld;

// An entity of the headless world.
class HeadlessEntity : public PlacedEntity {
 public:
  HeadlessEntity(HeadlessWorld& world, int id, std::string type);

  int EntityId() const override { return m_id; }
  const std::string& TypeName() const override { return m_type; }
  Vector3 Position() const override { return m_position; }
  Vector3 Forward() const override { return m_forward; }
  void SetPosition(const Vector3& position) override { m_position = position; }
  void SetForward(const Vector3& forward) override { m_forward = forward; }
  std::optional<Value> Properties(std::string_view key) const override;
  const std::map<std::string, Value, std::less<>>& AllProperties() const override { return m_properties; }
  void FireOutput(std::string_view port, const Value& value) override;
  void AddListener(PlacedEntity& listener) override;
  void NotifyListeners(std::string_view event, const Value& a, const Value& b) override;
  EntityBehaviour* Script() override { return m_script.get(); }
  VehicleBody* AsVehicle() override { return nullptr; }

  void SetScript(std::unique_ptr<EntityBehaviour> script) { m_script = std::move(script); }

 private:
  HeadlessWorld& m_world;
  int m_id;
  std::string m_type;
  Vector3 m_position;
  Vector3 m_forward{0, 0, 1};
  std::map<std::string, Value, std::less<>> m_properties;
  std::vector<int> m_listeners;
  std::unique_ptr<EntityBehaviour> m_script;
};

class HeadlessCamera : public RaceCamera {
 public:
  void SetLookHeight(double height) override { m_lookHeight = height; }
  double LookHeight() const { return m_lookHeight; }

 private:
  double m_lookHeight = 0;
};

class HeadlessWorld : public EntityWorld {
 public:
  explicit HeadlessWorld(Journal& journal);

  bool RunEventGraph(std::string_view file) override;
  PlacedEntity* FindEntity(int id) override;
  PlacedEntity* FindNamedEntity(std::string_view name) override;
  void NameEntity(PlacedEntity& entity, std::string_view name) override;
  EntityBehaviour* ScriptOf(PlacedEntity& entity) override { return entity.Script(); }
  VehicleBody* CreateVehicle(VehicleKind kind) override;
  void RegisterRaceVehicle(VehicleBody& body) override;
  UnitGroup UnitGroupNamed(std::string_view name) override;
  void AddToGroup(UnitGroup group, PlacedEntity& entity) override;
  void RemoveFromGroup(UnitGroup group, PlacedEntity& entity) override;
  int GroupSize(UnitGroup group) const override;
  int GroupMemberId(UnitGroup group, int index) const override;
  ContactClass ContactClassNamed(std::string_view name) override;
  void AssignContactClass(PlacedEntity& entity, ContactClass contactClass) override;
  void EnableContacts(PlacedEntity& entity) override;
  void StopContacts(PlacedEntity& entity) override;
  RaceCamera& Camera() override { return m_camera; }

  // --- Headless side ---
  void Log(std::string line) { m_journal.Add("log", std::move(line)); }
  // The level scene.
  void LoadLevel(std::string_view file);
  bool IsLoading() const { return false; }
  void Unload();
  void Pause() { m_paused = true; }
  void Resume() { m_paused = false; }
  bool IsPaused() const { return m_paused; }
  std::size_t EntityCount() const { return m_entities.size(); }

 private:
  Journal& m_journal;
  std::vector<std::unique_ptr<HeadlessEntity>> m_entities;
  std::map<std::string, int, std::less<>> m_names;
  std::vector<std::string> m_groupNames;
  std::vector<std::vector<int>> m_groups;
  std::vector<std::string> m_contactClasses;
  HeadlessCamera m_camera;
  int m_nextId = 1;
  bool m_paused = false;
};

}  // namespace racecore::headless
