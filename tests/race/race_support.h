#pragma once
// Helpers of the race tests: a booted session, the host calls and log lines
// written since a mark, and a beginner tutorial that is done or not.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "scripts/levelinfo.h"

namespace racecore::race_test {

using headless::HostCall;
using headless::PlatformOptions;
using headless::Session;

inline std::vector<HostCall> CallsSince(const Session& s, std::size_t mark) {
  const auto& calls = s.journal.Calls();
  if (mark >= calls.size()) return {};
  return {calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.end()};
}

// The names of the calls of one kind since the mark ("request" gives the codes).
inline std::vector<std::string> NamesSince(const Session& s, std::size_t mark, std::string_view kind) {
  std::vector<std::string> names;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind == kind) names.push_back(call.name);
  }
  return names;
}

inline std::vector<std::string> LogsSince(const Session& s, std::size_t mark) { return NamesSince(s, mark, "log"); }

// Every call but the log lines since the mark, as "kind name".
inline std::vector<std::string> HostCallsSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : CallsSince(s, mark)) {
    if (call.kind != "log") lines.push_back(call.kind + " " + call.name);
  }
  return lines;
}

// A booted game on a fresh headless platform.
class RaceTest : public ::testing::Test {
 protected:
  explicit RaceTest(PlatformOptions options = {}) : s(std::move(options)) { s.Boot(); }

  LevelInfo& info() { return s.game.levelinfo; }
  std::size_t Mark() const { return s.journal.Calls().size(); }
  void TutorialDone(bool done) { s.game.record_racer.m_tutorial_beginner = done; }

  Session s;
};

}  // namespace racecore::race_test
