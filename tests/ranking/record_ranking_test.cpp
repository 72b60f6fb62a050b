// The leaderboard cache driven by direct host callbacks: when it asks the
// service and when it answers from the cache, what a download and a rank
// answer change, the refused answers and ids, and the delegate calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ranking/ranking_support.h"
#include "scripts/city_info.h"

namespace racecore::ranking_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Each test plays the host: it calls the cache directly, then compares the entry's state, the
// page's recorded calls, the journal's requests and diagnostic lines, and the saved section. Rows
// gather through AddRankList and count only when RequestOver ends the download, while a rank
// answer takes effect at once. A journal mark or a cleared call list just before the step under
// test keeps the setup out of the result. Download asserts that its request goes out, so a board
// with a complete list can take a second Download only while its rank is inside the top list.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using CacheRules = RankingTest;

TEST_F(CacheRules, InitHoldsOneFreshEntryPerCityBoard) {
  // Together with the lookups below, the size check rules out extra entries as well as missing
  // ones.
  ASSERT_THAT(cache.m_rank_data, SizeIs(LeaderboardData::Boards().size()));
  for (const BoardIds& board : LeaderboardData::Boards()) {
    SCOPED_TRACE(std::string(board.id));
    const RankEntry* entry = cache.GetLeaderboardData(board.id);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->rank, 0);
    // Here update marks the rank as stale and refresh below marks the rows as stale. Both start
    // true, so the first request of either kind goes to the service.
    EXPECT_TRUE(entry->update);
    EXPECT_TRUE(entry->list.empty());
    EXPECT_TRUE(entry->refresh);
    // The index counts rows of the download in progress, the count those of the last complete one.
    EXPECT_EQ(entry->index, 0);
    EXPECT_EQ(entry->count, 0);
  }
  // This is the number sent with each rows request, as in "top tokyo 50", and also the most rows
  // an entry keeps.
  EXPECT_EQ(cache.m_rank_count, 50);
}

// --- Asking the service or answering from the cache ---

struct AskCase {
  const char* label;
  // The state reached through the service's answers: the player's rank (none
  // when never answered), rows of a complete download (none when never
  // downloaded), then RecordUpdate or not.
  std::optional<int> rank;
  std::optional<int> rows;
  bool recordUpdate;
  // What each request operation does: true asks the service, false answers
  // from the cache at once.
  bool rowsAsked;
  // Kept apart from rowsAsked because the two can differ: a new record makes the rank stale but
  // leaves the rows of a board ranked 120 usable.
  bool rankAsked;
};

// GoogleTest finds this overload by argument type and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const AskCase& c, std::ostream* os) { *os << c.label; }

// RankingTest already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AskOrAnswer : public RankingTest, public ::testing::WithParamInterface<AskCase> {};

// Rank 50 with 50 rows still asks for both, since the player's own row may be in the list. Rank 51
// with the same rows asks for neither. Rank 0 asks for the rank but can use the rows.
TEST_P(AskOrAnswer, FollowsTheRankAndTheStaleFlags) {
  const AskCase& c = GetParam();
  if (c.rank) cache.SetSelfRank("tokyo", *c.rank);
  if (c.rows) Download("tokyo", *c.rows);
  if (c.recordUpdate) cache.RecordUpdate("tokyo");
  // The rank answer and the finished download have already called the page, so those calls are
  // cleared before the requests are checked.
  page.calls.clear();

  // Taken after the setup because Download sends a rows request of its own.
  std::size_t mark = Mark(s);
  cache.RequestLeaderboardData("tokyo");
  if (c.rowsAsked) {
    EXPECT_THAT(RequestsSince(s, mark), ElementsAre("top tokyo 50"));
    // A request that goes to the service leaves the page uncalled until an answer comes in.
    EXPECT_THAT(page.calls, IsEmpty());
  } else {
    EXPECT_THAT(RequestsSince(s, mark), IsEmpty());
    EXPECT_THAT(page.calls, ElementsAre("OnRefreshLeaderboard tokyo"));
    // A case that expects cached rows must give a row count, because the optional is read here
    // without a check. The same holds for the rank further down.
    EXPECT_THAT(page.shownRows, SizeIs(*c.rows));
  }

  page.calls.clear();
  // A new mark keeps the rows request above out of the rank check.
  mark = Mark(s);
  cache.RequestSelfRankData("tokyo");
  if (c.rankAsked) {
    EXPECT_THAT(RequestsSince(s, mark), ElementsAre("own tokyo"));
    EXPECT_THAT(page.calls, IsEmpty());
  } else {
    EXPECT_THAT(RequestsSince(s, mark), IsEmpty());
    EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank tokyo"));
    EXPECT_EQ(page.shownRank, *c.rank);
  }
}

// The labels become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(States, AskOrAnswer,
                         ::testing::Values(
                             // After start-up everything is stale.
                             AskCase{"fresh_start", std::nullopt, std::nullopt, false, true, true},
                             // Inside the top list the rows are fetched again after every complete download.
                             AskCase{"ranked_30_after_download", 30, 50, false, true, true},
                             AskCase{"ranked_1_after_download", 1, 50, false, true, true},
                             AskCase{"ranked_50_edge_of_top_list", 50, 50, false, true, true},
                             AskCase{"ranked_51_just_below", 51, 50, false, false, false},
                             AskCase{"ranked_120_clear", 120, 50, false, false, false},
                             AskCase{"ranked_120_after_record_update", 120, 50, true, false, true},
                             // No rank yet: the rank is always asked for; the rows come from the cache.
                             AskCase{"no_rank_answered_0", 0, 12, false, false, true},
                             AskCase{"ranked_120_rows_never_downloaded", 120, std::nullopt, false, true, false},
                             // A complete download of an empty board leaves no list to show.
                             AskCase{"ranked_120_empty_board", 120, 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CacheRules, ARequestForRowsStartsCountingAgain) {
  // Rank 30 is inside the top 50, so the request after the complete download goes to the service
  // and begins a new count instead of being answered from the cache.
  cache.SetSelfRank("london", 30);
  Download("london", 50);
  cache.RequestLeaderboardData("london");
  EXPECT_EQ(cache.GetLeaderboardData("london")->index, 0);
  cache.AddRankList("london", "a", 60000);
  EXPECT_EQ(cache.GetLeaderboardData("london")->index, 1);
}

// --- Downloads ---

TEST_F(CacheRules, RowsAreStoredInSecondsAndShownOnceTheDownloadIsOver) {
  // No request comes first: rows are accepted for a known board whether or not the cache asked for
  // them.
  cache.AddRankList("bali", "Zoë", 61234);
  // An empty name and a time of zero are both valid. Zero is the lowest time accepted, as the
  // refused times further down show.
  cache.AddRankList("bali", "", 0);
  // Half a millisecond survives the change to seconds: 61234.5 becomes 61.2345, with no rounding
  // to whole milliseconds.
  cache.AddRankList("bali", "Kite", 61234.5);
  EXPECT_THAT(page.calls, IsEmpty()) << "no call before the download is over";
  // The count stays at 0 with three rows received, so a page that reads the entry now shows none
  // of them.
  EXPECT_EQ(cache.GetLeaderboardData("bali")->count, 0);

  cache.RequestOver("bali", true);
  const RankEntry* entry = cache.GetLeaderboardData("bali");
  EXPECT_EQ(entry->count, 3);
  EXPECT_FALSE(entry->refresh);
  EXPECT_THAT(entry->list, ElementsAre(RankRow{"Zoë", 61.234}, RankRow{"", 0}, RankRow{"Kite", 61.2345}));
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshLeaderboard bali"));
  // The page copies the rows during the call, so equality proves that the list was in place before
  // the delegate was told.
  EXPECT_EQ(page.shownRows, entry->list) << "the page sees the finished rows";
  // Saved rows are numbered from 1, so the third row has the key bali_name3.
  EXPECT_TRUE(s.Stored().at("record_ranking").Has("bali_name3")) << "a complete download is saved";
}

TEST_F(CacheRules, AShorterDownloadReplacesTheRowsOfTheLongerOne) {
  // Rank 12 keeps the board inside the top list. Without it the second Download would be answered
  // from the cache and fail its own assertion.
  cache.SetSelfRank("cairo", 12);
  Download("cairo", 50, "old");
  Download("cairo", 40, "new");
  const RankEntry* entry = cache.GetLeaderboardData("cairo");
  EXPECT_EQ(entry->count, 40);
  // Guards the indexing below. The count, not the list's size, tells how many rows are valid.
  ASSERT_GE(entry->list.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(entry->list[static_cast<std::size_t>(i)].name, "new" + std::to_string(i + 1));
  EXPECT_THAT(page.shownRows, SizeIs(40));

  const SaveSection stored = s.Stored().at("record_ranking");
  EXPECT_EQ(stored.GetNumber("cairo_count"), 40);
  EXPECT_EQ(stored.GetText("cairo_name40"), "new40");
  // The first download had saved 50 names, so the save has to leave out keys 41 to 50 and not just
  // overwrite the first 40.
  EXPECT_FALSE(stored.Has("cairo_name41")) << "only the rows of the last download are saved";
}

// Of 53 rows the first 50 stay in order of arrival, and rows 51 to 53 are refused with one line
// each. The download still completes.
TEST_F(CacheRules, RowsBeyondTheKeptCountAreDropped) {
  const std::size_t mark = Mark(s);
  Download("tokyo", 53);
  const RankEntry* entry = cache.GetLeaderboardData("tokyo");
  EXPECT_EQ(entry->count, 50);
  EXPECT_EQ(entry->list.back().name, "r50");
  // The save made at the end of the download can't disturb this number, because DiagnosticsSince
  // skips the save gate's lines.
  EXPECT_THAT(DiagnosticsSince(s, mark), SizeIs(3)) << "one line per dropped row";
}

struct BadTime {
  const char* label;
  double time;
};

void PrintTo(const BadTime& c, std::ostream* os) { *os << c.label; }

class RefusedRowTime : public RankingTest, public ::testing::WithParamInterface<BadTime> {};

// A good row on each side of the refused one shows that no gap is left: "second" follows "first"
// directly, and the download can still complete.
TEST_P(RefusedRowTime, IsOneLineAndTakesNoPlace) {
  cache.AddRankList("aomen", "first", 55000);
  const std::size_t mark = Mark(s);
  cache.AddRankList("aomen", "broken", GetParam().time);
  EXPECT_THAT(DiagnosticsSince(s, mark), SizeIs(1));
  cache.AddRankList("aomen", "second", 55100);
  cache.RequestOver("aomen", true);
  EXPECT_THAT(cache.GetLeaderboardData("aomen")->list, ElementsAre(RankRow{"first", 55}, RankRow{"second", 55.1}));
}

// NaN compares false with every number, so a plain test for less than zero would let it through.
// The tiny negative shows that the sign is checked before any rounding could turn it into zero.
INSTANTIATE_TEST_SUITE_P(Times, RefusedRowTime,
                         ::testing::Values(BadTime{"nan", kNaN}, BadTime{"infinity", kInf},
                                           BadTime{"minus_infinity", -kInf}, BadTime{"negative", -1},
                                           BadTime{"tiny_negative", -1e-9}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CacheRules, AFailedDownloadKeepsTheLastCompleteListAndCallsNoOne) {
  // Needed for the second request to reach the service: at rank 30 a complete list doesn't stop a
  // new download.
  cache.SetSelfRank("london", 30);
  Download("london", 50, "old");
  page.calls.clear();
  const int saves = s.bridge.SaveCount();

  cache.RequestLeaderboardData("london");
  // These rows must wait apart from the shown list. Written straight into it, they would leave 20
  // new names above 30 old ones.
  for (int i = 1; i <= 20; ++i) cache.AddRankList("london", "new" + std::to_string(i), 59000 + i);
  const std::size_t mark = Mark(s);
  cache.RequestOver("london", false);

  EXPECT_THAT(DiagnosticsSince(s, mark), SizeIs(1));
  EXPECT_THAT(page.calls, IsEmpty()) << "the waiting page runs into its own time limit";
  EXPECT_EQ(s.bridge.SaveCount(), saves);
  const RankEntry* entry = cache.GetLeaderboardData("london");
  EXPECT_EQ(entry->count, 50);
  // The failure doesn't mark the rows as stale, since the old list is still complete.
  EXPECT_FALSE(entry->refresh);
  // What the page shows when it gives up is one download, not a mix of two.
  ASSERT_THAT(entry->list, SizeIs(50));
  for (const RankRow& row : entry->list) EXPECT_TRUE(row.name.starts_with("old")) << row.name;
}

TEST_F(CacheRules, AFailedFirstDownloadLeavesTheRowsToBeFetched) {
  // Rank 200 is outside the top list, so the request at the end can only come from the stale flag.
  // A rank inside the top 50 would send it anyway and prove nothing.
  cache.SetSelfRank("hawaii", 200);
  cache.AddRankList("hawaii", "a", 60000);
  cache.RequestOver("hawaii", false);
  const RankEntry* entry = cache.GetLeaderboardData("hawaii");
  EXPECT_EQ(entry->count, 0);
  EXPECT_TRUE(entry->refresh);
  // The one row received is not shown as a list, because its download never completed.
  EXPECT_TRUE(entry->list.empty());
  const std::size_t mark = Mark(s);
  cache.RequestLeaderboardData("hawaii");
  EXPECT_THAT(RequestsSince(s, mark), ElementsAre("top hawaii 50"));
}

// --- Rank answers ---

TEST_F(CacheRules, ARankAnswerIsShownAndSaved) {
  cache.SetSelfRank("chengdu", 17);
  EXPECT_EQ(cache.GetSelfRank("chengdu"), 17);
  // The answer clears the stale flag, so at rank 17 it is the place in the top list, not the flag,
  // that makes the next request ask.
  EXPECT_FALSE(cache.GetLeaderboardData("chengdu")->update);
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank chengdu"));
  EXPECT_EQ(page.shownRank, 17) << "the rank is stored before the page is called";
  EXPECT_EQ(s.Stored().at("record_ranking").GetNumber("chengdu_rank"), 17);

  // A new record only marks the rank as stale. The number stays until the next answer replaces it,
  // so the page has something to show meanwhile.
  cache.RecordUpdate("chengdu");
  EXPECT_TRUE(cache.GetLeaderboardData("chengdu")->update);
  EXPECT_EQ(cache.GetSelfRank("chengdu"), 17) << "a stale rank is still shown";
}

struct BadRank {
  const char* label;
  // A double, as the callback takes it. Converted to int first, -0.5 would become 0 and pass for
  // "no rank", so the check has to come before the conversion.
  double value;
};

void PrintTo(const BadRank& c, std::ostream* os) { *os << c.label; }

class RefusedRank : public RankingTest, public ::testing::WithParamInterface<BadRank> {};

TEST_P(RefusedRank, ChangesNothingAndCallsNoOne) {
  cache.SetSelfRank("chicago", 75);
  // Sets the stale flag again, so that a refused answer which wrongly cleared it would be noticed.
  cache.RecordUpdate("chicago");
  page.calls.clear();
  const int saves = s.bridge.SaveCount();
  const std::size_t mark = Mark(s);

  cache.SetSelfRank("chicago", GetParam().value);

  EXPECT_THAT(DiagnosticsSince(s, mark), SizeIs(1));
  EXPECT_EQ(cache.GetSelfRank("chicago"), 75);
  EXPECT_TRUE(cache.GetLeaderboardData("chicago")->update);
  EXPECT_THAT(page.calls, IsEmpty());
  EXPECT_EQ(s.bridge.SaveCount(), saves);
}

INSTANTIATE_TEST_SUITE_P(Ranks, RefusedRank,
                         ::testing::Values(BadRank{"minus_one", -1}, BadRank{"minus_half", -0.5}, BadRank{"nan", kNaN},
                                           BadRank{"infinity", kInf}, BadRank{"minus_infinity", -kInf}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CacheRules, ARankOf0MeansNoRankAndAHugeOneIsKept) {
  cache.SetSelfRank("bali", 0);
  EXPECT_EQ(cache.GetSelfRank("bali"), 0);
  // 1e12 is beyond the int range, where a plain conversion is undefined in C++, so the rank is
  // held at the largest int. Infinity, in contrast, is refused.
  cache.SetSelfRank("bali", 1e12);
  EXPECT_EQ(cache.GetSelfRank("bali"), std::numeric_limits<int>::max());
}

// --- Failure callbacks ---

TEST_F(CacheRules, FailureCallbacksOnlyTellThePage) {
  // A rank and three rows give the comparison of the saved sections something to lose.
  cache.SetSelfRank("arizona", 4);
  Download("arizona", 3);
  page.calls.clear();
  const SaveSection before = [&] {
    SaveSection tbl;
    cache.Save(tbl);
    return tbl;
  }();

  cache.RequestLeaderboardFail();
  cache.RequestSelfRankFail();

  EXPECT_THAT(page.calls, ElementsAre("OnLeaderboardFailed", "OnSelfRankFailed"));
  SaveSection after;
  cache.Save(after);
  EXPECT_EQ(after, before);
}

// --- Ids the cache doesn't hold ---

struct UnknownIdCase {
  const char* label;
  // Takes the cache as an argument because the cases are built before any game exists. The test
  // passes in its own fixture's cache.
  std::function<void(RecordRanking&)> call;
};

void PrintTo(const UnknownIdCase& c, std::ostream* os) { *os << c.label; }

class UnknownId : public RankingTest, public ::testing::WithParamInterface<UnknownIdCase> {};

// Every entry's whole state, stale flags and download counters included.
std::string Dump(const RecordRanking& cache) {
  // Entries go in one per line, so an entry created by looking up an unknown id would show as an
  // extra line.
  std::string out;
  for (const auto& [id, e] : cache.m_rank_data) {
    out += id + " " + std::to_string(e.rank) + " " + std::to_string(e.update) + " " + std::to_string(e.refresh) + " " +
           std::to_string(e.index) + " " + std::to_string(e.count) + " " + std::to_string(e.list.size()) + " " +
           std::to_string(e.incoming.size()) + "\n";
  }
  return out;
}

TEST_P(UnknownId, IsRefusedWithOneLine) {
  cache.SetSelfRank("london", 30);
  Download("london", 5);
  // Leaves a download half done, so a refused call that reset or ended another board's download
  // would change the dump.
  cache.AddRankList("london", "half", 60000);
  page.calls.clear();
  const std::string before = Dump(cache);
  const int saves = s.bridge.SaveCount();
  const std::size_t mark = Mark(s);

  GetParam().call(cache);

  // Reads are held to the same rule as writes: looking up an unknown id also gives one line.
  EXPECT_THAT(DiagnosticsSince(s, mark), SizeIs(1));
  EXPECT_EQ(Dump(cache), before);
  EXPECT_THAT(RequestsSince(s, mark), IsEmpty());
  EXPECT_THAT(page.calls, IsEmpty());
  EXPECT_EQ(s.bridge.SaveCount(), saves);
}

// The two getters check their return value inside the lambda, since the test body sees only side
// effects. RequestOver appears with both results because each must refuse the id before it touches
// a download.
INSTANTIATE_TEST_SUITE_P(
    Calls, UnknownId,
    ::testing::Values(UnknownIdCase{"AddRankList", [](RecordRanking& c) { c.AddRankList("atlantis", "a", 60000); }},
                      UnknownIdCase{"SetSelfRank", [](RecordRanking& c) { c.SetSelfRank("atlantis", 3); }},
                      UnknownIdCase{"RequestOver_true", [](RecordRanking& c) { c.RequestOver("atlantis", true); }},
                      UnknownIdCase{"RequestOver_false", [](RecordRanking& c) { c.RequestOver("atlantis", false); }},
                      UnknownIdCase{"RequestLeaderboardData",
                                    [](RecordRanking& c) { c.RequestLeaderboardData("atlantis"); }},
                      UnknownIdCase{"RequestSelfRankData", [](RecordRanking& c) { c.RequestSelfRankData("atlantis"); }},
                      UnknownIdCase{"RecordUpdate", [](RecordRanking& c) { c.RecordUpdate("atlantis"); }},
                      UnknownIdCase{"GetSelfRank", [](RecordRanking& c) { EXPECT_EQ(c.GetSelfRank("atlantis"), 0); }},
                      UnknownIdCase{"GetLeaderboardData",
                                    [](RecordRanking& c) { EXPECT_EQ(c.GetLeaderboardData("atlantis"), nullptr); }},
                      // Board ids of the store's game services are not the cache's ids.
                      UnknownIdCase{"store_service_id", [](RecordRanking& c) { c.SetSelfRank("gms_lb_london", 3); }},
                      UnknownIdCase{"empty_id", [](RecordRanking& c) { c.AddRankList("", "a", 60000); }},
                      UnknownIdCase{"case_differs", [](RecordRanking& c) { c.RequestLeaderboardData("London"); }}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Without a delegate ---

TEST(NoDelegate, EveryPathRunsAndChangesTheCacheWithoutCallingAPage) {
  // Built by hand because the RankingTest fixture always registers a page.
  Session s;
  s.Boot();
  s.game.StartTestMode();
  RecordRanking& cache = s.game.record_ranking;
  ASSERT_EQ(cache.m_delegate, nullptr);

  // Rank 120 lies outside the top list, so once the single row is complete both requests below
  // take the cached path, the one that would call a page.
  cache.SetSelfRank("tokyo", 120);
  cache.AddRankList("tokyo", "a", 61000);
  cache.RequestOver("tokyo", true);
  cache.RequestLeaderboardData("tokyo");  // answered from the cache
  cache.RequestSelfRankData("tokyo");     // answered from the cache
  cache.RequestLeaderboardFail();
  cache.RequestSelfRankFail();

  EXPECT_EQ(cache.GetSelfRank("tokyo"), 120);
  EXPECT_EQ(cache.GetLeaderboardData("tokyo")->count, 1);
  EXPECT_EQ(s.Stored().at("record_ranking").GetText("tokyo_name1"), "a");

  // A page that registers later is called from then on.
  RecordingDelegate page;
  cache.SetDelegate(&page);
  cache.RequestSelfRankData("tokyo");
  // Only the request made after registering is recorded: SetDelegate makes no call itself and
  // doesn't repeat what happened earlier.
  EXPECT_THAT(page.calls, ElementsAre("OnRefreshSelfRank tokyo"));
}

TEST(NoDelegate, ALaterDelegateReplacesTheEarlierOne) {
  RecordingDelegate first;
  RecordingDelegate second;
  Session s;
  s.Boot();
  RecordRanking& cache = s.game.record_ranking;
  cache.SetDelegate(&first);
  cache.SetDelegate(&second);
  // A failure callback needs no id, rank or rows, so it reaches the delegate without any further
  // setup.
  cache.RequestLeaderboardFail();
  EXPECT_THAT(first.calls, IsEmpty());
  EXPECT_THAT(second.calls, ElementsAre("OnLeaderboardFailed"));
}

}  // namespace
}  // namespace racecore::ranking_test
