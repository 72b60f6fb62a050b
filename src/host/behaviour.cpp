#include "host/behaviour.h"

namespace racecore {

bool WidgetBehaviour::Listens(std::string_view control) const {
  for (const InputEntry& entry : m_inputs) {
    if (entry.control == control) return true;
  }
  return false;
}

int WidgetBehaviour::Dispatch(std::string_view control, const Message& message) {
  for (InputEntry& entry : m_inputs) {
    if (entry.control == control) return entry.handler(message);
  }
  return 0;
}

bool BehaviourRegistry::Add(std::string name, Factory factory) {
  return m_factories.emplace(std::move(name), std::move(factory)).second;
}

bool BehaviourRegistry::Has(std::string_view name) const { return m_factories.find(name) != m_factories.end(); }

std::unique_ptr<WidgetBehaviour> BehaviourRegistry::Make(std::string_view name) const {
  const auto it = m_factories.find(name);
  if (it == m_factories.end()) return nullptr;
  return it->second();
}

std::vector<std::string> BehaviourRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(m_factories.size());
  for (const auto& [name, factory] : m_factories) names.push_back(name);
  return names;
}

}  // namespace racecore
