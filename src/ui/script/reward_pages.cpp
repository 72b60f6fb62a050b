/*
 * Runs three reward dialogs, two of which change the player's record. The achievement tip walks
 * the list of new achievements with m_index, paying and saving one entry per tap, and clears the
 * list when it closes. The calendar draws itself from the count of days taken and leaves the
 * payment to DailyCheck. The reward notice pays nothing: SetReward stores a kind and an amount,
 * and EventActive shows them.
 */
#include "ui/script/reward_pages.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "scripts/game.h"
#include "scripts/sign_in.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

// Passed to a click handler when the back key takes the button's place; the handlers called with
// it ignore its content.
const Message kClick{"BN_CLICK", nullptr, 0, 0};

}  // namespace

// --- Achievement tip ---

AchvTip::AchvTip(Game& game) : ShopBehaviour(game) { On("btn_achv_get", &AchvTip::Event_AchvGet); }

int AchvTip::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_tip_achv = Child("pane_tip_achv");
  m_st_desc_achv = Child("st_desc_achv");
  m_st_achv_crystal = Child("st_achv_crystal");
  m_st_achv_vip = Child("st_achv_vip");
  m_st_achv_vip_crystal = Child("st_achv_vip_crystal");
  return 1;
}

// Each opening starts again at the first entry, whatever entry the tip showed last.
int AchvTip::EventActive() {
  m_index = 1;
  UpdateAchv();
  return 1;
}

// Resolves two indices that both count from 1 and checks each against its list. With m_new_achv
// holding 4 and 9, m_index 2 gives position 9, which callers read as m_achv[8].
int AchvTip::Position() const {
  const std::vector<int>& list = m_game.record_racer.m_new_achv;
  if (m_index < 1 || static_cast<std::size_t>(m_index) > list.size()) return 0;
  const int position = list[static_cast<std::size_t>(m_index - 1)];
  if (position < 1 || static_cast<std::size_t>(position) > m_game.record_racer.m_achv.size()) return 0;
  return position;
}

void AchvTip::Finish() {
  m_game.record_racer.ClearNewAchv();
  CloseSelf();
}

void AchvTip::UpdateAchv() {
  const int position = Position();
  if (position == 0) {
    m_game.Log("achvtip: no new achievement at entry " + std::to_string(m_index) + ", the tip closes");
    Finish();
    return;
  }
  if (m_pane_tip_achv != nullptr) {
    m_pane_tip_achv->PlayClip("ani_send", false, true);
    m_pane_tip_achv->PlayClipTo(0.5, true);
  }
  const AchvRecord& record = m_game.record_racer.m_achv[static_cast<std::size_t>(position - 1)];
  ShowKeyOn(m_st_desc_achv, record.name);
  const AchvKind* kind = m_game.achv_data.Find(record.name);
  // An achievement unknown to the data table counts as having one tier.
  const int tiers = kind != nullptr ? static_cast<int>(kind->tierCount) : 1;
  // The tip shows the tier after those already paid, capped at the last one: with three tiers,
  // reward 1 shows tier 2, and reward 3 shows tier 3 instead of asking for a fourth.
  const std::optional<AchvTier> tier = m_game.achv_data.GetAchvData(record.name, std::min(record.reward + 1, tiers));
  const double crystal = tier ? tier->crystal : 0;
  ShowNumber(m_st_achv_crystal, crystal);
  const bool vip = m_game.currency.m_vip_lv > 0;
  Show(m_st_achv_vip, vip);
  Show(m_st_achv_vip_crystal, vip);
  if (vip) ShowNumber(m_st_achv_vip_crystal, m_game.vip_info.GetAchivReward(crystal));
}

// Pays the entry shown, then moves to the next or closes. The position is resolved again because
// the list may no longer hold the entry that was drawn.
int AchvTip::Event_AchvGet(const Message&) {
  const int position = Position();
  if (position == 0) {
    Finish();
    return 1;
  }
  RecordRacer& racer = m_game.record_racer;
  AchvRecord& record = racer.m_achv[static_cast<std::size_t>(position - 1)];
  // Read before record.reward is raised, while the record still stands at the tier being paid.
  const std::optional<RewardAmount> amount = racer.GetAchvRewardAmount(position);
  if (!amount) return 1;
  m_game.currency.AddCash(amount->gold);
  m_game.currency.AddCrystal(amount->crystal);
  ++record.reward;
  // Saved after both the currencies and the tier count have changed, so the save holds the payment
  // together with its mark.
  m_game.Save();
  Sound(m_game.ui_sound.ui_button_get_bonus);
  ++m_index;
  if (static_cast<std::size_t>(m_index) <= racer.m_new_achv.size()) {
    UpdateAchv();
  } else {
    Finish();
  }
  return 1;
}

int AchvTip::EventKeyUp(int key) {
  // The back key clears the list without paying; record.reward is untouched for the entries left.
  if (key == 27) Finish();
  return 1;
}

// --- Sign-in calendar ---

DailyCheckPage::DailyCheckPage(Game& game) : ShopBehaviour(game) {
  On("btn_cancel_dailycheck", &DailyCheckPage::Event_Cancel);
  On("btn_ok_dailycheck", &DailyCheckPage::Event_Check);
}

int DailyCheckPage::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (int i = 1; i <= kDays; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    m_day[at] = Child("day" + std::to_string(i));
    m_check[at] = Child("st_check" + std::to_string(i));
    // The last day has no currency or price label, which is why those arrays are one shorter than
    // m_day.
    if (i < kDays) {
      m_currency[at] = Child("st_currency_dc" + std::to_string(i));
      m_price[at] = Child("st_price_dc" + std::to_string(i));
    }
  }
  m_focus = Child("st_focus_check");
  m_btn_ok = Child("btn_ok_dailycheck");
  return 1;
}

int DailyCheckPage::EventActive() {
  Replay(GetWidget(), "ani_rankf");
  UpdateInfo();
  return 1;
}

int DailyCheckPage::EventSizeChanged() {
  UpdateInfo();
  return 1;
}

// Redraws the whole calendar from the record, so it can be called again after a size change
// without keeping state of its own.
void DailyCheckPage::UpdateInfo() {
  const RecordRacer& racer = m_game.record_racer;
  const std::span<const SignInGift> gifts = SignIn();
  // Stops at the shorter of the six labelled days and the gift table.
  for (std::size_t i = 0; i + 1 < kDays && i < gifts.size(); ++i) {
    const SignInGift& gift = gifts[i];
    // Other gift kinds keep the icon and colour of the layout.
    if (gift.type == "gold") {
      ShowKeyOn(m_currency[i], "dot_money");
      Colour(m_price[i], kGoldColour[0], kGoldColour[1], kGoldColour[2]);
    }
    ShowNumber(m_price[i], gift.count);
  }
  // The count of days taken is also the index of the next day. With 3 taken, checks show on day1
  // to day3 and the focus goes to m_day[3], which is day4; with 7 there is no next day and the
  // calendar is closed.
  const int taken = std::clamp(racer.m_dailycheck, 0, kDays);
  const bool open = racer.m_bDailyCheck && taken < kDays;
  if (m_focus != nullptr) {
    // Detached first because the focus may still hang on an earlier day; when nothing can be taken
    // it stays detached.
    m_focus->DetachSelf();
    Widget* day = open ? m_day[static_cast<std::size_t>(taken)] : nullptr;
    if (day != nullptr) day->AttachChild(*m_focus);
  }
  menu::EnableButton(m_game, m_btn_ok, open);
  for (int i = 0; i < kDays; ++i) Show(m_check[static_cast<std::size_t>(i)], i < taken);
}

int DailyCheckPage::Event_Check(const Message&) {
  const RecordRacer& racer = m_game.record_racer;
  // A gift is taken once: a second tap before the dialog has gone, or one on
  // a finished calendar, does nothing.
  if (!racer.m_bDailyCheck || racer.m_dailycheck < 0 || racer.m_dailycheck >= kDays) return 1;
  m_game.record_racer.DailyCheck();
  CloseSelf();
  return 1;
}

int DailyCheckPage::Event_Cancel(const Message&) {
  CloseSelf();
  return 1;
}

int DailyCheckPage::EventKeyUp(int key) {
  if (key == 27) Event_Cancel(kClick);
  return 1;
}

// --- Reward dialog ---

RewardDialog::RewardDialog(Game& game) : ShopBehaviour(game) { On("btn_ok_get_crystal", &RewardDialog::Event_Ok); }

int RewardDialog::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_icon = Child("dialog_get_crystal_icon");
  m_count_label = Child("dialog_get_crystal_count");
  return 1;
}

// Stores the reward without drawing it, so it has to be called before the dialog becomes active; a
// later call shows at the next activation.
void RewardDialog::SetReward(std::string_view type, double count) {
  if (type == "crystal") {
    m_type = "dot_suij";
  } else if (type == "gold") {
    m_type = "dot_money";
  } else {
    m_game.Log("dialog_get_crystal: unknown reward kind, the icon stays " + m_type);
  }
  m_count = count;
}

int RewardDialog::EventActive() {
  ShowKeyOn(m_icon, m_type);
  ShowNumber(m_count_label, m_count);
  Replay(GetWidget(), "ani_cjtip");
  return 1;
}

int RewardDialog::Event_Ok(const Message&) {
  CloseSelf();
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int RewardDialog::EventKeyUp(int key) {
  // A dialog takes every key; the back key is its OK.
  if (key == 27) Event_Ok(kClick);
  return 1;
}

}  // namespace racecore
