// The thirteen kinds of daily task, in draw order.

#include "scripts/task_data.h"

#include <array>

#include "scripts/level_data.h"
#include "scripts/record_racer.h"
#include "scripts/util.h"

namespace racecore {

namespace {

// Position is identity: GetById and GetIdByName count from this order, so a kind inserted in the
// middle shifts the id of those after it. Kinds can share an event: a level_win report in MODE_PK
// advances records of both task_1 and task_3.
constexpr std::array<TaskKind, 13> kKinds{{
    {"task_1", "event", 5, 500, 0, "level_win", 0, false},
    {"task_2", "normal_event", 3, 0, 1, "level_win", MODE_NORMAL, false},
    {"task_3", "chase_event", 3, 500, 2, "level_win", MODE_PK, false},
    {"task_4", "time_trial", 3, 0, 1, "level_win", MODE_TIMING, false},
    {"task_5", "elimination_event", 3, 500, 1, "level_win", MODE_TAOTAI, false},
    {"task_6", "test_drive", 3, 0, 1, "level_win", MODE_TEST, false},
    {"task_7", "star", 10, 500, 0, "add_star", 0, true},
    {"task_8", "record", 1, 0, 1, "new_record", 0, false},
    {"task_9", "upgrade", 3, 500, 0, "upgrade", 0, false},
    {"task_10", "max_star", 1, 500, 0, "allstar", 0, false},
    {"task_11", "lan_classic", 1, 500, 0, "langame", MODE_NORMAL, false},
    {"task_12", "lan_1v1", 3, 500, 0, "langame", MODE_PK, false},
    {"task_13", "add_helmet", 3, 500, 0, "add_helmet", 0, true},
}};

// Derived from kKinds at compile time, so the key at a position can't drift from the kind there.
constexpr std::array<std::string_view, kKinds.size()> kOrder = [] {
  std::array<std::string_view, kKinds.size()> order{};
  for (std::size_t i = 0; i < kKinds.size(); ++i) order[i] = kKinds[i].name;
  return order;
}();

// Every kind is reachable, can be finished and pays something; keys are unique.
constexpr bool KindsAreSound() {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const TaskKind& kind = kKinds[i];
    if (kind.name.empty() || kind.event.empty() || kind.goal <= 0) return false;
    if (kind.gold < 0 || kind.crystal < 0 || kind.gold + kind.crystal <= 0) return false;
    // Compares each pair once. Find stops at the first match, so a second kind under the same key
    // would be out of its reach.
    for (std::size_t j = 0; j < i; ++j) {
      if (kKinds[j].name == kind.name) return false;
    }
  }
  return true;
}
static_assert(KindsAreSound());
// The draw needs more kinds than tasks a day, or it could never finish.
static_assert(kKinds.size() > DAILY_TASK_COUNT);

}  // namespace

std::span<const TaskKind> TaskKinds() { return kKinds; }
std::span<const std::string_view> TaskOrder() { return kOrder; }

const TaskKind* TaskData::Find(std::string_view name) const {
  for (const TaskKind& kind : kKinds) {
    if (kind.name == name) return &kind;
  }
  return nullptr;
}

// At1 does the shift from 1: id 1 gives task_1 and id 13 gives task_13, while 0 and 14 give null.
const TaskKind* TaskData::GetById(int id) const { return At1(kKinds, id); }

std::optional<int> TaskData::GetIdByName(std::string_view name) const {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (kKinds[i].name == name) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

bool TaskData::IsFinish(const TaskRecord& record) const {
  const TaskKind* kind = Find(record.name);
  return kind != nullptr && record.state >= kind->goal;
}

// A star report of value 3 takes task_7 from 8 to 11, past its goal of 10. A report for another
// event or mode leaves the state alone, as does an unknown record name. True means finished, not
// finished by this report: a finished record answers true to an unrelated report too.
bool TaskData::OnEvent(TaskRecord& record, const ProgressEvent& event) const {
  const TaskKind* kind = Find(record.name);
  if (kind != nullptr && kind->event == event.name && (kind->mode == 0 || kind->mode == event.mode)) {
    record.state += kind->byValue ? event.value : 1;
  }
  return IsFinish(record);
}

}  // namespace racecore
