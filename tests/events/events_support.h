#pragma once
// Helpers of the online-event tests: a booted session, an event and board
// rows as a tournament service sends them, and the log lines and host calls
// written since a mark.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "scripts/events_manager.h"
#include "scripts/record_event.h"

namespace racecore::events_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

// A well-formed running event in London over 3 laps, without limits, paying
// crystals: 300, 200, 150 for the top three, then 100 up to 10th, 50 up to
// 50th and 20 up to 200th.
inline ServiceRecord GoodEvent() {
  return {
      {"race", std::string("1")},
      {"title", std::string("Test Cup")},
      {"car_type_limit", std::string()},
      {"car_level_limit", 0.0},
      {"arena", std::string("london")},
      {"lap", 3.0},
      {"reward_first", std::string("300_crystal")},
      {"reward_second", std::string("200_crystal")},
      {"reward_third", std::string("150_crystal")},
      {"reward_other", std::string("reward_100_50_20")},
      {"race_over_time", std::string("2027-02-01 00:00")},
      {"extent", std::string("rank_10_50_200")},
      {"valid", true},
      {"bUseRob", false},
  };
}

inline ServiceRecord With(ServiceRecord event, const std::string& field, Value value) {
  if (IsNothing(value)) {
    event.erase(field);
  } else {
    event[field] = std::move(value);
  }
  return event;
}

// A board row with a name of its own.
inline ServiceRecord Row(int position, double score, std::string car = "gtr", double carScore = 60) {
  return {
      {"score", score},
      {"car_type", std::move(car)},
      {"car_score", carScore},
      {"user_name", "racer_" + std::to_string(position)},
      {"race", std::string("1")},
      {"valid", true},
      {"rob", false},
  };
}

// Gives an event a board of `rows` rows, one second apart.
inline void GiveBoard(EventsManager& events, const std::string& id, int rows) {
  events.BeginAddRankList(id);
  for (int i = 1; i <= rows; ++i) events.AddRankList(id, Row(i, 180000 + 1000.0 * i));
}

inline std::vector<HostCall> CallsSince(const Session& s, std::size_t mark) {
  const auto& calls = s.journal.Calls();
  if (mark >= calls.size()) return {};
  return {calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.end()};
}

inline std::vector<std::string> LogsSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind == "log") lines.push_back(call.name);
  }
  return lines;
}

// The names (event ids) of the calls of one kind since the mark.
inline std::vector<std::string> NamesSince(const Session& s, std::size_t mark, std::string_view kind) {
  std::vector<std::string> names;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind == kind) names.push_back(call.name);
  }
  return names;
}

// A booted game on a fresh headless platform.
class EventsTest : public ::testing::Test {
 protected:
  explicit EventsTest(PlatformOptions options = {}) : s(std::move(options)) { s.Boot(); }

  EventsManager& events() { return s.game.events_manager; }
  RecordEvent& records() { return s.game.record_event; }
  std::size_t Mark() const { return s.journal.Calls().size(); }

  Session s;
};

}  // namespace racecore::events_test
