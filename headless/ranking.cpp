/*
 * Keeps lap boards in memory and answers questions about them some frames later, as a remote
 * server would. A request stores the answer mode and delay in force at that moment; Tick counts
 * the stored requests down and hands the due ones to Deliver, which calls the game's
 * record_ranking. Posted scores change the boards at once, so an answer shows the board as it is
 * on delivery, not as it was when asked. Until Attach has named a game, requests wait without
 * counting down.
 */
#include "headless/ranking.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "scripts/game.h"

namespace racecore::headless {

namespace {

// A fixture board: how many rows it holds and where the player stands among
// them (0: the player has no row).
struct FixtureBoard {
  std::string_view id;
  int rows;
  int player;
  // The base to which FixtureRows adds each rank's share.
  double fastest;  // lap of row 1, in milliseconds
};

// Row counts of 0, a few, exactly 50, just over 50 and far over it; the
// player inside the top 50, on its edge, above it, and absent.
constexpr std::array<FixtureBoard, 9> kFixtureBoards{{
    {"london", 60, 30, 61250},
    {"tokyo", 150, 120, 58400},
    {"hawaii", 0, 0, 0},
    {"chicago", 6, 0, 64010},
    {"aomen", 7, 3, 55730},
    {"chengdu", 50, 50, 70020},
    {"bali", 51, 51, 66480},
    {"cairo", 40, 0, 72900},
    {"arizona", 1, 1, 80330},
}};

constexpr std::array<std::string_view, 8> kRivalNames{"Nova", "Drift", "Apex", "Blaze", "Turbo", "Vega", "Kite", "Zoë"};

// Builds rows already in rank order, so they need no sorting. Neighbouring times differ by 110 or
// 210 ms: london's first three are 61250 + 173 + 37 = 61460, 61250 + 346 + 74 = 61670 and 61250 +
// 519 + 11 = 61780.
std::vector<ServerRow> FixtureRows(const FixtureBoard& board) {
  std::vector<ServerRow> rows;
  for (int rank = 1; rank <= board.rows; ++rank) {
    // Strictly rising times with uneven gaps, in whole milliseconds.
    const double time = board.fastest + rank * 173 + (rank * 37) % 100;
    if (rank == board.player) {
      rows.push_back({std::string(HeadlessRanking::kPlayerName), time, true});
    } else {
      // Rank 1 takes index 1, giving "Drift_london1", and rank 8 wraps round to "Nova". The rank
      // at the end keeps names distinct when stems repeat.
      const std::string_view stem = kRivalNames[static_cast<std::size_t>(rank) % kRivalNames.size()];
      rows.push_back({std::string(stem) + "_" + std::string(board.id) + std::to_string(rank), time, false});
    }
  }
  return rows;
}

// Stable, so on equal times a newly added row stays behind those already there.
void SortByTime(std::vector<ServerRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ServerRow& a, const ServerRow& b) { return a.time < b.time; });
}

}  // namespace

HeadlessRanking::HeadlessRanking(Journal& journal) : m_journal(journal) {
  for (const FixtureBoard& board : kFixtureBoards) m_boards[std::string(board.id)] = FixtureRows(board);
}

// Sorting comes before storing because OwnRank reads a row's position as its rank.
void HeadlessRanking::SetBoard(std::string id, std::vector<ServerRow> rows) {
  SortByTime(rows);
  m_boards[std::move(id)] = std::move(rows);
}

// The pointer leads to the live board, so later scores show through it and may reorder it.
const std::vector<ServerRow>* HeadlessRanking::Board(std::string_view id) const {
  const auto it = m_boards.find(id);
  return it == m_boards.end() ? nullptr : &it->second;
}

int HeadlessRanking::OwnRank(std::string_view id) const {
  const std::vector<ServerRow>* rows = Board(id);
  if (rows == nullptr) return 0;
  const auto it = std::find_if(rows->begin(), rows->end(), [](const ServerRow& row) { return row.player; });
  return it == rows->end() ? 0 : static_cast<int>(it - rows->begin()) + 1;
}

// Each post is journaled and remembered, even when it changes no board. On a known board a first
// score adds the player's row and a faster one replaces its time; an equal or slower one changes
// nothing.
void HeadlessRanking::PostBoardScore(std::string_view board, double score) {
  m_journal.Add("board score", std::string(board), score);
  m_posted.push_back({std::string(board), score});
  // -1 only asks the host to show the store's board.
  if (score == -1 || !std::isfinite(score) || score < 0) return;
  const auto it = m_boards.find(board);
  if (it == m_boards.end()) return;
  std::vector<ServerRow>& rows = it->second;
  auto own = std::find_if(rows.begin(), rows.end(), [](const ServerRow& row) { return row.player; });
  if (own == rows.end()) {
    rows.push_back({std::string(kPlayerName), score, true});
  } else if (score < own->time) {
    own->time = score;
  } else {
    return;
  }
  SortByTime(rows);
}

void HeadlessRanking::RequestTopRanks(int count, std::string_view board) {
  m_journal.Add("top ranks request", std::string(board), static_cast<double>(count));
  // A negative count becomes 0 here, since DeliverRows turns it into an unsigned size, where -1
  // would ask for the whole board.
  Queue({Request::kTopRanks, std::string(board), std::max(count, 0), m_answers, m_delay});
}

void HeadlessRanking::RequestOwnRank(std::string_view board) {
  m_journal.Add("own rank request", std::string(board));
  Queue({Request::kOwnRank, std::string(board), 0, m_answers, m_delay});
}

void HeadlessRanking::Queue(Pending pending) {
  if (pending.answers == RankingAnswers::kSilent) return;
  m_pending.push_back(std::move(pending));
}

void HeadlessRanking::Tick() {
  if (m_game == nullptr) return;
  std::vector<Pending> due;
  std::vector<Pending> waiting;
  for (Pending& pending : m_pending) {
    --pending.framesLeft;
    (pending.framesLeft <= 0 ? due : waiting).push_back(std::move(pending));
  }
  // The waiting list is put back before anything is delivered, so a request made inside a callback
  // joins it for a later Tick and never touches the list being walked.
  m_pending = std::move(waiting);
  for (const Pending& pending : due) Deliver(pending);
}

void HeadlessRanking::Deliver(const Pending& pending) {
  if (pending.request == Request::kTopRanks) {
    DeliverRows(pending);
  } else {
    DeliverRank(pending);
  }
}

void HeadlessRanking::DeliverRows(const Pending& pending) {
  RecordRanking& cache = m_game->record_ranking;
  const std::vector<ServerRow>* rows = Board(pending.board);
  if (rows == nullptr || pending.answers == RankingAnswers::kFail) {
    m_journal.Add("ranking answer", "rows failed " + pending.board);
    cache.RequestLeaderboardFail();
    return;
  }
  // Just the name in the answer changes; the rows still come from the board that was asked for.
  const std::string id = pending.answers == RankingAnswers::kUnknownBoard ? std::string(kStrayBoard) : pending.board;
  std::size_t sent = pending.answers == RankingAnswers::kExtraRows
                         ? rows->size()
                         : std::min(rows->size(), static_cast<std::size_t>(pending.count));
  const bool cutOff = pending.answers == RankingAnswers::kCutOff;
  // Halved after the limit: 50 rows asked of london's 60 send 25, and a board of one row sends
  // none.
  if (cutOff) sent /= 2;
  m_journal.Add("ranking answer", "rows " + id, static_cast<double>(sent));
  // A copy: the game's callbacks may post scores that reorder the board.
  const std::vector<ServerRow> answer(rows->begin(), rows->begin() + static_cast<std::ptrdiff_t>(sent));
  constexpr std::array<double, 3> kBadTimes{std::numeric_limits<double>::quiet_NaN(),
                                            std::numeric_limits<double>::infinity(), -1};
  for (std::size_t i = 0; i < answer.size(); ++i) {
    const ServerRow& row = answer[i];
    const bool bad = pending.answers == RankingAnswers::kBadTimes && i < kBadTimes.size();
    cache.AddRankList(id, row.name, bad ? kBadTimes[i] : row.time);
  }
  // Closes the answer once its rows are in; false tells the game that they are incomplete.
  cache.RequestOver(id, !cutOff);
}

void HeadlessRanking::DeliverRank(const Pending& pending) {
  RecordRanking& cache = m_game->record_ranking;
  if (Board(pending.board) == nullptr || pending.answers == RankingAnswers::kFail ||
      pending.answers == RankingAnswers::kCutOff) {
    m_journal.Add("ranking answer", "rank failed " + pending.board);
    cache.RequestSelfRankFail();
    return;
  }
  const std::string id = pending.answers == RankingAnswers::kUnknownBoard ? std::string(kStrayBoard) : pending.board;
  // A player without a row is reported as rank 0.
  const double rank = pending.answers == RankingAnswers::kNegativeRank ? -1 : OwnRank(pending.board);
  m_journal.Add("ranking answer", "rank " + id, rank);
  cache.SetSelfRank(id, rank);
}

}  // namespace racecore::headless
