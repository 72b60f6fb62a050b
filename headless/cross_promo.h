#pragma once
// The cross-promotion stand-in: a settable number of promoted games (none at
// first) and notice flag; store pages opened are recorded ("store ID").

#include <string_view>

#include "headless/journal.h"
#include "host/services.h"

namespace racecore::headless {

class HeadlessCrossPromo : public CrossPromoService {
 public:
  explicit HeadlessCrossPromo(Journal& journal) : m_journal(journal) {}

  int CountPromotedGames() const override { return m_count; }
  bool HasNoticeImage() const override { return m_notice; }
  void OpenStorePage(std::string_view id) override { m_journal.Add("store", std::string(id)); }

  // --- Settings for tests ---
  void SetPromotedGames(int count) { m_count = count < 0 ? 0 : count; }
  void SetNoticeImage(bool notice) { m_notice = notice; }

 private:
  Journal& m_journal;
  int m_count = 0;
  bool m_notice = false;
};

}  // namespace racecore::headless
