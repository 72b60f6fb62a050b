/*
 * Answers promotion queries from a list of games in memory and journals marks, openings, refreshes
 * and saves. Resource keys reach the page manager through Supply, either at once or, by way of
 * Define and the queue m_due, on a later Tick; installs wait in the same queue. Reward marks live
 * as taken flags in the list, while m_storedMarks holds the set last read from or written to the
 * store. Attach must run before keys can be delivered or marks saved, but the games may be set
 * before or after it.
 */
#include "headless/cross_promo.h"

#include <algorithm>

#include "headless/pages.h"
#include "headless/save_store.h"

namespace racecore::headless {

namespace {

std::string MarkKey(int index) { return "promo_taken_" + std::to_string(index); }

}  // namespace

// Marks are merged into the list before any key goes out. The game and notice keys are supplied
// here because those asked for earlier, while m_pages was null, were dropped.
void HeadlessCrossPromo::Attach(HeadlessPageManager& pages, SaveStore& store) {
  m_pages = &pages;
  m_store = &store;
  const StoredSections stored = store.ReadAll();
  const auto it = stored.find(kSettingsSection);
  if (it != stored.end()) {
    for (const auto& [key, value] : it->second.Entries()) {
      if (key.rfind("promo_taken_", 0) != 0 || !std::holds_alternative<bool>(value) || !std::get<bool>(value)) continue;
      const std::string digits = key.substr(12);
      // At most three digits, so stoi cannot overflow: "promo_taken_12" gives 12, while
      // "promo_taken_1x" and "promo_taken_" are skipped.
      if (digits.empty() || digits.size() > 3 ||
          !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        continue;
      m_storedMarks.insert(std::stoi(digits));
    }
  }
  for (std::size_t i = 0; i < m_games.size(); ++i) {
    if (m_storedMarks.count(static_cast<int>(i)) > 0) m_games[i].taken = true;
  }
  DefineGameKeys();
  if (m_notice) Supply("_promotion_image_");
}

int HeadlessCrossPromo::CountPromotedGames() const {
  return m_countAnswer ? *m_countAnswer : static_cast<int>(m_games.size());
}

std::string HeadlessCrossPromo::GetPromoRewardKind(int index) const {
  return Listed(index) ? m_games[static_cast<std::size_t>(index)].kind : std::string();
}

double HeadlessCrossPromo::GetPromoRewardAmount(int index) const {
  return Listed(index) ? m_games[static_cast<std::size_t>(index)].amount : 0;
}

bool HeadlessCrossPromo::IsPromoRewardTaken(int index) const {
  return Listed(index) && m_games[static_cast<std::size_t>(index)].taken;
}

void HeadlessCrossPromo::MarkPromoRewardTaken(int index, bool taken) {
  // Journaled before the checks, so a mark that is then ignored still shows as a call.
  m_journal.Add("promo mark", std::to_string(index));
  if (m_switches.failing || !Listed(index)) return;
  m_games[static_cast<std::size_t>(index)].taken = taken;
}

bool HeadlessCrossPromo::IsPromotedGameInstalled(int index) const {
  return Listed(index) && m_games[static_cast<std::size_t>(index)].installed;
}

void HeadlessCrossPromo::OpenPromotedGame(int number) {
  m_opened.push_back(number);
  m_journal.Add("promo open", std::to_string(number));
  if (!m_installOnOpen || m_switches.silent || m_switches.failing || !Listed(number)) return;
  // At least one frame, so the install never happens within this call. With a delay of 3 and twice
  // set, it is delivered on the third and the fourth Tick.
  const int frames = std::max(1, m_switches.delayFrames);
  m_due.push_back(Due{frames, std::string(), number});
  if (m_switches.twice) m_due.push_back(Due{frames + 1, std::string(), number});
}

void HeadlessCrossPromo::RefreshPromoIcons() {
  m_journal.Add("promo refresh", "icons");
  const int shown = std::min<int>(4, static_cast<int>(m_games.size()));
  for (int i = 1; i <= shown; ++i) Define("_moregame_icon_" + std::to_string(i) + "_");
}

void HeadlessCrossPromo::RefreshPromoPoster() {
  m_journal.Add("promo refresh", "poster");
  if (!m_games.empty()) Define("_moregame_image_");
}

void HeadlessCrossPromo::LoadPromoSheet(std::string_view file) {
  // The file is the host's own: named in the trace, never opened here.
  m_journal.Add("promo sheet", std::string(file));
  const int games = std::min<int>(2, static_cast<int>(m_games.size()));
  for (int i = 1; i <= games; ++i) {
    Define("_moregame_icon_" + std::to_string(i));
    if (!m_switches.malformed) Define("_moregame_name_" + std::to_string(i));
  }
}

void HeadlessCrossPromo::SaveMarks() {
  ++m_settingsSaves;
  m_journal.Add("save", "SaveHostSettings");
  if (m_store == nullptr) return;
  SaveSection section;
  // Starting from the stored marks keeps those whose index the present list lacks: stored {5} and
  // a list of three with game 1 taken writes {1, 5}.
  std::set<int> marks = m_storedMarks;
  for (std::size_t i = 0; i < m_games.size(); ++i) {
    if (m_games[i].taken) marks.insert(static_cast<int>(i));
  }
  for (const int index : marks) section.SetBool(MarkKey(index), true);
  StoredSections sections;
  sections.emplace(std::string(kSettingsSection), std::move(section));
  m_store->Write(sections);
  m_storedMarks = std::move(marks);
}

void HeadlessCrossPromo::Tick() {
  if (m_due.empty()) return;
  // Due entries leave m_due before any is delivered, so whatever a delivery queues can neither
  // upset this loop nor be counted down in the same frame.
  std::vector<Due> due;
  for (auto it = m_due.begin(); it != m_due.end();) {
    if (--it->framesLeft <= 0) {
      due.push_back(std::move(*it));
      it = m_due.erase(it);
    } else {
      ++it;
    }
  }
  for (const Due& d : due) {
    if (!d.key.empty()) {
      Supply(d.key);
      continue;
    }
    // The list may have been replaced by a shorter one since the game was opened.
    if (!Listed(d.game)) continue;
    m_games[static_cast<std::size_t>(d.game)].installed = true;
    m_journal.Add("promo installed", std::to_string(d.game));
  }
}

void HeadlessCrossPromo::SetPromotedGames(int count) {
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  std::vector<PromotedGame> games(static_cast<std::size_t>(std::clamp(count, 0, 1000)));
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (i % 2 == 1) games[i] = PromotedGame{"gold", 1000, false, false};
  }
  SetGames(std::move(games));
}

void HeadlessCrossPromo::SetGames(std::vector<PromotedGame> games) {
  m_games = std::move(games);
  for (std::size_t i = 0; i < m_games.size(); ++i) {
    if (m_storedMarks.count(static_cast<int>(i)) > 0) m_games[i].taken = true;
  }
  DefineGameKeys();
}

void HeadlessCrossPromo::SetNoticeImage(bool notice) {
  m_notice = notice;
  if (notice) Supply("_promotion_image_");
}

// These keys count from 0 and go straight to Supply, so no switch delays or suppresses them.
void HeadlessCrossPromo::DefineGameKeys() {
  for (std::size_t i = 0; i < m_games.size(); ++i) {
    const std::string n = std::to_string(i);
    for (const char* prefix : {"_game_icon_", "_game_tile_", "_game_desc_", "_game_image_"}) Supply(prefix + n);
  }
}

void HeadlessCrossPromo::Define(std::string key) {
  if (m_switches.silent || m_switches.failing) return;
  // A delay of 0 or 1 supplies the key at once; 2 queues it for the second Tick from now.
  if (m_switches.delayFrames > 1) {
    m_due.push_back(Due{m_switches.delayFrames, std::move(key), -1});
    return;
  }
  Supply(key);
}

void HeadlessCrossPromo::Supply(const std::string& key) {
  if (m_pages != nullptr) m_pages->SupplyResourceKey(key);
}

}  // namespace racecore::headless
