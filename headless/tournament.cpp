#include "headless/tournament.h"

#include <string>

namespace racecore::headless {

void HeadlessTournament::RequestEventList() { m_journal.Add("event list request", ""); }
void HeadlessTournament::RequestEventBoard(std::string_view id) { m_journal.Add("event board request", std::string(id)); }
void HeadlessTournament::RequestEventRank(std::string_view id) { m_journal.Add("event rank request", std::string(id)); }

void HeadlessTournament::SubmitEventResult(std::string_view id, const ServiceRecord&) {
  m_journal.Add("event result", std::string(id));
}

void HeadlessTournament::ClaimPrize(std::string_view id, const ServiceRecord&) {
  m_journal.Add("prize claim", std::string(id));
}

}  // namespace racecore::headless
