#pragma once
// A placed entity for the tests of zones and volumes: its properties are set
// by the test, its outputs and notifications are kept as "port value" lines,
// and the behaviour made for it is bound to the session's world.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "race/race_support.h"
#include "scripts/game.h"

namespace racecore::race_test {

class TestEntity : public PlacedEntity {
 public:
  TestEntity(int id, std::string type) : m_id(id), m_type(std::move(type)) {}
  int EntityId() const override { return m_id; }
  const std::string& TypeName() const override { return m_type; }
  Vector3 Position() const override { return {0, 0, 0}; }
  Vector3 Forward() const override { return {0, 0, 1}; }
  void SetPosition(const Vector3& /*position*/) override {}
  void SetForward(const Vector3& /*forward*/) override {}
  std::optional<Value> Properties(std::string_view key) const override {
    const auto it = properties.find(key);
    if (it == properties.end()) return std::nullopt;
    return it->second;
  }
  const std::map<std::string, Value, std::less<>>& AllProperties() const override { return properties; }
  void FireOutput(std::string_view port, const Value& value) override {
    fired.push_back(std::string(port) + " " + ValueText(value));
  }
  void AddListener(PlacedEntity& /*listener*/) override {}
  void NotifyListeners(std::string_view event, const Value& a, const Value& b) override {
    notified.push_back(std::string(event) + " " + ValueText(a) + " " + ValueText(b));
  }
  EntityBehaviour* Script() override { return script.get(); }
  VehicleBody* AsVehicle() override { return nullptr; }

  std::map<std::string, Value, std::less<>> properties;
  std::vector<std::string> fired;
  std::vector<std::string> notified;
  std::unique_ptr<EntityBehaviour> script;

 private:
  int m_id;
  std::string m_type;
};

// A loaded grid race of level 1 of type 1, begun, with a zone or volume made on demand.
class ZoneTest : public RaceTest {
 protected:
  void SetUp() override {
    TutorialDone(true);
    ASSERT_TRUE(LoadLevel(s, 1, 1));
    s.FireInput("ent_level", "Init");
    s.FireInput("ent_level", "RACE_BEGIN");
    player = PlayerCar(s);
    ASSERT_NE(player, nullptr);
    const std::vector<Car*> ais = GroupCars(s, "AI");
    ASSERT_FALSE(ais.empty());
    ai = ais.front();
    traffic = s.world.CreateVehicle(VehicleKind::TrafficVehicle);
    ASSERT_NE(traffic, nullptr);
  }

  // A behaviour of that type on a fresh test entity, bound and initialised.
  TestEntity& Make(const std::string& type, std::map<std::string, Value, std::less<>> properties = {}) {
    auto entity = std::make_unique<TestEntity>(9000 + static_cast<int>(m_made.size()), type);
    entity->properties = std::move(properties);
    entity->script = s.game.EntityBehaviours().Make(type);
    EXPECT_NE(entity->script, nullptr) << type;
    entity->script->Bind(*entity, s.world);
    entity->script->Init(*entity);
    m_made.push_back(std::move(entity));
    return *m_made.back();
  }

  static double IdOf(const Car& car) { return car.m_object->Entity().EntityId(); }
  double TrafficId() const { return traffic->Entity().EntityId(); }

  static int Enter(TestEntity& zone, double id) { return zone.script->EntityEvent("Enter", id, 0.0); }
  static int Leave(TestEntity& zone, double id) { return zone.script->EntityEvent("Leave", id, 0.0); }

  double Achv(std::string_view name) const {
    const auto it = s.game.levelinfo.m_achvList.find(name);
    return it == s.game.levelinfo.m_achvList.end() ? 0 : it->second;
  }

  Car* player = nullptr;
  Car* ai = nullptr;
  VehicleBody* traffic = nullptr;

 private:
  std::vector<std::unique_ptr<TestEntity>> m_made;
};

}  // namespace racecore::race_test
