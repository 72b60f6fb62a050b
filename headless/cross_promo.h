#pragma once
// The cross-promotion stand-in: the maker's other games as tests set them
// ({kind, amount, installed, taken}; none at first), their resource keys, the
// banner, poster and sheet keys defined by the calls that ask for them, the
// notice flag, and the reward marks, kept across runs in the store's section
// "host_settings" when the host's settings are saved. Install pages and store
// pages opened are recorded ("promo open N", "store ID"); a switch makes an
// opened game install itself on a later frame.
//
// Switches: silent (the refresh calls define nothing, nothing installs),
// a delay (keys and installs come that many frames later; at once without
// one), failing (nothing defined, reward marks not recorded, so the service
// goes on saying "not taken"), twice (an install is reported twice),
// malformed (the sheet comes without its names).

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "headless/journal.h"
#include "headless/native_answers.h"
#include "host/services.h"

namespace racecore::headless {

class HeadlessPageManager;
class SaveStore;

struct PromotedGame {
  std::string kind = "crystal";
  double amount = 10;
  bool installed = false;
  bool taken = false;
};

class HeadlessCrossPromo : public CrossPromoService {
 public:
  static constexpr std::string_view kSettingsSection = "host_settings";

  explicit HeadlessCrossPromo(Journal& journal) : m_journal(journal) {}

  // Where keys are defined and marks kept; the stored marks are read now.
  void Attach(HeadlessPageManager& pages, SaveStore& store);

  int CountPromotedGames() const override;
  bool HasNoticeImage() const override { return m_notice; }
  void OpenStorePage(std::string_view id) override { m_journal.Add("store", std::string(id)); }
  std::string GetPromoRewardKind(int index) const override;
  double GetPromoRewardAmount(int index) const override;
  bool IsPromoRewardTaken(int index) const override;
  void MarkPromoRewardTaken(int index, bool taken) override;
  bool IsPromotedGameInstalled(int index) const override;
  void OpenPromotedGame(int number) override;
  void RefreshPromoIcons() override;
  void RefreshPromoPoster() override;
  void LoadPromoSheet(std::string_view file) override;

  // Writes the reward marks into the store (HostBridge::SaveHostSettings).
  void SaveMarks();
  // Delivers the keys and installs that fall due this frame.
  void Tick();

  // --- Settings for tests and the program ---
  // `count` games: even ones pay 10 crystals, odd ones 1000 gold; none installed.
  void SetPromotedGames(int count);
  void SetGames(std::vector<PromotedGame> games);
  std::vector<PromotedGame>& Games() { return m_games; }
  // A count answered whatever the list holds (a broken native list); none: the list's size.
  void SetCountAnswer(std::optional<int> count) { m_countAnswer = count; }
  void SetNoticeImage(bool notice);
  // An opened install page installs its game on a later frame.
  void SetInstallOnOpen(bool on) { m_installOnOpen = on; }
  NativeAnswerSwitches& Switches() { return m_switches; }
  const std::vector<int>& OpenedGames() const { return m_opened; }
  int SettingsSaves() const { return m_settingsSaves; }

 private:
  struct Due {
    int framesLeft = 0;
    std::string key;  // a key to define, or "" for an install
    int game = -1;
  };
  bool Listed(int index) const { return index >= 0 && static_cast<std::size_t>(index) < m_games.size(); }
  void DefineGameKeys();
  // Defines a key now, or on a later frame with a delay.
  void Define(std::string key);
  void Supply(const std::string& key);

  Journal& m_journal;
  HeadlessPageManager* m_pages = nullptr;
  SaveStore* m_store = nullptr;
  std::vector<PromotedGame> m_games;
  std::optional<int> m_countAnswer;
  std::set<int> m_storedMarks;
  bool m_notice = false;
  bool m_installOnOpen = false;
  NativeAnswerSwitches m_switches;
  std::vector<int> m_opened;
  std::vector<Due> m_due;
  int m_settingsSaves = 0;
};

}  // namespace racecore::headless
