#pragma once
// A headless world of its own with small entity behaviours that write every
// call the world makes on them into one shared list, and level and graph
// texts to load into it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/journal.h"
#include "headless/world.h"
#include "host/entity_world.h"

namespace racecore::headless::testing {

// Writes "<who> Init", "<who> <input> <value>" and "<who> event <name>" for
// the calls it gets (who = the entity's registered name, else its id), and
// fires outputs when told to on an input.
class Probe : public EntityBehaviour {
 public:
  static constexpr int kMaxPorts = 12;
  struct Ports {
    std::vector<std::string> inputs{};
    std::vector<std::string> events{};
    // Input -> outputs fired, in order, with the input's value.
    std::multimap<std::string, std::string> reactions{};
    // Called on an input, after it was written down (may unload, create...).
    std::function<void(Probe&, std::string_view input)> onInput{};
    bool countUpdates = false;
    // An event graph may make it as a node.
    bool graphNode = true;
  };

  Probe(std::vector<std::string>& log, Ports ports) : m_log(log), m_ports(std::move(ports)) {
    DeclarePorts(std::make_integer_sequence<int, kMaxPorts>{});
  }

  int Init(PlacedEntity& entity) override {
    m_log.push_back(Who(entity) + " Init");
    return 1;
  }
  bool IsGraphNode() const override { return m_ports.graphNode; }
  int Update(double seconds) override {
    ++updates;
    updateSeconds += seconds;
    if (m_ports.countUpdates) m_log.push_back(Who(*Entity()) + " Update");
    return 1;
  }

  int updates = 0;
  double updateSeconds = 0;

 private:
  template <int... N>
  void DeclarePorts(std::integer_sequence<int, N...>) {
    (DeclareOne<N>(), ...);
  }
  template <int N>
  void DeclareOne() {
    if (N < static_cast<int>(m_ports.inputs.size())) DeclareInput(m_ports.inputs[N], "any", &Probe::Take<N>);
    if (N < static_cast<int>(m_ports.events.size())) DeclareEvent(m_ports.events[N], &Probe::Hear<N>);
  }
  template <int N>
  void Take(const Value& value) {
    const std::string& input = m_ports.inputs[N];
    m_log.push_back(Who(*Entity()) + " " + input + (IsNothing(value) ? "" : " " + ValueText(value)));
    const auto [first, last] = m_ports.reactions.equal_range(input);
    std::vector<std::string> outputs;
    for (auto it = first; it != last; ++it) outputs.push_back(it->second);
    for (const std::string& output : outputs) Entity()->FireOutput(output, value);
    if (m_ports.onInput) m_ports.onInput(*this, input);
  }
  template <int N>
  int Hear(const Value& a, const Value& /*b*/) {
    m_log.push_back(Who(*Entity()) + " event " + m_ports.events[N] + (IsNothing(a) ? "" : " " + ValueText(a)));
    return 1;
  }
  std::string Who(PlacedEntity& entity) {
    auto& own = static_cast<HeadlessEntity&>(entity);
    return own.PlacedName().empty() ? std::to_string(own.EntityId()) : own.PlacedName();
  }

  std::vector<std::string>& m_log;
  Ports m_ports;
};

// A world with a registry of probes, one kind per type name.
struct WorldRig {
  explicit WorldRig(std::uint64_t seed = 1, std::string assetDir = DefaultAssetDir())
      : world(journal, seed, std::move(assetDir)) {
    world.SetBehaviours(registry);
  }

  // Registers a probe kind for an entity type.
  void Kind(const std::string& type, Probe::Ports ports) {
    registry.Add(type, [this, ports] { return std::make_unique<Probe>(log, ports); });
  }
  // Loads a level from its text and runs the frames of the load.
  bool Load(std::string_view text) {
    if (!world.LoadLevelText("test.lv", text)) return false;
    for (int i = 0; i < HeadlessWorld::kLoadFrames; ++i) world.Frame(kFrame);
    return world.IsLoaded();
  }
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) world.Frame(seconds);
  }
  std::vector<std::string> Logs() const { return journal.NamesOf("log"); }
  Probe* ProbeOf(int id) {
    HeadlessEntity* entity = world.Entity(id);
    return entity != nullptr ? dynamic_cast<Probe*>(entity->Script()) : nullptr;
  }

  static constexpr double kFrame = 1.0 / 60;
  double clock = 0;
  Journal journal{clock};
  EntityBehaviourRegistry registry;
  std::vector<std::string> log;
  HeadlessWorld world;
};

// A closed track of 400 m: from the start line at the origin 50 m along +z,
// 100 m along -x, 100 m along -z, 100 m along +x and 50 m along +z back to
// the line, with the entities given; `pointExtras` go on its second point
// (at 50 m).
inline std::string TrackLevel(const std::string& entities, const std::string& pointExtras = "") {
  return "<level><path name=\"Railway_path\" closed=\"true\" width=\"14\">"
         "<point x=\"0\" y=\"0\" z=\"0\"/><point x=\"0\" y=\"0\" z=\"50\"" +
         pointExtras +
         "/><point x=\"-100\" y=\"0\" z=\"50\"/><point x=\"-100\" y=\"0\" z=\"-50\"/>"
         "<point x=\"0\" y=\"0\" z=\"-50\"/></path>" +
         entities + "</level>";
}

}  // namespace racecore::headless::testing
