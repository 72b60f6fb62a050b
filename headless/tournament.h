#pragma once
// The headless tournament service: requests recorded in the journal.

#include "headless/journal.h"
#include "host/services.h"

namespace racecore::headless {

class HeadlessTournament : public TournamentService {
 public:
  explicit HeadlessTournament(Journal& journal) : m_journal(journal) {}
  void RequestEventList() override;
  void RequestEventBoard(std::string_view id) override;
  void RequestEventRank(std::string_view id) override;
  void SubmitEventResult(std::string_view id, const ServiceRecord& result) override;
  void ClaimPrize(std::string_view id, const ServiceRecord& claim) override;

 private:
  Journal& m_journal;
};

}  // namespace racecore::headless
