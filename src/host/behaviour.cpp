/*
 * Finds a named entry in the tables a behaviour's constructor fills, and runs its handler. Control
 * messages, entity inputs and entity events each have their own table, all searched by one shared
 * helper. A 0 from Dispatch or EntityEvent means either no entry or a handler that declined;
 * Listens and TakesEvent tell the two apart.
 */
#include "host/behaviour.h"

#include <algorithm>

#include "host/entity_world.h"

namespace racecore {

namespace {

// The entry of a behaviour's table whose name (as `nameOf` reads it) is
// `name`, or null. Every table lookup by name goes through here.
template <class Table, class NameOf>
auto* Find(Table& table, std::string_view name, NameOf nameOf) {
  // Scans in declaration order, so of two entries with the same name only the first is found.
  const auto it = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return nameOf(entry) == name; });
  return it == table.end() ? nullptr : &*it;
}

const std::string& ControlOf(const WidgetBehaviour::InputEntry& entry) { return entry.control; }
const std::string& PortOf(const EntityBehaviour::InputEntry& entry) { return entry.port.name; }
const std::string& NameOf(const PortDecl& port) { return port.name; }
const std::string& EventOf(const EntityBehaviour::EventEntry& entry) { return entry.name; }

}  // namespace

bool WidgetBehaviour::Listens(std::string_view control) const { return Find(m_inputs, control, ControlOf) != nullptr; }

int WidgetBehaviour::Dispatch(std::string_view control, const Message& message) {
  InputEntry* entry = Find(m_inputs, control, ControlOf);
  return entry != nullptr ? entry->handler(message) : 0;
}

bool EntityBehaviour::HasOutput(std::string_view port) const { return Find(m_outputs, port, NameOf) != nullptr; }

int EntityBehaviour::Input(std::string_view port, const Value& value) {
  InputEntry* entry = Find(m_inputs, port, PortOf);
  if (entry == nullptr) return 0;
  entry->handler(value);
  // Input handlers return nothing, so 1 means only that the port exists.
  return 1;
}

int EntityBehaviour::EntityEvent(std::string_view name, const Value& a, const Value& b) {
  EventEntry* entry = Find(m_events, name, EventOf);
  return entry != nullptr ? entry->handler(a, b) : 0;
}

bool EntityBehaviour::TakesEvent(std::string_view name) const { return Find(m_events, name, EventOf) != nullptr; }

}  // namespace racecore
