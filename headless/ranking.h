#pragma once
// The headless ranking service: board scores posted and board requests,
// recorded in the journal.

#include "headless/journal.h"
#include "host/services.h"

namespace racecore::headless {

class HeadlessRanking : public RankingService {
 public:
  explicit HeadlessRanking(Journal& journal) : m_journal(journal) {}
  void PostBoardScore(std::string_view board, double score) override;
  void RequestTopRanks(int count, std::string_view board) override;
  void RequestOwnRank(std::string_view board) override;

 private:
  Journal& m_journal;
};

}  // namespace racecore::headless
