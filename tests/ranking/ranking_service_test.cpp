// The leaderboard cache against the headless ranking server: answers on a
// later frame, the fixture boards, the cache rules over several rounds of
// requests, silence, failures and malformed answers, and posted scores.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ranking/ranking_support.h"

namespace racecore::ranking_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The answers the server delivered since a mark.
std::vector<std::string> AnswersSince(const Session& s, std::size_t mark) {
  // Lists names such as "rank london" in the order of delivery. Requests are journalled under
  // other kinds and do not appear here.
  std::vector<std::string> lines;
  for (const HostCall& call : Since(s, mark)) {
    if (call.kind == "ranking answer") lines.push_back(call.name);
  }
  return lines;
}

using ServedCache = RankingTest;

TEST_F(ServedCache, AnswersArriveOnALaterFrameNeverInsideTheRequest) {
  cache.RequestLeaderboardData("london");
  cache.RequestSelfRankData("london");
  // These checks run before a frame has passed: the page has heard nothing, no row has been
  // stored, and both answers wait in the server.
  EXPECT_THAT(page.calls, IsEmpty());
  EXPECT_EQ(cache.GetLeaderboardData("london")->index, 0);
  EXPECT_EQ(cache.GetSelfRank("london"), 0);
  EXPECT_EQ(server.PendingAnswers(), 2u);

  s.Frame(1.0 / 60);

  // The answers come in the order of the requests, both on the same frame.
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshLeaderboard london", "OnRefreshSelfRank london"));
  EXPECT_EQ(server.PendingAnswers(), 0u);
  ASSERT_THAT(page.shownRows, SizeIs(50)) << "60 rows on the server, 50 asked for";
  // Index 29 is place 30, which agrees with the own rank checked next.
  EXPECT_EQ(page.shownRows[29].name, HeadlessRanking::kPlayerName);
  EXPECT_EQ(page.shownRank, 30);
  const std::vector<headless::ServerRow>& rows = *server.Board("london");
  // Compares the cache with the first 50 of the server's 60 rows, place by place, so a wrong order
  // or a shifted row would show.
  for (std::size_t i = 0; i < page.shownRows.size(); ++i) {
    EXPECT_EQ(page.shownRows[i].name, rows[i].name) << "rank order, row " << i + 1;
    EXPECT_DOUBLE_EQ(page.shownRows[i].time, rows[i].time / 1000) << "seconds, row " << i + 1;
  }
}

TEST_F(ServedCache, ADelayHoldsTheAnswerForThatManyFrames) {
  // With a delay of 5, four frames bring nothing and the fifth delivers the answer.
  server.SetDelay(5);
  cache.RequestSelfRankData("aomen");
  s.RunFrames(4);
  EXPECT_THAT(page.calls, IsEmpty());
  s.Frame(1.0 / 60);
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank aomen"));
  EXPECT_EQ(cache.GetSelfRank("aomen"), 3);
}

// A board page that asks for the rank as soon as the rows are shown.
class ChainingPage : public RecordingDelegate {
 public:
  // Asks for the rank from inside the delivery of another answer. The base call comes first, so
  // the rows are recorded before the new request is made.
  void OnRefreshLeaderboard(std::string_view id) override {
    RecordingDelegate::OnRefreshLeaderboard(id);
    owner->RequestSelfRankData(id);
  }
  // Not owned, and used without a check, so it must be set before the first answer arrives.
  RecordRanking* owner = nullptr;
};

TEST(ServedCacheChain, ARequestMadeWhileAnswersArriveWaitsForTheNextFrame) {
  // Declared before the session because the cache holds a pointer to it: locals are destroyed in
  // reverse order, so the page outlives the session.
  ChainingPage page;
  Session s;
  s.Boot();
  page.owner = &s.game.record_ranking;
  s.game.record_ranking.SetDelegate(&page);

  s.game.record_ranking.RequestLeaderboardData("cairo");
  s.Frame(1.0 / 60);
  // The rank request made during this frame's delivery is not answered within it. That keeps a
  // page that asks again in each answer from looping inside one frame.
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshLeaderboard cairo"));
  s.Frame(1.0 / 60);
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshLeaderboard cairo", "OnRefreshSelfRank cairo"));
}

struct FixtureCase {
  const char* board;
  // Rows that reach the cache, which is at most the 50 asked for and can be fewer than the server
  // holds.
  int count;
  // The player's own rank, or 0 when the server has none for the player.
  int rank;
};

void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.board; }

// RankingTest already supplies the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class FixtureBoards : public RankingTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(FixtureBoards, ReachTheCacheThroughTheService) {
  const FixtureCase& c = GetParam();
  cache.RequestLeaderboardData(c.board);
  cache.RequestSelfRankData(c.board);
  s.Frame(1.0 / 60);
  const RankEntry* entry = cache.GetLeaderboardData(c.board);
  EXPECT_EQ(entry->count, c.count);
  EXPECT_THAT(entry->list, SizeIs(c.count));
  // The rank is independent of the rows: "bali" has 50 rows and the player at 51.
  EXPECT_EQ(entry->rank, c.rank);
  // The comparison is strict, so rows with equal times still count as sorted.
  EXPECT_TRUE(std::is_sorted(entry->list.begin(), entry->list.end(),
                             [](const RankRow& a, const RankRow& b) { return a.time < b.time; }));
}

// The boards cover the edges of the cache rules: rank 50 is the last place in the top list and
// rank 51 the first below it. "hawaii" is empty, "chicago" has rows but no player, and "arizona"
// has the player's row alone.
INSTANTIATE_TEST_SUITE_P(Cities, FixtureBoards,
                         ::testing::Values(FixtureCase{"london", 50, 30}, FixtureCase{"tokyo", 50, 120},
                                           FixtureCase{"hawaii", 0, 0}, FixtureCase{"chicago", 6, 0},
                                           FixtureCase{"aomen", 7, 3}, FixtureCase{"chengdu", 50, 50},
                                           FixtureCase{"bali", 50, 51}, FixtureCase{"cairo", 40, 0},
                                           FixtureCase{"arizona", 1, 1}),
                         [](const auto& info) { return std::string(info.param.board); });

// --- The cache rules over rounds of requests ---

TEST_F(ServedCache, APlayerInTheTopListGetsFreshRowsEveryTime) {
  // The rank is fetched first, because the cache needs it to tell whether the player is in the top
  // list.
  cache.RequestSelfRankData("london");
  s.Frame(1.0 / 60);
  ASSERT_EQ(cache.GetSelfRank("london"), 30);

  const std::size_t mark = Mark(s);
  for (int round = 0; round < 3; ++round) {
    // Nothing marks the board stale between the rounds; being in the top list is enough for a new
    // request.
    cache.RequestLeaderboardData("london");
    s.Frame(1.0 / 60);
  }
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("top london 50", "top london 50", "top london 50"));
  EXPECT_EQ(std::count(page.calls.begin(), page.calls.end(), "OnRefreshLeaderboard london"), 3);
}

TEST_F(ServedCache, APlayerBelowTheTopListIsAnsweredFromTheCacheUntilMarkedStale) {
  cache.RequestSelfRankData("tokyo");
  cache.RequestLeaderboardData("tokyo");
  s.Frame(1.0 / 60);
  ASSERT_EQ(cache.GetSelfRank("tokyo"), 120);
  // Cleared so that the calls checked below come from the second pair of requests alone.
  page.calls.clear();

  std::size_t mark = Mark(s);
  cache.RequestSelfRankData("tokyo");
  cache.RequestLeaderboardData("tokyo");
  // Place 120 is outside the top 50 and both parts are fresh, so no request reaches the server.
  // The page is called back before the request functions return.
  EXPECT_THAT(RequestsSince(s, mark), IsEmpty());
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank tokyo", "OnRefreshLeaderboard tokyo"))
      << "answered at once, inside the request";
  EXPECT_EQ(page.shownRank, 120);

  // Marks the board stale, so the same request that was just answered from the cache now goes to
  // the server.
  cache.RecordUpdate("tokyo");
  mark = Mark(s);
  cache.RequestSelfRankData("tokyo");
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("own tokyo"));
  s.Frame(1.0 / 60);
  mark = Mark(s);
  cache.RequestSelfRankData("tokyo");
  EXPECT_THAT(RequestsSince(s, mark), IsEmpty()) << "the answer cleared the stale mark";
}

TEST_F(ServedCache, WithoutARankTheRankIsAskedEveryTime) {
  const std::size_t mark = Mark(s);
  for (int round = 0; round < 3; ++round) {
    // A rank of 0 means none is known, so it is never treated as a cached answer and each round
    // asks anew.
    cache.RequestSelfRankData("chicago");
    s.Frame(1.0 / 60);
  }
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("own chicago", "own chicago", "own chicago"));
  EXPECT_EQ(cache.GetSelfRank("chicago"), 0);
  EXPECT_EQ(page.shownRank, 0);
}

TEST_F(ServedCache, AScorePostedToTheServerMovesThePlayerOnceTheRankIsAskedAgain) {
  cache.RequestSelfRankData("tokyo");
  cache.RequestLeaderboardData("tokyo");
  s.Frame(1.0 / 60);
  ASSERT_EQ(cache.GetSelfRank("tokyo"), 120);

  // A lap just faster than the tenth row's: the player becomes tenth.
  const double lap = (*server.Board("tokyo"))[9].time - 1;
  // This goes straight to the service and past the cache, which is why the server says 10 while
  // the cache still says 120.
  s.bridge.Ranking().PostBoardScore("tokyo", lap);
  EXPECT_EQ(server.OwnRank("tokyo"), 10);
  EXPECT_EQ(cache.GetSelfRank("tokyo"), 120) << "the cache knows nothing yet";

  // Without this mark the next request would be answered from the cache with the old 120.
  cache.RecordUpdate("tokyo");
  cache.RequestSelfRankData("tokyo");
  s.Frame(1.0 / 60);
  EXPECT_EQ(cache.GetSelfRank("tokyo"), 10);

  // Now inside the top list: the rows are fetched again and show the player.
  const std::size_t mark = Mark(s);
  // The move from 120 to 10 changes the rule that applies: within the top 50 the rows are fetched
  // again.
  cache.RequestLeaderboardData("tokyo");
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("top tokyo 50"));
  s.Frame(1.0 / 60);
  ASSERT_THAT(page.shownRows, SizeIs(50));
  EXPECT_EQ(page.shownRows[9], (RankRow{std::string(HeadlessRanking::kPlayerName), lap / 1000}));
}

// Works on the server directly, without a page or the cache's answers.
TEST(RankingServer, PostedScoresKeepThePlayersBestOnly) {
  Session s;
  HeadlessRanking& server = s.bridge.RankingStandIn();
  RankingService& service = s.bridge.Ranking();
  const int london = server.OwnRank("london");
  // A copy, so that its size stays the one from before the posts.
  const std::vector<headless::ServerRow> before = *server.Board("london");

  service.PostBoardScore("london", -1);          // asks to show the store's board
  service.PostBoardScore("london", 1e9);         // slower than the player's best
  service.PostBoardScore("london", -5);          // no lap
  service.PostBoardScore("gms_lb_london", 100);  // a board the server lacks
  EXPECT_EQ(server.OwnRank("london"), london);
  EXPECT_EQ(server.Board("london")->size(), before.size());

  service.PostBoardScore("hawaii", 90000);
  EXPECT_EQ(server.OwnRank("hawaii"), 1) << "an empty board gets the player's row";
  // One millisecond beats all six rows, so the player enters at the top and the board grows to
  // seven.
  service.PostBoardScore("chicago", 1);
  EXPECT_EQ(server.OwnRank("chicago"), 1);
  EXPECT_EQ(server.Board("chicago")->size(), 7u);

  // All six posts are recorded, also the four that changed no board; index 3 is the one for the
  // board the server lacks.
  ASSERT_THAT(server.PostedScores(), SizeIs(6));
  EXPECT_EQ(server.PostedScores()[3].board, "gms_lb_london");
  EXPECT_THAT(s.journal.NamesOf("board score"), SizeIs(6));
}

// --- Silence: the page's own time limit ---

TEST_F(ServedCache, ASilentServerNeverAnswersAndTheCacheStaysReadable) {
  cache.RequestSelfRankData("london");
  cache.RequestLeaderboardData("london");
  s.Frame(1.0 / 60);
  // Copied, because the entry is live and would otherwise be compared with itself later.
  const std::vector<RankRow> rows = cache.GetLeaderboardData("london")->list;
  page.calls.clear();

  // Set after a normal round, so there is cached data to keep while the server is silent.
  server.SetAnswers(RankingAnswers::kSilent);
  std::size_t mark = Mark(s);
  cache.RequestLeaderboardData("london");
  cache.RequestSelfRankData("london");
  // The player is at place 30, within the top list, so both requests really go out and are not
  // answered from the cache.
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("top london 50", "own london"));
  s.RunSeconds(60);

  EXPECT_THAT(AnswersSince(s, mark), IsEmpty());
  EXPECT_THAT(page.calls, IsEmpty());
  // The server drops the requests instead of queueing them, which is why its return to normal
  // below releases nothing.
  EXPECT_EQ(server.PendingAnswers(), 0u);
  // What a page shows when it gives up waiting.
  const RankEntry* entry = cache.GetLeaderboardData("london");
  EXPECT_EQ(entry->count, 50);
  EXPECT_EQ(entry->list, rows);
  EXPECT_EQ(cache.GetSelfRank("london"), 30);

  // Lost requests stay lost; a new one is answered once the server speaks again.
  server.SetAnswers(RankingAnswers::kNormal);
  // Ten frames give any held answer ample time to arrive; none does.
  s.RunFrames(10);
  EXPECT_THAT(page.calls, IsEmpty());
  mark = Mark(s);
  cache.RequestSelfRankData("london");
  s.Frame(1.0 / 60);
  EXPECT_THAT(AnswersSince(s, mark), ElementsAre("rank london"));
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank london"));
}

// --- Failures and malformed answers ---

struct ServerCase {
  const char* label;
  // The server's mode for the tested request only; the round that fills the cache is answered
  // normally.
  RankingAnswers answers;
  const char* board;
  bool rows;  // rows requested, else the rank
  // Diagnostic lines the answer makes the cache write.
  int lines;
  // The exact calls the page must get. An empty list means that it hears nothing and has to rely
  // on its own time limit.
  std::vector<std::string> pageCalls;
  // The board's entry after the answer, given what it held before.
  std::function<void(const RankEntry& before, const RankEntry& after)> check;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.label; }

// The prefix of the rows' names on the server's changed board.
const std::string kFresh = "fresh_";

// The check for refused answers. The stale marks are compared too, because a refused answer that
// cleared them could make later requests be served from old data.
void Unchanged(const RankEntry& before, const RankEntry& after) {
  EXPECT_EQ(after.rank, before.rank);
  EXPECT_EQ(after.update, before.update);
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.refresh, before.refresh);
  EXPECT_EQ(after.list, before.list);
}

class ServerAnswers : public RankingTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerAnswers, AreTakenOrRefusedWithoutHarm) {
  const ServerCase& c = GetParam();
  // A first round answered normally, so there is a cache to keep.
  cache.SetSelfRank(c.board, 20);
  cache.RequestLeaderboardData(c.board);
  s.Frame(1.0 / 60);
  // Leaves the board marked stale, so that a rank answer wrongly taken as good would show by
  // clearing the mark.
  cache.RecordUpdate(c.board);
  // A copy of the entry, since the pointer returned leads to the one the answer may change.
  const RankEntry before = *cache.GetLeaderboardData(c.board);
  page.calls.clear();
  // The board changes on the server, so that any row taken shows.
  std::vector<headless::ServerRow> fresh = *server.Board(c.board);
  // Only the names change and the times stay, so the order is the same and each new row can be
  // matched with its old one.
  for (headless::ServerRow& row : fresh) row.name = kFresh + row.name;
  server.SetBoard(c.board, fresh);

  server.SetAnswers(c.answers);
  if (c.rows) {
    cache.RequestLeaderboardData(c.board);
  } else {
    cache.RequestSelfRankData(c.board);
  }
  // Taken after the request, so just the diagnostics written during the delivery are counted.
  const std::size_t mark = Mark(s);
  s.Frame(1.0 / 60);

  std::vector<std::string> lines;
  // Other parts of the game may write diagnostics in the same frame; only the cache's lines are
  // counted.
  for (const std::string& line : DiagnosticsSince(s, mark)) {
    if (line.starts_with("record_ranking")) lines.push_back(line);
  }
  EXPECT_THAT(lines, SizeIs(c.lines));
  EXPECT_EQ(page.calls, c.pageCalls);
  // Compares the state from before the answer with the entry as it is now.
  c.check(before, *cache.GetLeaderboardData(c.board));
}

// Each refused row writes one line. For the unknown board that is 50 rows plus the end of the
// download, so 51; of the 150 rows sent for "tokyo", the last 100 are refused. A clean failure
// writes none and reaches the page through a failure call, while refused answers for an unknown
// board and a negative rank leave the page without a call.
INSTANTIATE_TEST_SUITE_P(
    Modes, ServerAnswers,
    ::testing::Values(
        ServerCase{"rows_fail", RankingAnswers::kFail, "london", true, 0, {"OnLeaderboardFailed"}, Unchanged},
        ServerCase{"rank_fail", RankingAnswers::kFail, "london", false, 0, {"OnSelfRankFailed"}, Unchanged},
        // Half the rows, then the download ends in failure: the page hears nothing.
        ServerCase{"rows_cut_off", RankingAnswers::kCutOff, "london", true, 1, {}, Unchanged},
        ServerCase{"rank_cut_off", RankingAnswers::kCutOff, "london", false, 0, {"OnSelfRankFailed"}, Unchanged},
        // 50 rows and the end of the download, all for a board the cache lacks.
        ServerCase{"rows_unknown_board", RankingAnswers::kUnknownBoard, "london", true, 51, {}, Unchanged},
        ServerCase{"rank_unknown_board", RankingAnswers::kUnknownBoard, "london", false, 1, {}, Unchanged},
        ServerCase{"rank_negative", RankingAnswers::kNegativeRank, "london", false, 1, {}, Unchanged},
        ServerCase{"rows_with_negative_rank_mode_are_fine",
                   RankingAnswers::kNegativeRank,
                   "aomen",
                   true,
                   0,
                   {"OnRefreshLeaderboard aomen"},
                   [](const RankEntry&, const RankEntry& after) {
                     // All seven rows are taken, since this server mode spoils rank answers and
                     // not rows.
                     EXPECT_EQ(after.count, 7);
                     EXPECT_TRUE(after.list.front().name.starts_with(kFresh));
                   }},
        // NaN, infinity and -1 ms for the first three rows: the other rows move up.
        ServerCase{"rows_bad_times",
                   RankingAnswers::kBadTimes,
                   "london",
                   true,
                   3,
                   {"OnRefreshLeaderboard london"},
                   [](const RankEntry& before, const RankEntry& after) {
                     // The three refused rows leave 50 - 3 = 47, and no later rows of the board
                     // fill the gap.
                     EXPECT_EQ(after.count, 47);
                     ASSERT_THAT(after.list, SizeIs(47));
                     // The fourth row sent becomes the first one kept, so the list has no holes
                     // where rows were refused.
                     EXPECT_EQ(after.list[0].name, kFresh + before.list[3].name);
                     EXPECT_EQ(after.list[0].time, before.list[3].time);
                   }},
        // All 150 rows of the board sent where 50 were asked for.
        ServerCase{"rows_beyond_the_count",
                   RankingAnswers::kExtraRows,
                   "tokyo",
                   true,
                   100,
                   {"OnRefreshLeaderboard tokyo"},
                   [](const RankEntry& before, const RankEntry& after) {
                     EXPECT_EQ(after.count, 50);
                     ASSERT_THAT(after.list, SizeIs(50));
                     // The last row is still the one at place 50, so the surplus rows neither
                     // replaced it nor pushed it out.
                     EXPECT_EQ(after.list.back().name, kFresh + before.list.back().name);
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::ranking_test
