/*
 * Caches a top list and the player's own rank for each leaderboard, and decides when to ask the
 * ranking service again. A list download runs from RequestLeaderboardData through one AddRankList
 * per row to RequestOver, which makes the rows visible; an own rank runs from RequestSelfRankData
 * to SetSelfRank. Answers from the cache and finished downloads reach the page through the same
 * delegate calls. Init must create the boards first, because every other step looks them up and
 * Load fills only those present.
 */
#include "scripts/record_ranking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "scripts/city_info.h"
#include "scripts/game.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr int kMaxRank = std::numeric_limits<int>::max();

// A lap time as the service or the store gives it: a finite number, 0 or more.
bool IsLapTime(double time) { return std::isfinite(time) && time >= 0; }

// Board "x" with field "rank" gives "x_rank".
std::string Key(std::string_view id, std::string_view field) { return std::string(id) + "_" + std::string(field); }

}  // namespace

void RecordRanking::Init() {
  m_rank_data.clear();
  for (const BoardIds& board : LeaderboardData::Boards()) m_rank_data[std::string(board.id)] = RankEntry{};
}

const RankEntry* RecordRanking::Entry(std::string_view id, std::string_view caller) const {
  const auto it = m_rank_data.find(id);
  if (it == m_rank_data.end()) {
    m_game.Log("record_ranking " + std::string(caller) + ": no board " + std::string(id));
    return nullptr;
  }
  return &it->second;
}

RankEntry* RecordRanking::Entry(std::string_view id, std::string_view caller) {
  // The lookup is written once, in the const overload. Casting const away is legal because this
  // overload runs on a non-const object.
  return const_cast<RankEntry*>(static_cast<const RecordRanking&>(*this).Entry(id, caller));
}

const RankEntry* RecordRanking::GetLeaderboardData(std::string_view id) const {
  return Entry(id, "GetLeaderboardData");
}

int RecordRanking::GetSelfRank(std::string_view id) const {
  const RankEntry* entry = Entry(id, "GetSelfRank");
  // An unknown board also gives 0, so a caller can't tell it from a stored rank of 0.
  return entry != nullptr ? entry->rank : 0;
}

void RecordRanking::RecordUpdate(std::string_view id) {
  // Marks the cached rank as stale: the next RequestSelfRankData asks the service, and SetSelfRank
  // clears the mark.
  if (RankEntry* entry = Entry(id, "RecordUpdate")) entry->update = true;
}

void RecordRanking::AskTopRanks(std::string_view id, RankEntry& entry) {
  // The reset comes before the request, so rows left by a broken download can't mix with the new
  // ones. The visible list stays as it is until RequestOver.
  entry.index = 0;
  entry.incoming.clear();
  m_game.bridge.Ranking().RequestTopRanks(m_rank_count, id);
}

void RecordRanking::RequestLeaderboardData(std::string_view id) {
  RankEntry* entry = Entry(id, "RequestLeaderboardData");
  if (entry == nullptr) return;
  // A player inside the top list always gets a fresh list: their own row may
  // have moved.
  if (InTopList(entry->rank) || entry->list.empty() || entry->refresh) {
    AskTopRanks(id, *entry);
    return;
  }
  if (m_delegate != nullptr) m_delegate->OnRefreshLeaderboard(id);
}

void RecordRanking::RequestSelfRankData(std::string_view id) {
  RankEntry* entry = Entry(id, "RequestSelfRankData");
  if (entry == nullptr) return;
  // Only a rank below the top list that is not stale is shown from the cache.
  if (entry->rank <= m_rank_count || entry->update) {
    m_game.bridge.Ranking().RequestOwnRank(id);
    return;
  }
  if (m_delegate != nullptr) m_delegate->OnRefreshSelfRank(id);
}

void RecordRanking::AddRankList(std::string_view id, std::string_view name, double time) {
  RankEntry* entry = Entry(id, "AddRankList");
  if (entry == nullptr) return;
  if (!IsLapTime(time)) {
    m_game.Log("record_ranking AddRankList: row of " + std::string(id) + " refused, time " + NumberText(time) +
               " is no lap time");
    return;
  }
  if (entry->index >= m_rank_count) {
    m_game.Log("record_ranking AddRankList: board " + std::string(id) + " already has " + std::to_string(m_rank_count) +
               " rows in this download, row dropped");
    return;
  }
  // Keeps incoming exactly index rows long, so the new row lands at position index.
  entry->incoming.resize(static_cast<std::size_t>(entry->index));
  // The service's times are a thousand times the unit kept here: 65432 is stored as 65.432.
  entry->incoming.push_back({std::string(name), time / 1000});
  ++entry->index;
}

void RecordRanking::SetSelfRank(std::string_view id, double value) {
  RankEntry* entry = Entry(id, "SetSelfRank");
  if (entry == nullptr) return;
  if (!std::isfinite(value) || value < 0) {
    m_game.Log("record_ranking SetSelfRank: rank " + NumberText(value) + " of " + std::string(id) + " refused");
    return;
  }
  entry->rank = ClampToInt(value, 0, kMaxRank);
  // Rank and mark are updated before the delegate is called, so a page that reads the board in its
  // callback sees the new value.
  entry->update = false;
  if (m_delegate != nullptr) m_delegate->OnRefreshSelfRank(id);
  m_game.Save();
}

void RecordRanking::RequestOver(std::string_view id, bool bSucceed) {
  RankEntry* entry = Entry(id, "RequestOver");
  if (entry == nullptr) return;
  if (!bSucceed) {
    // The waiting page runs into its own time limit and shows the cache,
    // which still holds the last complete download.
    m_game.Log("record_ranking RequestOver: download of " + std::string(id) + " failed");
    return;
  }
  // The list is replaced as a whole, and only after success. A successful download without rows
  // leaves it empty, so the next request downloads again.
  entry->list = entry->incoming;
  entry->count = entry->index;
  // A failed download returns before this, so a pending refresh stays due.
  entry->refresh = false;
  if (m_delegate != nullptr) m_delegate->OnRefreshLeaderboard(id);
  m_game.Save();
}

void RecordRanking::RequestLeaderboardFail() {
  if (m_delegate != nullptr) m_delegate->OnLeaderboardFailed();
}

void RecordRanking::RequestSelfRankFail() {
  if (m_delegate != nullptr) m_delegate->OnSelfRankFailed();
}

void RecordRanking::Save(SaveSection& tbl) {
  for (const auto& [id, entry] : m_rank_data) {
    tbl.SetNumber(Key(id, "rank"), entry.rank);
    tbl.SetNumber(Key(id, "count"), entry.count);
    // Guards the index below in case count is larger than the list.
    const int rows = std::min(entry.count, static_cast<int>(entry.list.size()));
    for (int i = 1; i <= rows; ++i) {
      const RankRow& row = entry.list[static_cast<std::size_t>(i - 1)];
      tbl.SetText(SaveSection::NumberedKey(Key(id, "name"), i), row.name);
      tbl.SetNumber(SaveSection::NumberedKey(Key(id, "time"), i), row.time);
    }
  }
}

void RecordRanking::Load(const SaveSection& tbl) {
  for (auto& [id, entry] : m_rank_data) {
    const std::optional<double> rank = tbl.GetNumber(Key(id, "rank"));
    const std::optional<double> count = tbl.GetNumber(Key(id, "count"));
    // Both keys are needed; otherwise the board keeps what it had.
    if (!rank || !count) continue;
    entry.rank = ClampToInt(*rank, 0, kMaxRank);
    // No more rows than one download keeps can have been written.
    const int stored = ClampedCount(count, m_rank_count);
    entry.list.clear();
    for (int i = 1; i <= stored; ++i) {
      const std::optional<std::string> name = tbl.GetText(SaveSection::NumberedKey(Key(id, "name"), i));
      const std::optional<double> time = tbl.GetNumber(SaveSection::NumberedKey(Key(id, "time"), i));
      if (!name || !time || !IsLapTime(*time)) {
        // Rows stand in rank order: the list ends before the first damaged row.
        m_game.Log("record_ranking Load: row " + std::to_string(i) + " of " + id + " is damaged, " +
                   std::to_string(i - 1) + " rows kept");
        break;
      }
      entry.list.push_back({*name, *time});
    }
    // The count follows the rows kept, not the stored number: with 10 stored and row 4 damaged, it
    // becomes 3.
    entry.count = static_cast<int>(entry.list.size());
  }
}

}  // namespace racecore
