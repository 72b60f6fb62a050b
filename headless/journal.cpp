/*
 * Appends each call to one list, stamped with the shared clock, and answers queries with copies of
 * the matching entries.
 */
#include "headless/journal.h"

namespace racecore::headless {

void Journal::Add(std::string_view kind, std::string_view name, Value param) {
  HostCall call;
  // Spare entries come from Reserve; assign then writes into the text room they already have, and
  // once they run out a fresh entry is used.
  if (!m_spare.empty()) {
    call = std::move(m_spare.back());
    m_spare.pop_back();
  }
  call.time = m_clock;
  call.kind.assign(kind);
  call.name.assign(name);
  call.param = std::move(param);
  m_calls.push_back(std::move(call));
  if (m_listener) m_listener(m_calls.back());
}

void Journal::Reserve(std::size_t calls, std::size_t nameChars) {
  m_calls.reserve(m_calls.size() + calls);
  m_spare.reserve(m_spare.size() + calls);
  // Earlier spares are kept; a name longer than nameChars still fits but allocates.
  for (std::size_t i = 0; i < calls; ++i) {
    HostCall call;
    call.kind.reserve(32);
    call.name.reserve(nameChars);
    m_spare.push_back(std::move(call));
  }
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
