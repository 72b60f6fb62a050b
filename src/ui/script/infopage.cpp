/*
 * Fills the racer info page from the player's records and pays out task and achievement rewards.
 * The list rows are cloned once, on the first activation, from one template for tasks and one for
 * achievements; switching tabs then only detaches one set and attaches the other. Rows and records
 * are matched by place, counted from 1, and a claim button carries that place as its id. A claim
 * handler checks the place, asks the record what is owed, credits the wallet, marks the record,
 * refreshes the row and the dots, and saves.
 */
#include "ui/script/infopage.h"

#include <cmath>
#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/controls/list_items.h"
#include "ui/script/menu_controls.h"
#include "ui/script/page_ops.h"
#include "ui/script/repair_view.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
// Text style of names that players type.
constexpr unsigned kNameStyle = 65536;

std::string Progress(double done, double all) { return NumberText(done) + "/" + NumberText(all); }

// A reward beside its icon, with the VIP bonus in its group.
void ShowReward(Game& game, Widget& row, std::string_view suffix, double gold, double crystal, double bonusGold,
                double bonusCrystal) {
  // The row shows one currency: gold when there is any, otherwise crystals. With gold 500 and
  // crystal 0 it shows 500 and the gold bonus; with gold 0 and crystal 5 it shows 5 and the
  // crystal bonus. The suffix completes the widget names, so "task" leads to "st_price_task" and
  // "group_vip_task_reward".
  const bool cash = gold > 0;
  const std::string s(suffix);
  repair::ShowAmount(row.FindChild("st_currency_" + s), row.FindChild("st_price_" + s), cash, cash ? gold : crystal);
  if (Widget* bonus = row.FindChild("st_vip_price_" + s))
    bonus->ShowPlainText(NumberText(cash ? bonusGold : bonusCrystal));
  if (Widget* group = row.FindChild("group_vip_" + s + "_reward")) group->SetShown(game.currency.m_vip_lv > 0);
}

}  // namespace

InfoPage::InfoPage(Game& game) : MenuBehaviour(game) {
  On("btn_return_lobby", &InfoPage::Event_Return);
  On("btn_task_info", &InfoPage::Event_Task);
  On("btn_achv_info", &InfoPage::Event_Achv);
  On("btn_get_task", &InfoPage::Event_Task_Get);
  On("btn_get_achv", &InfoPage::Event_Achv_Get);
  On("btn_leaderboard_info", &InfoPage::Event_Leaderboard);
  On("btn_modify_info", &InfoPage::Event_Rename);
  On("Desktop", &InfoPage::Event_OnDesktop);
}

// Only looks up the widgets and ties the scroll bar to the list. The rows wait for the first
// EventActive, so a size change before that shows an empty list.
int InfoPage::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list = Child("info_list");
  m_li_task = Child("li_task");
  m_li_achv = Child("li_achv");
  m_btn_task = Child("btn_task_info");
  m_btn_achv = Child("btn_achv_info");
  if (m_list != nullptr) {
    if (Widget* bar = Child("info_scrollbar")) menu::LinkScrollBar(m_game, m_list, bar);
  }
  return 1;
}

void InfoPage::MakeRows() {
  // Set before the check, so a layout without these widgets is logged once and not tried again at
  // each activation.
  m_bInit = true;
  if (m_list == nullptr || m_li_task == nullptr || m_li_achv == nullptr) {
    m_game.Log("infopage: no info_list, li_task or li_achv");
    return;
  }
  const auto clone = [this](Widget& from) {
    Widget* row = from.CloneInto(*m_list);
    if (row != nullptr) {
      // A clone starts out inside the list. It is taken out again because OnShowList decides which
      // of the two sets is attached.
      row->DetachSelf();
      row->SetShown(true);
    }
    return row;
  };
  for (std::size_t i = 0; i < m_game.record_racer.m_achv.size(); ++i) {
    if (Widget* row = clone(*m_li_achv)) m_items_achv.push_back(row);
  }
  for (std::size_t i = 0; i < m_game.record_racer.m_task.size(); ++i) {
    if (Widget* row = clone(*m_li_task)) m_items_task.push_back(row);
  }
}

void InfoPage::ShowName() {
  if (Widget* name = Child("st_identity")) {
    name->ShowUtf8Text(m_game.bridge.GetPlayerDisplayName());
    name->ChangeTextStyleFlags(0, kNameStyle);
  }
}

// Runs each time the page opens. The achievements are refreshed before OnShowList, because the
// rows read their state and level straight from the records.
int InfoPage::EventActive() {
  if (!m_bInit) MakeRows();
  if (Widget* self = GetWidget()) self->PlayClip("ani_ge", false, true);
  const Channel& channel = m_game.channel;
  Show(Child("btn_leaderboard_info"), channel.m_bLeaderboard && !channel.m_bdian);
  if (channel.m_bLumorixRank) {
    ShowName();
  } else {
    Show(Child("st_pane_info"), false);
  }
  UpdateStep();
  m_game.record_racer.RefreshAchv();
  m_game.record_racer.ClearNewAchv();
  OnShowList(m_index);
  UpdateDot();
  return 1;
}

// Builds the current tab anew through OnShowList, since ShowList would do nothing for a tab that
// is already shown.
int InfoPage::EventSizeChanged() {
  OnShowList(m_index);
  UpdateDot();
  UpdateStep();
  return 1;
}

int InfoPage::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

void InfoPage::UpdateStep() {
  const RecordLevel& levels = m_game.record_level;
  const RecordRacer& racer = m_game.record_racer;
  if (Widget* w = Child("st_progress")) w->ShowPlainText(Progress(levels.LevelFinishCount(), levels.LevelCount()));
  // Three stars can be won on each level, so 40 levels give a total of 120.
  if (Widget* w = Child("st_champion")) w->ShowPlainText(Progress(m_game.currency.GetStar(), 3 * levels.LevelCount()));
  if (Widget* w = Child("st_collect")) {
    w->ShowPlainText(Progress(m_game.record_car.GetOwnerCarCount(), m_game.property_car.GetCarCount()));
  }
  if (Widget* w = Child("st_achievement")) {
    w->ShowPlainText(Progress(racer.GetAchvFinishCount(), static_cast<double>(racer.m_achv.size())));
  }
}

void InfoPage::UpdateDot() {
  const RecordRacer& racer = m_game.record_racer;
  const auto dot = [this](std::string_view name, std::string_view count, int n) {
    // A count of 0 hides the dot and leaves its label as it was; the label is written again as
    // soon as the count reaches 1.
    Show(Child(name), n >= 1);
    if (n < 1) return;
    if (Widget* label = Child(count)) label->ShowPlainText(std::to_string(n));
  };
  dot("dot_achv", "st_count_achv", racer.GetAchvRewardCount());
  dot("dot_task", "st_count_task", racer.GetTaskIncompleteCount());
}

// Refreshes one row from its record and the catalogue entry of the same name. It is called for the
// whole list by OnShowList and for a single row after a claim, so it has to set both what is shown
// and what is hidden.
void InfoPage::UpdateTask(Widget& row, int task) {
  const TaskRecord* record = At1(m_game.record_racer.m_task, task);
  const TaskKind* kind = record != nullptr ? m_game.task_data.Find(record->name) : nullptr;
  Widget* claim = row.FindChild("btn_get_task");
  Widget* tick = row.FindChild("tick_task");
  if (claim != nullptr) {
    menu::SetListBox(m_game, claim, m_list);
    // The id is the row's position from 1, which Event_Task_Get receives as p0 and uses to find
    // the record.
    if (auto* button = dynamic_cast<controls::ListButton*>(claim->GetBehaviour())) button->SetID(task);
  }
  // Both are hidden first, so a row keeps no old button or tick when the record is missing or the
  // task unfinished. A finished task then gets exactly one of them: the button until it is paid,
  // the tick afterwards.
  repair::ShowAll({claim, tick}, false);
  if (record == nullptr || kind == nullptr) return;
  if (Widget* name = row.FindChild("st_name_task")) name->ShowKey(record->name);
  if (Widget* value = row.FindChild("st_value_task")) value->ShowPlainText(Progress(record->state, kind->goal));
  if (m_game.task_data.IsFinish(*record)) {
    Show(claim, !record->reward);
    Show(tick, record->reward);
  }
  const VipRules& vip = m_game.vip_info;
  ShowReward(m_game, row, "task", kind->gold, kind->crystal, vip.GetTaskReward(kind->gold),
             vip.GetTaskReward(kind->crystal));
}

void InfoPage::UpdateAchv(Widget& row, int achv) {
  const AchvRecord* record = At1(m_game.record_racer.m_achv, achv);
  const AchvKind* kind = record != nullptr ? m_game.achv_data.Find(record->name) : nullptr;
  Widget* claim = row.FindChild("btn_get_achv");
  Widget* tick = row.FindChild("tick_achv");
  if (claim != nullptr) {
    menu::SetListBox(m_game, claim, m_list);
    if (auto* button = dynamic_cast<controls::ListButton*>(claim->GetBehaviour())) button->SetID(achv);
  }
  repair::ShowAll({claim, tick}, false);
  if (record == nullptr || kind == nullptr) return;
  const int tiers = static_cast<int>(kind->tierCount);
  // The row shows the first tier not yet paid, and the last one once all are paid. With 3 tiers,
  // reward 1 and level 2, the clamp gives 2, so the second tier's goal is shown, the claim button
  // is visible and the tick hidden. With reward 3 it gives 3 instead of 4, and the tick appears.
  // The clamp needs a kind with at least one tier.
  const int shown = std::clamp(record->reward + 1, 1, tiers);
  const AchvTier& tier = kind->Tiers()[static_cast<std::size_t>(shown - 1)];
  if (Widget* name = row.FindChild("st_name_achv")) name->ShowKey(record->name);
  if (Widget* value = row.FindChild("st_value_achv")) value->ShowPlainText(Progress(record->state, tier.goal));
  Show(tick, record->reward >= tiers);
  Show(claim, record->reward < record->level);
  const VipRules& vip = m_game.vip_info;
  ShowReward(m_game, row, "achv", tier.gold, tier.crystal, vip.GetAchivReward(tier.gold),
             vip.GetAchivReward(tier.crystal));
}

// Rebuilds the list for a tab even when it is already shown. Rows are detached, not destroyed, and
// each one is attached before it is filled; the layout is calculated last, when the order of the
// rows is final.
void InfoPage::OnShowList(int tab) {
  m_index = tab;
  menu::SetCheck(m_game, tab == kTabTasks ? m_btn_task : m_btn_achv, true, false);
  if (m_list == nullptr) return;
  m_list->DetachAllChildren();
  if (tab == kTabTasks) {
    for (std::size_t i = 0; i < m_items_task.size(); ++i) {
      m_list->AttachChild(*m_items_task[i]);
      UpdateTask(*m_items_task[i], static_cast<int>(i) + 1);
    }
  } else {
    for (std::size_t i = 0; i < m_items_achv.size(); ++i) {
      m_list->AttachChild(*m_items_achv[i]);
      UpdateAchv(*m_items_achv[i], static_cast<int>(i) + 1);
    }
    // Claimable rows head the list.
    const std::vector<AchvRecord>& records = m_game.record_racer.m_achv;
    for (std::size_t i = 0; i < m_items_achv.size() && i < records.size(); ++i) {
      if (records[i].reward < records[i].level) m_items_achv[i]->LowerToBottom();
    }
  }
  menu::CalcLayout(m_game, m_list);
}

void InfoPage::ShowList(int tab) {
  if (tab != m_index) OnShowList(tab);
}

int InfoPage::Event_Return(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_back);
  // Without the lobby frame there is nothing to return to and only the sound is played. The career
  // tab is checked here as well, so the tab bar agrees with the page shown.
  if (LobbyOps* lobby = m_game.ui.GetOps<LobbyOps>("Racing_model", "ShowPage")) {
    lobby->ShowPage("Shenya");
    menu::SetCheck(m_game, lobby->CareerTab(), true, false);
  }
  return 1;
}

int InfoPage::Event_Task(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_tag);
  ShowList(kTabTasks);
  return 1;
}

int InfoPage::Event_Achv(const Message& /*message*/) {
  Sound(m_game.ui_sound.ui_tag);
  ShowList(kTabAchievements);
  return 1;
}

std::optional<int> InfoPage::Position(const Message& message, int count, std::string_view what) const {
  const double p = message.p0;
  // Written as a negated range so that NaN is refused too, before the cast to int. With a count of
  // 5, position 3 passes, while 0, 2.5 and 6 are logged and refused; with a count of 0 nothing
  // passes.
  if (!(p >= 1 && p <= count && p == std::floor(p))) {
    m_game.Log("infopage: no " + std::string(what) + " at " + NumberText(p) + ", claim refused");
    return std::nullopt;
  }
  return static_cast<int>(p);
}

int InfoPage::Event_Task_Get(const Message& message) {
  RecordRacer& racer = m_game.record_racer;
  const std::optional<int> task = Position(message, static_cast<int>(racer.m_task.size()), "task");
  if (!task) return 1;
  // Nothing for a task unfinished or already paid.
  const std::optional<RewardAmount> amount = racer.GetTaskRewardAmount(*task);
  if (!amount) return 1;
  m_game.currency.AddCash(amount->gold);
  m_game.currency.AddCrystal(amount->crystal);
  // Marked before UpdateTask, which reads the flag to swap the button for the tick. Saving comes
  // after both the wallet and the flag have changed, so the save holds the payment together with
  // its mark.
  racer.m_task[static_cast<std::size_t>(*task - 1)].reward = true;
  if (Widget* row = *task <= static_cast<int>(m_items_task.size()) ? m_items_task[static_cast<std::size_t>(*task - 1)]
                                                                   : nullptr) {
    UpdateTask(*row, *task);
  }
  UpdateDot();
  m_game.Save();
  Sound(m_game.ui_sound.ui_button_get_bonus);
  return 1;
}

int InfoPage::Event_Achv_Get(const Message& message) {
  RecordRacer& racer = m_game.record_racer;
  const std::optional<int> achv = Position(message, static_cast<int>(racer.m_achv.size()), "achievement");
  if (!achv) return 1;
  const std::optional<RewardAmount> amount = racer.GetAchvRewardAmount(*achv);
  if (!amount) return 1;
  m_game.currency.AddCash(amount->gold);
  m_game.currency.AddCrystal(amount->crystal);
  // One press pays one tier. With reward 0 and level 2 the first press raises reward to 1, the
  // button stays because 1 is below 2, and a second press pays the next tier.
  ++racer.m_achv[static_cast<std::size_t>(*achv - 1)].reward;
  if (Widget* row = *achv <= static_cast<int>(m_items_achv.size()) ? m_items_achv[static_cast<std::size_t>(*achv - 1)]
                                                                   : nullptr) {
    UpdateAchv(*row, *achv);
  }
  UpdateDot();
  m_game.Save();
  Sound(m_game.ui_sound.ui_button_get_bonus);
  return 1;
}

int InfoPage::Event_Leaderboard(const Message& /*message*/) {
  m_game.ui.OpenDialog("sns_rank");
  return 1;
}

int InfoPage::Event_Rename(const Message& /*message*/) {
  // Only asks the platform for a new name. The label changes later, when "OnModifyName" arrives in
  // Event_OnDesktop.
  m_game.bridge.RequestSystem(SystemEvent::SE_UPDATE_USERNAME);
  return 1;
}

int InfoPage::Event_OnDesktop(const Message& message) {
  if (message.name == "OnModifyName") ShowName();
  return 0;
}

}  // namespace racecore
