/*
 * Takes the player from the choice of an online event to its race, its prize form or its board.
 * RaceInfo shows the events held or polls for them in Update, then gives each listed event a row
 * whose RaceInfoItem keeps the event's index and whether it is over. The row's buttons act on
 * those two values, so InitRaceInfo must run before them. An index is handed to the next page
 * through its ops interface before that page opens, as the page fills itself from it on
 * activation. RaceRoom then runs on its own Update: rivals' names first, then a countdown that
 * needs the player's ready press.
 */
#include "ui/script/events_list.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"
#include "ui/script/online_text.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr std::string_view kCoinSound = "audio/item_coin.ogg";
// Ended events are listed only for positions up to this one.
constexpr double kLastListedPosition = 1000;

// A value that reads as a number goes through NumberText; anything else is shown as its text.
std::string PartText(const Value& value) {
  if (const std::optional<double> number = ValueNumber(value)) return NumberText(*number);
  return ValueText(value);
}

}  // namespace

// --- The events list ---

RaceInfo::RaceInfo(Game& game) : MenuBehaviour(game) {
  On("btn_raceinfo_return", &RaceInfo::Event_Return);
  On("btn_my_record", &RaceInfo::Event_Record);
}

int RaceInfo::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_template = Child("bkg_race_item");
  m_list = Child("list_raceinfo");
  m_error = Child("text_race_error");
  return 1;
}

// The wait state is cleared on each activation, so an earlier wait cannot run on. Events already
// held are shown at once; otherwise the list is requested and Update takes over from the flag set
// here.
int RaceInfo::EventActive() {
  const int count = m_game.events_manager.GetEventCount();
  Show(m_template, false);
  Show(m_error, false);
  m_wait_net_message = false;
  m_wait_time = 0;
  if (count > 0) {
    RefreshRaceInfo();
  } else {
    m_game.bridge.Tournament().RequestEventList();
    m_game.ui.OpenDialog("loading");
    m_wait_net_message = true;
  }
  return 1;
}

// Does nothing unless a request is pending. The event count is tested before the time, so a list
// that arrives in the very frame the wait runs out is still shown. The limit itself is not yet too
// late: at exactly 10 s the page goes on waiting.
int RaceInfo::Update(double elapsed) {
  if (!m_wait_net_message) return 1;
  m_wait_time += elapsed;
  if (m_game.events_manager.GetEventCount() > 0) {
    m_game.ui.Close("loading");
    m_wait_net_message = false;
    RefreshRaceInfo();
  } else if (m_wait_time > kWaitSeconds) {
    m_game.ui.Close("loading");
    m_wait_net_message = false;
    Show(m_error, true);
    m_game.EventNotice("event_error");
  }
  return 1;
}

int RaceInfo::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

int RaceInfo::EventSizeChanged() {
  if (m_list != nullptr) menu::CalcLayout(m_game, m_list);
  return 1;
}

// Rows are keyed by event index, so skipped events need no placeholder. A failed clone is not
// stored, and the next refresh tries it again.
Widget* RaceInfo::Row(int index) {
  const auto found = m_Items.find(index);
  if (found != m_Items.end()) return found->second;
  if (m_template == nullptr || m_list == nullptr) {
    m_game.Log("raceinfo: no row template or list");
    return nullptr;
  }
  Widget* row = m_template->CloneInto(*m_list);
  if (row == nullptr) return nullptr;
  row->DetachSelf();
  m_Items.emplace(index, row);
  return row;
}

// Works in two passes: the first fills and attaches a row for each event not yet rewarded, the
// second hides or moves the rows of ended events. The order and visibility must be settled before
// the layout at the end.
void RaceInfo::RefreshRaceInfo() {
  if (m_list == nullptr) {
    m_game.Log("raceinfo: no list_raceinfo");
    return;
  }
  m_list->DetachAllChildren();
  EventsManager& events = m_game.events_manager;
  for (const auto& [id, isNew] : m_game.levelinfo.m_bNewEventRecord) {
    if (isNew) m_game.bridge.Tournament().RequestEventRank(id);
  }
  const int count = events.GetEventCount();
  for (int i = 1; i <= count; ++i) {
    // A repeated id leaves its first index without an event.
    if (!events.HasEvent(i) || events.IsEventRewarded(i)) continue;
    Widget* row = Row(i);
    // The clone must carry a RaceInfoItem as its behaviour; a row without one is left out of the
    // list.
    auto* item = row != nullptr ? dynamic_cast<RaceInfoItem*>(row->GetBehaviour()) : nullptr;
    if (item == nullptr) continue;
    row->SetShown(true);
    item->InitRaceInfo(i);
    m_list->AttachChild(*row);
    online::LinkRowButton(m_game, row->FindChild("btn_raceinfo_join"), m_list, row, i);
    online::LinkRowButton(m_game, row->FindChild("btn_race_rank"), m_list, row, i);
    // IsRaceOver answers for this event only after InitRaceInfo has run on the row.
    if (item->IsRaceOver()) row->LowerToBottom();
  }
  for (int i = 1; i <= count; ++i) {
    if (!events.HasEvent(i) || events.IsEventRewarded(i)) continue;
    const auto found = m_Items.find(i);
    // The row is only looked up here, not made, so an event whose clone failed above is passed
    // over.
    if (found == m_Items.end()) continue;
    auto* item = dynamic_cast<RaceInfoItem*>(found->second->GetBehaviour());
    if (item == nullptr || !item->IsRaceOver()) continue;
    const std::optional<double> pos = ValueNumber(events.GetUserSelfData(i, "pos"));
    // An ended event stays listed only with a known position within the limit: 1000 is kept, 1001
    // or no position is hidden. Those kept are moved up once all rows are attached.
    if (!pos || *pos > kLastListedPosition) {
      found->second->SetShown(false);
    } else {
      found->second->RaiseToTop();
    }
  }
  menu::CalcLayout(m_game, m_list);
}

int RaceInfo::Event_Return(const Message& /*m*/) {
  m_game.ui.Close("duoren_main");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int RaceInfo::Event_Record(const Message& /*m*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenWindow("duoren_record");
  return 1;
}

// --- One event's row ---

RaceInfoItem::RaceInfoItem(Game& game) : MenuBehaviour(game) {
  On("btn_raceinfo_join", &RaceInfoItem::Event_Join);
  On("btn_race_rank", &RaceInfoItem::Event_RankList);
}

void RaceInfoItem::InitRaceInfo(int index) {
  EventsManager& events = m_game.events_manager;
  online::ShowName(Child("text_raceinfo_city"), ValueText(events.GetEventData(index, "title")));
  Widget* date = Child("text_raceinfo_date");
  if (date != nullptr) date->ShowPlainText(PartText(events.GetEventData(index, "race_over_time")));

  static constexpr std::array<std::string_view, 3> kRewards{"text_first_reward", "text_second_reward",
                                                            "text_third_reward"};
  static constexpr std::array<std::string_view, 3> kIcons{"icon_first_reward", "icon_second_reward",
                                                          "icon_third_reward"};
  const std::string icon = ValueText(events.GetEventRewardIcon(index));
  // Places count from 1 while the arrays count from 0: n = 0 fills the first reward with place 1.
  // A missing amount clears the text, and the one event icon is used for all three.
  for (std::size_t n = 0; n < kRewards.size(); ++n) {
    if (Widget* text = Child(kRewards[n])) {
      const std::optional<double> amount = events.GetEventReward(index, static_cast<int>(n) + 1);
      text->ShowPlainText(amount ? NumberText(*amount) : std::string());
    }
    if (Widget* mark = Child(kIcons[n])) mark->ShowKey(icon);
  }

  Widget* label = Child("text_wan_join_get_reward");
  // Only a value equal to true means running; anything else makes the row an ended one, and
  // Event_Join then claims instead of joining.
  if (events.GetEventData(index, "valid") == Value{true}) {
    if (label != nullptr) label->ShowKey("jiaru");
    if (date != nullptr) date->SetTextColor(0.1, 1, 0.1);
    m_race_over = false;
  } else {
    if (label != nullptr) label->ShowKey("get_reward");
    if (date != nullptr) {
      // Replaces the end time written into the same widget above.
      date->ShowKey("already_over");
      date->SetTextColor(1, 0, 0);
    }
    m_race_over = true;
  }

  // New: listed, and no race of the player's finished in it yet.
  const std::optional<std::string> id = events.GetEventID(index);
  const EventRecord* record = id ? m_game.record_event.GetRecord(*id) : nullptr;
  Show(Child("icon_new_race"), record != nullptr && record->bNew);

  const std::string arena = ValueText(events.GetEventData(index, "arena"));
  // An arena that CityInfo does not know leaves the row's picture as it is.
  if (const City* city = m_game.CityInfo.Find(arena)) {
    if (Widget* self = GetWidget()) self->ShowKey(city->pic);
  }

  Widget* caption = Child("text_car_type_limit");
  Widget* carText = Child("text_wan_room_cartype");
  Widget* classIcon = Child("icon_car_level_limit");
  const std::string carLimit = ValueText(events.GetEventData(index, "car_type_limit"));
  const std::optional<double> classLimit = ValueNumber(events.GetEventData(index, "car_level_limit"));
  const bool carLimited = !carLimit.empty() && m_game.property_car.IsCarExist(carLimit);
  // The class must be a whole number before it is checked for validity: 3 passes the cast test,
  // while 2.5 becomes 2, differs and counts as no limit.
  const bool classLimited = classLimit && *classLimit == static_cast<int>(*classLimit) &&
                            PropertyCar::IsCarRankValid(static_cast<int>(*classLimit));
  // A car limit wins over a class limit when an event has both. Event_Join tests in the same
  // order, so keep the two in step, or the row would show one rule and the join apply another.
  if (carLimited) {
    Show(caption, true);
    Show(classIcon, false);
    Show(carText, true);
    if (carText != nullptr) carText->ShowKey(carLimit);
  } else if (classLimited) {
    Show(caption, true);
    Show(carText, false);
    Show(classIcon, true);
    if (classIcon != nullptr) classIcon->ShowKey(PropertyCar::GetCarRankIcon(static_cast<int>(*classLimit)));
  } else {
    Show(caption, false);
  }
  m_race_index = index;
}

// The kind of tip is stored before the dialog opens, and the car index is passed on only if the
// page offers NetworkTipOps.
void RaceInfoItem::CarTip(int carIndex) {
  m_game.ui.m_online_game_tip = OnlineGameTip::OGT_DISMATCH_LEVEL;
  Sound(m_game.ui_sound.ui_back);
  m_game.ui.OpenDialog("page_wlanmiss");
  if (NetworkTipOps* tip = m_game.ui.GetOps<NetworkTipOps>("page_wlanmiss", "SetReturnCarIndex")) {
    tip->SetReturnCarIndex(carIndex);
  }
}

// One button does two jobs: for a running event it checks the car and enters the waiting room, for
// an ended one it gives the reward and opens the prize form. An index without an event id does
// nothing beyond the click sound.
int RaceInfoItem::Event_Join(const Message& /*m*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  EventsManager& events = m_game.events_manager;
  const int index = m_race_index;
  const std::optional<std::string> id = events.GetEventID(index);
  if (!id) return 1;
  if (!m_race_over) {
    const CarRow* car = m_game.property_car.GetCurCar();
    const std::string carLimit = ValueText(events.GetEventData(index, "car_type_limit"));
    const std::optional<double> classLimit = ValueNumber(events.GetEventData(index, "car_level_limit"));
    if (!carLimit.empty() && m_game.property_car.IsCarExist(carLimit)) {
      // Having no current car counts as a mismatch. The tip gets the index of the required car, or
      // 0 when none is found.
      if (car == nullptr || car->name != carLimit) {
        CarTip(m_game.property_car.GetCarIndexByName(carLimit).value_or(0));
        return 1;
      }
    } else if (classLimit && *classLimit == static_cast<int>(*classLimit) &&
               PropertyCar::IsCarRankValid(static_cast<int>(*classLimit))) {
      const int carClass = static_cast<int>(*classLimit);
      if (car == nullptr || car->level != carClass) {
        CarTip(m_game.property_car.GetOneCarIndexByRank(carClass).value_or(0));
        return 1;
      }
    }
    m_game.ui.Close("duoren_main");
    // Rivals, level and reward index are set before the room opens: its activation reads the
    // index, and its updates then read the rivals one by one.
    events.GetRivals(*id);
    m_game.levelinfo.SelectLevel(-1, index);
    if (EventWaitingRoomOps* room = m_game.ui.GetOps<EventWaitingRoomOps>("duoren_list", "SetRaceRewardInfo")) {
      room->SetRaceRewardInfo(index);
    }
    m_game.ui.OpenWindow("duoren_list");
    return 1;
  }
  // The button goes off before the reward is given, so a second press does not claim again.
  online::EnableAnyButton(m_game, Child("btn_raceinfo_join"), false);
  events.GiveReward(index);
  Sound(std::string(kCoinSound));
  // The form reads the event's title by this index when the claim is sent.
  if (PrizeFormOps* form = m_game.ui.GetOps<PrizeFormOps>("duihuan", "SetIndex")) form->SetIndex(index);
  m_game.ui.OpenDialog("duihuan");
  return 1;
}

// The page opens with whatever board is held, and a fresh one is requested afterwards only when
// needed.
int RaceInfoItem::Event_RankList(const Message& /*m*/) {
  EventsManager& events = m_game.events_manager;
  const int index = m_race_index;
  if (EventRankOps* rank = m_game.ui.GetOps<EventRankOps>("duoren_rank", "SetRaceIndex")) rank->SetRaceIndex(index);
  m_game.ui.OpenWindow("duoren_rank");
  const std::optional<std::string> id = events.GetEventID(index);
  if (!id) return 1;
  const bool noBoard = events.RankList.find(*id) == events.RankList.end();
  const bool notThisRun = events.firstRun.find(*id) == events.firstRun.end() || !events.firstRun.at(*id);
  // The board is requested when none is held, when firstRun has no true entry for the event, or
  // when the player is in its top 50. With a held board, a true entry and a player outside the top
  // 50, the held one is used as it is.
  if (noBoard || notThisRun || events.IsUserInTop50(index)) m_game.bridge.Tournament().RequestEventBoard(*id);
  return 1;
}

// --- The waiting room ---

RaceRoom::RaceRoom(Game& game) : MenuBehaviour(game) {
  On("btn_event_start", &RaceRoom::Event_ready);
  On("btn_wan_room_return", &RaceRoom::Event_Return);
}

int RaceRoom::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_template = Child("item_reward");
  m_list = Child("list_wan_room_reward");
  m_counterText = Child("dt_raceroom_counter");
  return 1;
}

// Puts the room back to its starting state, since the same page object serves each visit: not
// ready, no countdown, counter reloaded from m_beginDur and the start button enabled again after
// Event_ready turned it off.
int RaceRoom::EventActive() {
  EventsManager& events = m_game.events_manager;
  const int index = m_raceIndex;
  Show(m_template, false);
  m_bReady = false;
  m_bBegin = false;
  m_beginTimer = 0;
  m_counter = m_beginDur;
  menu::EnableButton(m_game, Child("btn_event_start"), true);
  if (Widget* start = Child("btn_event_start")) start->SetTint(1, 1, 1, 1, true);
  if (m_counterText != nullptr) m_counterText->ShowKey("navi_ready");

  if (m_list != nullptr) m_list->DetachAllChildren();
  // Clones are made only on the first need and kept. A row can be in m_Items only if the list was
  // there to clone into, so attaching needs no null test of its own.
  for (int i = 1; i <= kRows; ++i) {
    if (static_cast<int>(m_Items.size()) < i) {
      if (m_template == nullptr || m_list == nullptr) break;
      Widget* row = m_template->CloneInto(*m_list);
      if (row == nullptr) break;
      row->DetachSelf();
      m_Items.push_back(row);
    }
    Widget* row = m_Items[static_cast<std::size_t>(i - 1)];
    row->SetShown(true);
    m_list->AttachChild(*row);
  }
  for (int slot = 1; slot <= kRows; ++slot) {
    // Slot 1 is the player; slots 2 to 6 show the waiting text until UpdataPlayerInfo replaces it.
    if (Widget* name = Child("text_wan_player" + std::to_string(slot))) name->ShowKey(slot == 1 ? "player" : "dengdai");
  }
  if (m_list != nullptr) menu::CalcLayout(m_game, m_list);

  const std::string arena = ValueText(events.GetEventData(index, "arena"));
  if (Widget* map = Child("icon_wan_room_smallmap")) {
    const City* city = m_game.CityInfo.Find(arena);
    map->ShowKey(city != nullptr ? std::string_view(city->track) : std::string_view());
  }
  m_step = 0;

  const std::string icon = ValueText(events.GetEventRewardIcon(index));
  // Bounded by m_Items as well, because the cloning above may have stopped early.
  for (std::size_t i = 0; i < m_Items.size() && i < static_cast<std::size_t>(kRows); ++i) {
    Widget* row = m_Items[i];
    const int bracket = static_cast<int>(i) + 1;
    if (Widget* label = row->FindChild("text_wan_room_reward")) {
      const std::string pos = events.GetRewardPos(index, bracket).value_or(std::string());
      // The positions of brackets 1 to 3 are text keys to look up, those of 4 to 6 are shown as
      // they stand.
      if (bracket <= 3) {
        label->ShowKey(pos);
      } else {
        label->ShowPlainText(pos);
      }
    }
    if (Widget* value = row->FindChild("text_wan_room_reward_value")) {
      const std::optional<double> amount = events.GetEventReward(index, bracket);
      value->ShowPlainText(amount ? NumberText(*amount) : std::string());
    }
    if (Widget* mark = row->FindChild("icon_wan_room_reward")) mark->ShowKey(icon);
  }

  online::ShowPosition(Child("text_wan_room_rank"), events.GetUserSelfData(index, "pos"));
  online::ShowName(Child("text_wan_room_arena_name"), ValueText(events.GetEventData(index, "title")));
  if (Widget* lap = Child("text_wan_room_arena_lap")) lap->ShowPlainText(PartText(events.GetEventData(index, "lap")));
  return 1;
}

// Names run before the countdown, so the frame that brings the last name can already start it.
int RaceRoom::Update(double t) {
  UpdataPlayerInfo(t);
  UpdateBegin(t);
  return 1;
}

// The limit is drawn anew each frame, so a name usually comes well before kNameWait: after 1.5 s,
// an even draw from 0 to 6 falls below the timer in about one frame of four.
void RaceRoom::UpdataPlayerInfo(double t) {
  if (m_step >= kRivals) return;
  m_timer += t;
  if (m_timer <= m_game.util.RandomFloat(0, kNameWait)) return;
  m_timer = 0;
  ++m_step;
  const EventRival* rival = m_game.events_manager.GetPlayerInEvent(m_raceIndex, m_step);
  // The default iterator only fills the null case; it is not compared, because the test below
  // checks the rival first.
  const auto name = rival != nullptr ? rival->fields.find("user_name") : ServiceRecord::const_iterator{};
  // Step 1 fills slot 2 and step 5 fills slot 6. A missing rival or name is passed on as an empty
  // string, and the step still counts.
  if (Widget* slot = Child("text_wan_player" + std::to_string(m_step + 1))) {
    online::ShowName(slot, rival != nullptr && name != rival->fields.end() ? ValueText(name->second) : std::string());
  }
  if (m_step >= kRivals) m_bBegin = true;
}

// Waits for both flags, in whichever order they come. The counter drops each time the timer passes
// 1 s, and the excess is thrown away. From 5 it shows 5, 4, 3, 2, 1, 0 and starts the race on
// reaching -1, a little over six seconds in all.
void RaceRoom::UpdateBegin(double t) {
  if (!m_bBegin || !m_bReady) return;
  // The timer is 0 in the first frame of the countdown, so the starting number appears at once and
  // not a second later.
  if (m_beginTimer == 0 && m_counterText != nullptr) m_counterText->ShowPlainText(std::to_string(m_counter));
  if (m_beginTimer > 1) {
    --m_counter;
    if (m_counter >= 0) {
      if (m_counterText != nullptr) m_counterText->ShowPlainText(std::to_string(m_counter));
    } else {
      // Cleared before the start, so later updates cannot launch the race a second time.
      m_bBegin = false;
      Event_Start();
    }
    m_beginTimer = 0;
  }
  m_beginTimer += t;
}

// Opens the start page and reports the city, the car and the play count as notices; without a
// current car the name sent is empty.
void RaceRoom::Event_Start() {
  m_game.ui.Close("duoren_list");
  m_game.ui.OpenWindow("start_page");
  m_game.EventNotice("event_enter_city", m_game.levelinfo.m_City);
  const CarRow* car = m_game.property_car.GetCurCar();
  m_game.EventNotice("event_enter_car", car != nullptr ? std::string(car->name) : std::string());
  m_game.EventNotice("event_enter_count", static_cast<double>(m_game.record_event.historyPlay));
  m_game.ui.Close("Racing_model");
}

// The press only records that the player is ready; the race still waits for all the names. The
// button stays off until the next activation.
int RaceRoom::Event_ready(const Message& /*m*/) {
  m_game.ui.EnableButton("duoren_list", "btn_event_start", false);
  m_bReady = true;
  return 1;
}

// Leaving is possible at any moment, even during the countdown, whose state the next activation
// resets.
int RaceRoom::Event_Return(const Message& /*m*/) {
  m_game.ui.Close("duoren_list");
  m_game.ui.OpenWindow("duoren_main");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int RaceRoom::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

}  // namespace racecore
