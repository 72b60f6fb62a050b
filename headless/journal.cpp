#include "headless/journal.h"

namespace racecore::headless {

void Journal::Add(std::string kind, std::string name, Value param) {
  m_calls.push_back({m_clock, std::move(kind), std::move(name), std::move(param)});
  if (m_listener) m_listener(m_calls.back());
}

std::vector<HostCall> Journal::Of(std::string_view kind) const {
  std::vector<HostCall> out;
  for (const HostCall& call : m_calls) {
    if (call.kind == kind) out.push_back(call);
  }
  return out;
}

std::vector<std::string> Journal::NamesOf(std::string_view kind) const {
  std::vector<std::string> out;
  for (const HostCall& call : m_calls) {
    if (call.kind == kind) out.push_back(call.name);
  }
  return out;
}

}  // namespace racecore::headless
