#pragma once
// Every call the system made into the headless host, in order, stamped with
// the simulated time. Tests assert on it; the command-line program prints it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/value.h"

namespace racecore::headless {

struct HostCall {
  double time = 0;
  std::string kind;  // "log", "request", "sound", "music", "notice", "open window", ...
  std::string name;
  Value param;
};

class Journal {
 public:
  explicit Journal(const double& clock) : m_clock(clock) {}

  void Add(std::string_view kind, std::string_view name, Value param = {});
  // Makes room for `calls` more entries with names of up to `nameChars`
  // characters, so that recording them allocates nothing (the race-frame
  // benchmark measures the game's frames, not the journal's growth).
  void Reserve(std::size_t calls, std::size_t nameChars);
  const std::vector<HostCall>& Calls() const { return m_calls; }
  // The calls of one kind, in order.
  std::vector<HostCall> Of(std::string_view kind) const;
  // Names of the calls of one kind, in order.
  std::vector<std::string> NamesOf(std::string_view kind) const;
  void Clear() { m_calls.clear(); }

  // Called for every new entry (the program's --verbose echo uses it).
  void SetListener(std::function<void(const HostCall&)> listener) { m_listener = std::move(listener); }

 private:
  const double& m_clock;
  std::vector<HostCall> m_calls;
  // Entries with room in their texts, handed out first.
  std::vector<HostCall> m_spare;
  std::function<void(const HostCall&)> m_listener;
};

}  // namespace racecore::headless
