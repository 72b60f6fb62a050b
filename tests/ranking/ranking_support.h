#pragma once
// Helpers shared by the leaderboard cache tests: a booted game whose saves
// are stored, a board page stand-in that records what it is called with and
// what it would show, and views of the requests and diagnostic lines.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "headless/platform.h"
#include "headless/ranking.h"
#include "scripts/record_ranking.h"
#include "ui/script/page_ops.h"

namespace racecore::ranking_test {

using headless::HeadlessRanking;
using headless::HostCall;
using headless::PlatformOptions;
using headless::RankingAnswers;
using headless::Session;

// The board page as far as the cache sees it: every call, and what the page
// would show at that moment (rows 1 to count of the entry, the cached rank).
class RecordingDelegate : public LeaderboardDelegate {
 public:
  void OnRefreshLeaderboard(std::string_view id) override {
    calls.push_back("OnRefreshLeaderboard " + std::string(id));
    ShowRows(id);
  }
  void OnRefreshSelfRank(std::string_view id) override {
    calls.push_back("OnRefreshSelfRank " + std::string(id));
    if (cache != nullptr) shownRank = cache->GetSelfRank(id);
  }
  void OnLeaderboardFailed() override { calls.push_back("OnLeaderboardFailed"); }
  void OnSelfRankFailed() override { calls.push_back("OnSelfRankFailed"); }

  const RecordRanking* cache = nullptr;
  std::vector<std::string> calls;
  std::vector<RankRow> shownRows;
  int shownRank = -1;

 private:
  void ShowRows(std::string_view id) {
    shownRows.clear();
    const RankEntry* entry = cache != nullptr ? cache->GetLeaderboardData(id) : nullptr;
    if (entry == nullptr) return;
    for (int i = 0; i < entry->count; ++i) shownRows.push_back(entry->list.at(static_cast<std::size_t>(i)));
  }
};

// A place in the journal.
inline std::size_t Mark(const Session& s) { return s.journal.Calls().size(); }

inline std::vector<HostCall> Since(const Session& s, std::size_t mark) {
  const auto& calls = s.journal.Calls();
  return {calls.begin() + static_cast<std::ptrdiff_t>(mark), calls.end()};
}

// The diagnostic lines since a mark, leaving out the save gate's frame lines.
inline std::vector<std::string> DiagnosticsSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : Since(s, mark)) {
    if (call.kind == "log" && !call.name.starts_with("save file")) lines.push_back(call.name);
  }
  return lines;
}

// Requests to the ranking service since a mark: "top london 50", "own london".
inline std::vector<std::string> RequestsSince(const Session& s, std::size_t mark) {
  std::vector<std::string> lines;
  for (const HostCall& call : Since(s, mark)) {
    if (call.kind == "top ranks request") lines.push_back("top " + call.name + " " + ValueText(call.param));
    if (call.kind == "own rank request") lines.push_back("own " + call.name);
  }
  return lines;
}

// A booted game with the save gate open and a recording board page set as
// the cache's delegate.
class RankingTest : public ::testing::Test {
 protected:
  explicit RankingTest(PlatformOptions options = {}) : s(std::move(options)) {
    s.Boot();
    s.game.StartTestMode();
    page.cache = &cache;
    cache.SetDelegate(&page);
  }

  // A request for rows answered by one complete download of n rows named
  // prefix1.. with laps of 60 s plus i tenths, in milliseconds, as the
  // service would send them. The request must reach the service.
  void Download(std::string_view id, int rows, std::string_view prefix = "r") {
    const std::size_t mark = Mark(s);
    cache.RequestLeaderboardData(id);
    ASSERT_EQ(RequestsSince(s, mark), std::vector<std::string>{"top " + std::string(id) + " 50"});
    for (int i = 1; i <= rows; ++i) cache.AddRankList(id, std::string(prefix) + std::to_string(i), 60000 + i * 100);
    cache.RequestOver(id, true);
  }

  // The page outlives the game that calls it.
  RecordingDelegate page;
  Session s;
  RecordRanking& cache = s.game.record_ranking;
  HeadlessRanking& server = s.bridge.RankingStandIn();
};

}  // namespace racecore::ranking_test
