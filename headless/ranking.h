#pragma once
// The headless ranking service: an in-memory ranking server holding the nine
// city boards with fixture rows and the player's own entries. Requests are
// answered on a later frame, never inside the request, through the game's
// host callbacks; switches make the server silent, slow, failing or send
// malformed answers. Everything is fixed data and frame counts, so a run is
// reproducible.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "headless/journal.h"
#include "host/services.h"

namespace racecore {
class Game;
}

namespace racecore::headless {

// One row on the server: a racer and their best lap in whole milliseconds.
struct ServerRow {
  std::string name;
  double time = 0;
  // The row of this device's player.
  bool player = false;
};

// How the server answers the requests made while it is set.
enum class RankingAnswers {
  kNormal,
  // No answer ever, as with a dead connection.
  kSilent,
  // RequestLeaderboardFail or RequestSelfRankFail.
  kFail,
  // Rows: the first half of them, then RequestOver(id, false). Rank: a failure.
  kCutOff,
  // Every answer names a board the game doesn't have.
  kUnknownBoard,
  // Rank: -1. Rows as normal.
  kNegativeRank,
  // Rows: the first three times are NaN, infinity and -1. Rank as normal.
  kBadTimes,
  // Rows: every row of the board, whatever count was asked for. Rank as normal.
  kExtraRows,
};

class HeadlessRanking : public RankingService {
 public:
  // The name under which this device's player stands on the boards.
  static constexpr std::string_view kPlayerName = "Player";
  // The board that malformed answers name.
  static constexpr std::string_view kStrayBoard = "atlantis";

  // A server with the fixture boards.
  explicit HeadlessRanking(Journal& journal);

  // The game whose host callbacks receive the answers.
  void Attach(Game& game) { m_game = &game; }
  // One frame: every answer that falls due is delivered, in request order.
  // Requests made while answers are delivered wait for a later frame.
  void Tick();

  void PostBoardScore(std::string_view board, double score) override;
  void RequestTopRanks(int count, std::string_view board) override;
  void RequestOwnRank(std::string_view board) override;

  // --- Switches, for the requests made from now on ---
  void SetAnswers(RankingAnswers answers) { m_answers = answers; }
  // Frames from a request to its answer: 1 answers on the next frame.
  void SetDelay(int frames) { m_delay = frames < 1 ? 1 : frames; }

  // --- Server state ---
  // Replaces a board's rows (sorted by time here; at most one player row).
  void SetBoard(std::string id, std::vector<ServerRow> rows);
  // A board's rows in rank order, or null for a board the server lacks.
  const std::vector<ServerRow>* Board(std::string_view id) const;
  // The player's rank on a board; 0 when the player has no row there.
  int OwnRank(std::string_view id) const;

  struct PostedScore {
    std::string board;
    double score = 0;
  };
  const std::vector<PostedScore>& PostedScores() const { return m_posted; }
  // Answers still to come (silent requests never count).
  std::size_t PendingAnswers() const { return m_pending.size(); }

 private:
  enum class Request { kTopRanks, kOwnRank };
  struct Pending {
    Request request;
    std::string board;
    int count = 0;
    RankingAnswers answers = RankingAnswers::kNormal;
    int framesLeft = 1;
  };

  void Queue(Pending pending);
  void Deliver(const Pending& pending);
  void DeliverRows(const Pending& pending);
  void DeliverRank(const Pending& pending);

  Journal& m_journal;
  Game* m_game = nullptr;
  std::map<std::string, std::vector<ServerRow>, std::less<>> m_boards;
  std::vector<Pending> m_pending;
  std::vector<PostedScore> m_posted;
  RankingAnswers m_answers = RankingAnswers::kNormal;
  int m_delay = 1;
};

}  // namespace racecore::headless
