#pragma once
// The kinds of daily task: goal, reward and the progress report that
// advances each, in the order the daily draw numbers them, and the rule that
// turns a progress report into task progress.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace racecore {

struct ProgressEvent;

// Tasks drawn per day.
inline constexpr int DAILY_TASK_COUNT = 3;

// One kind of daily task (an entry of task_data, keyed by its name).
struct TaskKind {
  std::string_view name;  // also the text key of its description
  std::string_view goaltype;
  double goal;
  double gold;
  double crystal;
  // What advances it: the report's name, the race mode the report must carry
  // (0: any), and whether it grows by the report's value rather than by 1.
  std::string_view event;
  int mode;
  bool byValue;
};

// One of the day's tasks.
struct TaskRecord {
  int id = 0;  // position of the kind in task_order, from 1
  std::string name;
  // Progress; it goes on counting past the goal.
  double state = 0;
  // The reward was paid.
  bool reward = false;
};

// The kinds in task_order: the kind with id i is entry i - 1.
std::span<const TaskKind> TaskKinds();
// Their keys in the same order.
std::span<const std::string_view> TaskOrder();

// The rules of the daily tasks over the kinds table.
class TaskData {
 public:
  // The kind of a key, or null.
  const TaskKind* Find(std::string_view name) const;
  // The kind with an id (1 to the number of kinds), or null.
  const TaskKind* GetById(int id) const;
  // The id of a key, or nothing.
  std::optional<int> GetIdByName(std::string_view name) const;

  // The record's progress has reached its kind's goal; false for a name that
  // is no kind.
  bool IsFinish(const TaskRecord& record) const;
  // Advances the record when the report is one its kind listens to, then
  // answers IsFinish.
  bool OnEvent(TaskRecord& record, const ProgressEvent& event) const;
};

}  // namespace racecore
