#pragma once
// The leaderboard cache: per city board the top rows and the player's own
// rank from the game's ranking server, asked for again only when the cache
// may not be shown, with the page that waits for the answers called back.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/save_section.h"

namespace racecore {

class Game;
class LeaderboardDelegate;

// One row of a board: the racer's name as the service gives it and the best
// lap in seconds.
struct RankRow {
  std::string name;
  double time = 0;
  bool operator==(const RankRow&) const = default;
};

// The cache of one board.
struct RankEntry {
  // The player's rank; 0 = no rank yet.
  int rank = 0;
  // The player's rank is stale and must be asked again.
  bool update = true;
  // The rows of the last complete download; empty while there is none.
  std::vector<RankRow> list;
  // The list must be downloaded again before it is shown.
  bool refresh = true;
  // Rows received in the download under way.
  int index = 0;
  // Rows of the last complete download.
  int count = 0;
  // The rows of the download under way. They replace `list` only when the
  // download completes, so a broken download never leaves a list made of
  // two downloads.
  std::vector<RankRow> incoming;
};

class RecordRanking : public SavedTable {
 public:
  explicit RecordRanking(Game& game) : m_game(game) {}

  // One fresh entry per board of the leaderboard table.
  void Init();
  void Save(SaveSection& tbl) override;
  void Load(const SaveSection& tbl) override;

  // --- Operations for the board page and the race manager ---
  // The page to call back; the board page sets itself each time it opens.
  void SetDelegate(LeaderboardDelegate* delegate) { m_delegate = delegate; }
  // The cache entry of a board, or null.
  const RankEntry* GetLeaderboardData(std::string_view id) const;
  // The player's cached rank; 0 for a board the cache lacks.
  int GetSelfRank(std::string_view id) const;
  // Marks the player's rank as stale.
  void RecordUpdate(std::string_view id);
  // Asks the service for the top rows, or answers from the cache.
  void RequestLeaderboardData(std::string_view id);
  // Asks the service for the player's rank, or answers from the cache.
  void RequestSelfRankData(std::string_view id);

  // --- Host callbacks: the ranking service's answers ---
  // One row of a download, in rank order; time in milliseconds.
  void AddRankList(std::string_view id, std::string_view name, double time);
  void SetSelfRank(std::string_view id, double value);
  // The download of a board's rows ended.
  void RequestOver(std::string_view id, bool bSucceed);
  void RequestLeaderboardFail();
  void RequestSelfRankFail();

  // Rows asked for and kept per board; also the bound of the top list.
  int m_rank_count = 50;
  std::map<std::string, RankEntry, std::less<>> m_rank_data;
  // Set by SetDelegate, never cleared.
  LeaderboardDelegate* m_delegate = nullptr;

 private:
  // The entry of a board, or null with one diagnostic line naming the caller.
  RankEntry* Entry(std::string_view id, std::string_view caller);
  const RankEntry* Entry(std::string_view id, std::string_view caller) const;
  bool InTopList(int rank) const { return rank >= 1 && rank <= m_rank_count; }
  void AskTopRanks(std::string_view id, RankEntry& entry);

  Game& m_game;
};

}  // namespace racecore
