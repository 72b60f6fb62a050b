// The leaderboard cache's saved section: the round trip through a store file
// across two runs, what loading leaves stale, and damaged sections.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "headless/section_text.h"
#include "ranking/ranking_support.h"
#include "scripts/city_info.h"
#include "scripts/test_support.h"

namespace racecore::ranking_test {
namespace {

using headless::testing::Describe;
using headless::testing::Section;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Every board's rank, count and rows.
struct Snapshot {
  // The board's key in the cache's m_rank_data.
  std::string id;
  int rank;
  int count;
  std::vector<RankRow> list;
  // Compares the rows one by one with exact times, so even the smallest rounding in the store file
  // would make two snapshots differ.
  bool operator==(const Snapshot&) const = default;
};

// GoogleTest finds this by its name when a comparison fails. It gives the number of rows and not
// their contents, so two snapshots that differ in one row only print alike.
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.id << " rank " << s.rank << " count " << s.count << " rows " << s.list.size();
}

// Copies the cache in the order of its map. The update, refresh and index fields are left out
// because loading sets them anew, so they need not match between two runs.
std::vector<Snapshot> Boards(const RecordRanking& cache) {
  std::vector<Snapshot> out;
  for (const auto& [id, e] : cache.m_rank_data) out.push_back({id, e.rank, e.count, e.list});
  return out;
}

TEST(RankingSave, RoundTripThroughAStoreFileAcrossTwoRuns) {
  scripts_test::ScratchDir dir;
  PlatformOptions options;
  // Both sessions are built from these options and so share one store file.
  options.savePath = dir.File("save.db").string();

  std::vector<Snapshot> saved;
  {
    // The inner block ends the first session before the second starts, so the second can only know
    // what the file holds.
    Session first(options);
    first.Boot();
    // Needed before the requests: a session that has only booted stores nothing, as the next test
    // shows.
    first.game.StartTestMode();
    RecordRanking& cache = first.game.record_ranking;
    for (const BoardIds& board : LeaderboardData::Boards()) {
      cache.RequestLeaderboardData(board.id);
      cache.RequestSelfRankData(board.id);
    }
    // A single frame delivers the answers to all the requests above.
    first.Frame(1.0 / 60);
    saved = Boards(cache);
    ASSERT_EQ(saved.size(), 9u);
    // A rank below the fifty listed rows cannot be worked out from them, so it proves that the
    // rank is saved by itself.
    ASSERT_EQ(cache.GetSelfRank("tokyo"), 120);

    // The layout of one small board and of an empty one, key by key.
    const SaveSection stored = first.Stored().at("record_ranking");
    SaveSection small;
    SaveSection empty;
    // Each key starts with its board's id. Collecting by that prefix also catches keys that should
    // not be there, since the whole sections are compared below.
    for (const auto& [key, value] : stored.Entries()) {
      if (key.starts_with("arizona_")) small.Set(key, value);
      if (key.starts_with("hawaii_")) empty.Set(key, value);
    }
    // The server keeps milliseconds and the cache keeps and saves seconds.
    const double lap = (*first.bridge.RankingStandIn().Board("arizona"))[0].time / 1000;
    // Row keys count from 1, not from 0, and numbers are stored as doubles.
    EXPECT_EQ(Describe(small), Describe(Section({{"arizona_rank", 1.0},
                                                 {"arizona_count", 1.0},
                                                 {"arizona_name1", std::string(HeadlessRanking::kPlayerName)},
                                                 {"arizona_time1", lap}})));
    // An empty board still writes its rank and count, both 0, but no row keys.
    EXPECT_EQ(Describe(empty), Describe(Section({{"hawaii_rank", 0.0}, {"hawaii_count", 0.0}})));
  }

  Session second(options);
  second.Boot();
  RecordRanking& cache = second.game.record_ranking;
  EXPECT_EQ(Boards(cache), saved) << "fractional seconds read back exactly";
  for (const auto& [id, entry] : cache.m_rank_data) {
    SCOPED_TRACE(id);
    // Both stale marks are set on every loaded board, whatever they were when it was saved.
    EXPECT_TRUE(entry.update);
    EXPECT_TRUE(entry.refresh);
    EXPECT_EQ(entry.index, 0);
  }

  // Loaded data counts as stale: a board below the top list is asked for anyway.
  const std::size_t mark = Mark(second);
  cache.RequestLeaderboardData("tokyo");
  cache.RequestSelfRankData("tokyo");
  EXPECT_THAT(RequestsSince(second, mark), ElementsAre("top tokyo 50", "own tokyo"));
}

TEST(RankingSave, NothingIsStoredBeforeTheSaveGateOpens) {
  Session s;
  s.Boot();
  // The cache does change here, but without StartTestMode the change does not reach the store.
  s.game.record_ranking.SetSelfRank("london", 4);
  EXPECT_TRUE(s.Stored().empty());
}

// A store holding only a record_ranking section, loaded at start-up.
std::unique_ptr<Session> LoadedFrom(const SaveSection& section) {
  auto s = std::make_unique<Session>();
  // Written before Boot, since the cache reads its section while booting. This is EXPECT because
  // GoogleTest's ASSERT macros can be used only in functions that return void.
  EXPECT_TRUE(s->store.Write({{"record_ranking", section}}));
  s->Boot();
  return s;
}

// Reads the whole log without a mark, because the lines of interest are written while the session
// boots.
std::vector<std::string> CacheLines(const Session& s) {
  std::vector<std::string> lines;
  for (const std::string& line : s.LogLines()) {
    if (line.starts_with("record_ranking")) lines.push_back(line);
  }
  return lines;
}

TEST(RankingLoad, ACountOf0LoadsRankAndCountButNoList) {
  // Row 1 is complete and valid, yet the count of 0 decides that no row is read.
  const auto s = LoadedFrom(Section(
      {{"tokyo_rank", 120.0}, {"tokyo_count", 0.0}, {"tokyo_name1", std::string("ghost")}, {"tokyo_time1", 61.5}}));
  RecordRanking& cache = s->game.record_ranking;
  const RankEntry* entry = cache.GetLeaderboardData("tokyo");
  EXPECT_EQ(entry->rank, 120);
  EXPECT_EQ(entry->count, 0);
  EXPECT_TRUE(entry->list.empty());

  // Rank 120 is below the top list, where a fresh cache would answer by itself; after loading, the
  // request must still go out.
  const std::size_t mark = Mark(*s);
  cache.RequestLeaderboardData("tokyo");
  EXPECT_THAT(RequestsSince(*s, mark), ElementsAre("top tokyo 50"));
}

// n rows of a board: name1.. and laps of 60 s and i hundredths.
std::vector<std::pair<std::string, Value>> Rows(std::string_view id, int n) {
  std::vector<std::pair<std::string, Value>> rows;
  // For "bali" and i = 3 this adds bali_name3 = "n3" and bali_time3 = 60.03.
  for (int i = 1; i <= n; ++i) {
    rows.emplace_back(std::string(id) + "_name" + std::to_string(i), Value{"n" + std::to_string(i)});
    rows.emplace_back(std::string(id) + "_time" + std::to_string(i), Value{60 + i / 100.0});
  }
  return rows;
}

struct DamagedCase {
  const char* label;
  // The section is these rows of "bali" and then these keys (which replace
  // rows' keys of the same name; monostate removes a key).
  int rows;
  std::vector<std::pair<std::string, Value>> keys;
  // The rank expected after loading: 0 when rank or count was refused, and limited to the range of
  // an int.
  int rank;
  // The count expected after loading, which is also the number of rows kept and not the number the
  // section claimed.
  int count;
  // Diagnostic lines of the cache's load.
  int lines;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }

class DamagedRankingSection : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRankingSection, LoadsWhatHoldsAndSavesAConsistentSection) {
  const DamagedCase& c = GetParam();
  SaveSection section;
  // The good rows go in first, so that the case's own keys can replace or remove them.
  for (const auto& [key, value] : Rows("bali", c.rows)) section.Set(key, value);
  for (const auto& [key, value] : c.keys) {
    if (IsNothing(value)) {
      // Copies all entries but one into a new section, so the key is really absent instead of
      // present with an empty value.
      SaveSection without;
      for (const auto& [k, v] : section.Entries()) {
        if (k != key) without.Set(k, v);
      }
      section = without;
    } else {
      section.Set(key, value);
    }
  }
  const auto s = LoadedFrom(section);
  RecordRanking& cache = s->game.record_ranking;

  const RankEntry* entry = cache.GetLeaderboardData("bali");
  EXPECT_EQ(entry->rank, c.rank);
  EXPECT_EQ(entry->count, c.count);
  // Must hold before the loop, which indexes the list up to the expected count.
  ASSERT_THAT(entry->list, SizeIs(c.count));
  // What is kept is an unbroken run from row 1. When row 3 is damaged, rows 1 and 2 stay, and rows
  // 4 and 5 are dropped although they are sound.
  for (int i = 0; i < c.count; ++i) {
    // The time is worked out with the same expression as in Rows, so the two doubles are equal to
    // the last bit.
    EXPECT_EQ(entry->list[static_cast<std::size_t>(i)], (RankRow{"n" + std::to_string(i + 1), 60 + (i + 1) / 100.0}));
  }
  EXPECT_THAT(CacheLines(*s), SizeIs(c.lines));
  // The section with "atlantis" keys must not add a tenth board.
  EXPECT_EQ(cache.m_rank_data.size(), 9u) << "no entry for a board the table lacks";

  // Saving again writes exactly the rows it holds.
  SaveSection again;
  // Saves into an empty section, so each key found below was written by this call. For a count of
  // 2 that means bali_time2 is there and bali_name3 is not.
  cache.Save(again);
  EXPECT_EQ(again.GetNumber("bali_count"), c.count);
  EXPECT_EQ(again.Has("bali_name" + std::to_string(c.count + 1)), false);
  if (c.count > 0) {
    EXPECT_TRUE(again.Has("bali_time" + std::to_string(c.count)));
  }
}

// Far beyond the range of int. Converting such a double directly is undefined in C++, so it has to
// be limited first.
constexpr double kHuge = 1e300;

// Counts are limited to 0..50 and cut to whole numbers without a diagnostic: -5 gives 0, 2.7 gives
// 2 and 1e12 gives 50. Reading then stops at the first missing or malformed row with one line in
// the log: a count of 1e9 with three rows stops at row 4 and keeps 3. A rank or count that is
// missing or not a number leaves both at 0.
INSTANTIATE_TEST_SUITE_P(
    Sections, DamagedRankingSection,
    ::testing::Values(
        DamagedCase{"whole", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}}, 7, 5, 0},
        DamagedCase{"huge_count", 60, {{"bali_rank", 7.0}, {"bali_count", 1e12}}, 7, 50, 0},
        DamagedCase{"infinite_count", 60, {{"bali_rank", 7.0}, {"bali_count", kHuge * 10}}, 7, 50, 0},
        DamagedCase{"huge_count_few_rows", 3, {{"bali_rank", 7.0}, {"bali_count", 1e9}}, 7, 3, 1},
        DamagedCase{"negative_count", 5, {{"bali_rank", 7.0}, {"bali_count", -5.0}}, 7, 0, 0},
        DamagedCase{"fractional_count", 5, {{"bali_rank", 7.0}, {"bali_count", 2.7}}, 7, 2, 0},
        DamagedCase{"missing_row", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_name3", Value{}}}, 7, 2, 1},
        DamagedCase{"missing_time", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_time1", Value{}}}, 7, 0, 1},
        DamagedCase{"time_as_text",
                    5,
                    {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_time3", std::string("60.03")}},
                    7,
                    2,
                    1},
        DamagedCase{"name_as_number", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_name2", 12.0}}, 7, 1, 1},
        DamagedCase{"name_as_bool", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_name4", true}}, 7, 3, 1},
        DamagedCase{"negative_time", 5, {{"bali_rank", 7.0}, {"bali_count", 5.0}, {"bali_time5", -60.0}}, 7, 4, 1},
        DamagedCase{"negative_rank", 5, {{"bali_rank", -3.0}, {"bali_count", 5.0}}, 0, 5, 0},
        DamagedCase{"huge_rank", 5, {{"bali_rank", kHuge}, {"bali_count", 5.0}}, std::numeric_limits<int>::max(), 5, 0},
        // Rank and count are taken only together, and only as numbers.
        DamagedCase{"rank_as_text", 5, {{"bali_rank", std::string("7")}, {"bali_count", 5.0}}, 0, 0, 0},
        DamagedCase{"count_as_bool", 5, {{"bali_rank", 7.0}, {"bali_count", true}}, 0, 0, 0},
        DamagedCase{"no_count", 5, {{"bali_rank", 7.0}}, 0, 0, 0},
        DamagedCase{"no_rank", 5, {{"bali_count", 5.0}}, 0, 0, 0},
        DamagedCase{"other_board_only", 0, {{"atlantis_rank", 3.0}, {"atlantis_count", 1.0}}, 0, 0, 0},
        DamagedCase{"empty", 0, {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace racecore::ranking_test
