#include "headless/ranking.h"

#include <string>

namespace racecore::headless {

void HeadlessRanking::PostBoardScore(std::string_view board, double score) {
  m_journal.Add("board score", std::string(board), score);
}

void HeadlessRanking::RequestTopRanks(int count, std::string_view board) {
  m_journal.Add("top ranks request", std::string(board), static_cast<double>(count));
}

void HeadlessRanking::RequestOwnRank(std::string_view board) { m_journal.Add("own rank request", std::string(board)); }

}  // namespace racecore::headless
