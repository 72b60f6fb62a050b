/*
 * Shows a city's lap ranking in a dialog and lets the player pick the city in a chooser. The
 * dialog draws from the cache in record_ranking: activation registers it as delegate and sends up
 * to two requests, and the answers, or a timeout, lead to the same drawing code. m_RequestCount
 * and the two wait flags track what is still awaited, and the loading dialog closes when the count
 * reaches zero. Rows are cloned once and then reused for whichever board is shown.
 */
#include "ui/script/city_boards.h"

#include <algorithm>
#include <array>
#include <utility>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/record_ranking.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"
#include "ui/script/online_text.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;

// The chooser's city buttons and the board each opens.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kCityButtons{{
    {"btn_london_ld", "london"},
    {"btn_tokyo_ld", "tokyo"},
    {"btn_hawaii_ld", "hawaii"},
    {"btn_chicago_ld", "chicago"},
    {"btn_macau_ld", "aomen"},
    {"btn_chengdu_ld", "chengdu"},
    {"btn_paris_ld", "bali"},
    {"btn_cairo_ld", "cairo"},
    {"btn_arizona_ld", "arizona"},
}};

// The labels are named "week1" to "week8".
constexpr int kWeekLabels = 8;

}  // namespace

// --- The board dialog ---

RankList::RankList(Game& game) : MenuBehaviour(game) {
  On("btn_cancel_rank", &RankList::Event_Cancel);
  On("btn_modify_rank", &RankList::Event_Rename);
  On("Desktop", &RankList::Event_OnDesktop);
}

int RankList::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list = Child("rank_list");
  Widget* bar = Child("rank_scrollbar");
  Widget* row_template = Child("li_rank");
  if (m_list != nullptr && bar != nullptr) menu::LinkScrollBar(m_game, m_list, bar);
  Show(row_template, false);
  if (m_list == nullptr || row_template == nullptr) {
    m_game.Log("ranklist: no rank_list or li_rank");
    return 1;
  }
  // Builds the pool of rows once, m_rank_count of them, and keeps them outside the list until
  // DrawRows needs them. If a clone fails the pool is just shorter, and DrawRows limits itself to
  // its size.
  for (int i = 0; i < m_game.record_ranking.m_rank_count; ++i) {
    Widget* row = row_template->CloneInto(*m_list);
    if (row == nullptr) break;
    row->DetachSelf();
    m_items.push_back(row);
  }
  return 1;
}

void RankList::DrawOwnBest() {
  Widget* time = Child("st_time_player");
  if (time == nullptr) return;
  const City* city = m_game.CityInfo.Find(m_leaderboard_id);
  const CityRecord* record = city != nullptr ? m_game.record_level.GetCityRecord(city->key) : nullptr;
  // Without a city or a record the time is drawn from 0.
  time->ShowPlainText(Ui::TimeToString(record != nullptr ? record->time : 0));
}

int RankList::EventActive() {
  const City* city = m_game.CityInfo.Find(m_leaderboard_id);
  if (Widget* title = Child("st_city_rank")) title->ShowKey(city != nullptr ? std::string_view(city->title) : "");
  if (Widget* rank = Child("st_rank_player")) rank->ShowPlainText("----");
  online::ShowName(Child("st_name_player"), m_game.bridge.GetPlayerDisplayName());
  DrawOwnBest();
  Show(m_list, false);
  // A rank already in the cache is shown at once, before the request below is answered.
  const int cached = m_game.record_ranking.GetSelfRank(m_leaderboard_id);
  if (cached > 0) {
    if (Widget* rank = Child("st_rank_player")) rank->ShowPlainText(std::to_string(cached));
  }
  // The delegate, the count and the wait flag are all set before the request, since an answer from
  // the cache arrives while the request call is still running.
  m_game.record_ranking.SetDelegate(this);

  m_game.ui.OpenDialog("loading");
  m_RequestTimer = 0;
  m_RequestCount = 1;
  m_bWaitLeaderboard = true;
  // A copy: a cached answer comes back inside the call.
  const std::string id = m_leaderboard_id;
  m_game.record_ranking.RequestLeaderboardData(id);
  const CityRecord* record = city != nullptr ? m_game.record_level.GetCityRecord(city->key) : nullptr;
  // The player's own rank is requested only if there is a lap time for this city; otherwise one
  // answer is awaited instead of two.
  if (record != nullptr && record->time > 0) {
    ++m_RequestCount;
    m_bWaitSelfRank = true;
    m_game.record_ranking.RequestSelfRankData(id);
  }
  return 1;
}

void RankList::AnswerIn() {
  // An answer that arrives after the timeout finds the count already at 0, and the limit keeps it
  // from going negative.
  m_RequestCount = std::max(0, m_RequestCount - 1);
  if (m_RequestCount == 0) m_game.ui.Close("loading");
}

void RankList::DrawRows() {
  if (m_list == nullptr) return;
  m_list->DetachAllChildren();
  const RankEntry* entry = m_game.record_ranking.GetLeaderboardData(m_leaderboard_id);
  // The smallest of the three numbers wins: an entry that claims 50 rows but holds 30, with a pool
  // of 20, draws 20. A board that is not in the cache gives an empty list.
  const int count =
      entry != nullptr
          ? std::min({entry->count, static_cast<int>(entry->list.size()), static_cast<int>(m_items.size())})
          : 0;
  for (int i = 1; i <= count; ++i) {
    Widget* row = m_items[static_cast<std::size_t>(i - 1)];
    // The template was hidden before it was cloned, so a row has to be shown explicitly.
    row->SetShown(true);
    if (auto* item = dynamic_cast<RankItem*>(row->GetBehaviour())) {
      item->SetItemInfo(entry->list[static_cast<std::size_t>(i - 1)], i);
    }
    m_list->AttachChild(*row);
  }
  menu::CalcLayout(m_game, m_list);
  m_list->SetShown(true);
}

void RankList::DrawSelfRank() {
  const int rank = m_game.record_ranking.GetSelfRank(m_leaderboard_id);
  if (Widget* shown = Child("st_rank_player")) shown->ShowPlainText(rank > 0 ? std::to_string(rank) : "----");
}

void RankList::OnRefreshLeaderboard(std::string_view id) {
  if (id != m_leaderboard_id) return;
  m_bWaitLeaderboard = false;
  AnswerIn();
  DrawRows();
}

void RankList::OnRefreshSelfRank(std::string_view id) {
  if (id != m_leaderboard_id) return;
  m_bWaitSelfRank = false;
  AnswerIn();
  DrawSelfRank();
}

// A failure takes the same path as an answer, so the dialog shows what the cache holds, possibly
// nothing, and stops waiting.
void RankList::OnLeaderboardFailed() { OnRefreshLeaderboard(std::string(m_leaderboard_id)); }

void RankList::OnSelfRankFailed() { OnRefreshSelfRank(std::string(m_leaderboard_id)); }

int RankList::Update(double elapsed) {
  if (m_RequestCount <= 0 && !m_bWaitLeaderboard && !m_bWaitSelfRank) return 1;
  m_RequestTimer += elapsed;
  // One timer covers both requests. After 10 seconds only the requests still awaited are failed,
  // and then the whole wait state is reset so that the loading dialog cannot stay up.
  if (m_RequestTimer > TIMEOVER) {
    if (m_bWaitLeaderboard) OnLeaderboardFailed();
    if (m_bWaitSelfRank) OnSelfRankFailed();
    m_RequestCount = 0;
    m_bWaitLeaderboard = false;
    m_bWaitSelfRank = false;
    m_RequestTimer = 0;
    m_game.ui.Close("loading");
  }
  return 1;
}

int RankList::EventSizeChanged() {
  // Redraws through the answer handlers. Each increment makes up for the decrement in AnswerIn, so
  // with one answer awaited the count goes from 1 to 2 and back to 1, and the loading dialog stays
  // open.
  ++m_RequestCount;
  OnRefreshLeaderboard(std::string(m_leaderboard_id));
  ++m_RequestCount;
  OnRefreshSelfRank(std::string(m_leaderboard_id));
  DrawOwnBest();
  return 1;
}

int RankList::Event_Cancel(const Message& /*m*/) {
  m_game.ui.Close("ranklist");
  return 1;
}

int RankList::Event_Rename(const Message& /*m*/) {
  // Only asks the system for a new name; the label changes when the "OnModifyName" message reaches
  // Event_OnDesktop.
  m_game.bridge.RequestSystem(SystemEvent::SE_UPDATE_USERNAME);
  return 1;
}

int RankList::Event_OnDesktop(const Message& m) {
  if (m.name == "OnModifyName") online::ShowName(Child("st_name_player"), m_game.bridge.GetPlayerDisplayName());
  // Other listening pages see the message too.
  return 0;
}

int RankList::EventKeyUp(int key) {
  if (key == kBackKey) Event_Cancel(Message{});
  return 1;
}

// --- One board row ---

void RankItem::SetItemInfo(const RankRow& data, int index) {
  m_num = index;
  m_name = data.name;
  m_time = data.time;
  if (Widget* num = Child("rankItem_num")) num->ShowPlainText(std::to_string(index));
  online::ShowName(Child("rankItem_name"), data.name);
  if (Widget* time = Child("rankItem_time")) time->ShowPlainText(Ui::TimeToString(data.time));
  if (Widget* cup = Child("rankItem_cup")) {
    // Only places 1 to 3 have a cup; place 2 uses "rank_lv2". Rows are reused, so the cup has to
    // be hidden again for the other places.
    const bool podium = index >= 1 && index <= 3;
    cup->SetShown(podium);
    if (podium) cup->ShowKey("rank_lv" + std::to_string(index));
  }
}

// --- The city chooser ---

Leaderboard::Leaderboard(Game& game) : MenuBehaviour(game) {
  // The city buttons share one handler, which tells them apart by the sender's name.
  for (const auto& [button, city] : kCityButtons) On(std::string(button), &Leaderboard::Event_City);
  On("btn_cancel_ld", &Leaderboard::Event_Cancel);
}

int Leaderboard::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane = Child("pane_ranking");
  for (int i = 1; i <= kWeekLabels; ++i) m_st_weeks.push_back(Child("week" + std::to_string(i)));
  return 1;
}

int Leaderboard::EventActive() {
  if (m_pane != nullptr) m_pane->PlayClip("ani_rankf", false, false);
  const Channel& channel = m_game.channel;
  if (channel.m_bKenya) {
    for (Widget* week : m_st_weeks) Show(week, true);
    Show(Child("btn_arizona_ld"), false);
  }
  const std::string_view london = channel.m_bTencent ? "event_city_london_tx" : "event_city_london";
  for (const std::string_view label : {"event_city_london_2", "gptext2_5_1_2_1_2_1_2"}) {
    if (Widget* widget = Child(label)) widget->ShowKey(london);
  }
  return 1;
}

int Leaderboard::Event_City(const Message& m) {
  if (m.sender == nullptr) return 1;
  const std::string& name = m.sender->WidgetName();
  // The table is the only link from button to board, as the names need not match: "btn_macau_ld"
  // opens "aomen". An unknown sender does nothing.
  const auto found = std::find_if(kCityButtons.begin(), kCityButtons.end(),
                                  [&name](const auto& entry) { return entry.first == name; });
  if (found == kCityButtons.end()) return 1;
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.Close("sns_rank");
  m_game.ui.ShowLeaderboard(found->second);
  return 1;
}

int Leaderboard::Event_Cancel(const Message& /*m*/) {
  m_game.ui.Close("sns_rank");
  return 1;
}

int Leaderboard::EventKeyUp(int key) {
  if (key == kBackKey) Event_Cancel(Message{});
  return 1;
}

}  // namespace racecore
