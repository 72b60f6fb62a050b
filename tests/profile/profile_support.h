#pragma once
// Helpers shared by the racer-profile tests: a session whose store holds
// given sections before start-up, scripted draws for the daily task draw,
// the saved section of a profile and a stand-in garage view.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "headless/platform.h"
#include "scripts/task_data.h"
#include "ui/script/page_ops.h"

namespace racecore {
inline void PrintTo(const RewardAmount& r, std::ostream* os) {
  *os << "{gold " << r.gold << ", crystal " << r.crystal << "}";
}
}  // namespace racecore

namespace racecore::profile_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;
using headless::StoredSections;

inline constexpr double kDay = 86400;

// The draw that makes the task draw pick kind `id`: the draw is
// floor(1 + u * (kinds - 1 + 0.99)), so the middle of each step.
inline double DrawFor(int id) {
  const double span = static_cast<double>(TaskOrder().size()) - 1 + 0.99;
  return (id - 0.5) / span;
}

// A session whose store holds `sections` and whose local time lies `days`
// after the start the sections' dates are written for (2027-01-01 00:00),
// booted unless asked not to.
inline std::unique_ptr<Session> StartWith(const StoredSections& sections, double days = 0, bool boot = true) {
  auto s = std::make_unique<Session>();
  if (!sections.empty()) {
    EXPECT_TRUE(s->store.Write(sections));
  }
  s->bridge.AdvanceLocalTime(days * kDay);
  if (boot) s->Boot();
  return s;
}

// A fresh game's profile section, as its first save writes it.
inline SaveSection FirstSave() {
  Session s;
  s.Boot();
  SaveSection section;
  s.game.record_racer.Save(section);
  return section;
}

// The journal's log lines after a mark.
inline std::vector<std::string> LogSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  const auto& calls = s.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].kind == "log") lines.push_back(calls[i].name);
  }
  return lines;
}

// The journal's entries of one kind after a mark.
inline std::vector<HostCall> CallsSince(const Session& s, std::size_t mark, std::string_view kind) {
  std::vector<HostCall> out;
  const auto& calls = s.journal.Calls();
  for (std::size_t i = mark; i < calls.size(); ++i) {
    if (calls[i].kind == kind) out.push_back(calls[i]);
  }
  return out;
}

inline std::size_t Mark(const Session& s) { return s.journal.Calls().size(); }

// The names of the profile's tasks, in slot order.
inline std::vector<std::string> TaskNames(const Session& s) {
  std::vector<std::string> names;
  for (const TaskRecord& task : s.game.record_racer.m_task) names.push_back(task.name);
  return names;
}

// Gives the profile exactly these tasks, each with its progress.
inline void SetTasks(Session& s, const std::vector<std::pair<std::string, double>>& tasks) {
  std::vector<TaskRecord>& records = s.game.record_racer.m_task;
  records.clear();
  for (const auto& [name, state] : tasks) {
    const std::optional<int> id = s.game.task_data.GetIdByName(name);
    EXPECT_TRUE(id.has_value()) << name;
    records.push_back({id.value_or(0), name, state, false});
  }
}

// A garage view that remembers which cars it was asked to show.
class GarageView : public WidgetBehaviour, public GarageViewOps {
 public:
  explicit GarageView(std::vector<int>& shown) : m_shown(shown) {}
  void SetCarByIndex(int index) override { m_shown.push_back(index); }

 private:
  std::vector<int>& m_shown;
};

// Builds the career page "Shenya" with its garage view and opens it.
inline void OpenGarage(Session& s, std::vector<int>& shown) {
  headless::HeadlessPage& page = s.pages.AddPage("Shenya");
  page.Root().AddChild("garage", "static").SetBehaviour(std::make_unique<GarageView>(shown));
  s.pages.OpenAsWindow(page);
}

}  // namespace racecore::profile_test

namespace racecore::profile_test {

// The section without some keys.
inline SaveSection Without(const SaveSection& section, const std::vector<std::string>& keys) {
  SaveSection out;
  for (const auto& [key, value] : section.Entries()) {
    bool dropped = false;
    for (const std::string& k : keys) dropped = dropped || k == key;
    if (!dropped) out.Set(key, value);
  }
  return out;
}

// Writes a date and time under the keys of a prefix ("" or "check").
inline void SetTime(SaveSection& section, const std::string& prefix, const LocalTime& t) {
  section.SetNumber(prefix + "year", t.year);
  section.SetNumber(prefix + "mon", t.mon);
  section.SetNumber(prefix + "day", t.day);
  section.SetNumber(prefix + "hour", t.hour);
  section.SetNumber(prefix + "min", t.min);
  section.SetNumber(prefix + "sec", t.sec);
}

// Writes task record n (from 1) of a section.
inline void SetTask(SaveSection& section, int n, const std::string& name, double state, bool reward) {
  const std::string p = "task" + std::to_string(n);
  const std::optional<int> id = TaskData{}.GetIdByName(name);
  section.SetNumber(p + "id", id.value_or(0));
  section.SetText(p + "name", name);
  section.SetNumber(p + "state", state);
  section.SetBool(p + "reward", reward);
}

// The local time of the headless host at the sessions' start.
inline constexpr LocalTime kStart{2027, 1, 1, 0, 0, 0};

}  // namespace racecore::profile_test
