#include "host/behaviour.h"

#include "host/entity_world.h"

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

bool EntityBehaviour::HasOutput(std::string_view port) const {
  for (const PortSpec& output : m_outputs) {
    if (output.name == port) return true;
  }
  return false;
}

int EntityBehaviour::Input(std::string_view port, const Value& value) {
  for (InputEntry& entry : m_inputs) {
    if (entry.port.name == port) {
      entry.handler(value);
      return 1;
    }
  }
  return 0;
}

int EntityBehaviour::EntityEvent(std::string_view name, const Value& a, const Value& b) {
  for (EventEntry& entry : m_events) {
    if (entry.name == name) return entry.handler(a, b);
  }
  return 0;
}

bool EntityBehaviour::TakesEvent(std::string_view name) const {
  for (const EventEntry& entry : m_events) {
    if (entry.name == name) return true;
  }
  return false;
}

}  // namespace racecore
