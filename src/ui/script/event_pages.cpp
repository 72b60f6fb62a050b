/*
 * Fills two row lists and a two-field form from data the game object holds, and closes each page
 * on its return button or the back key. Both lists share one path: EventInit looks up the template
 * and the list, EventActive hides the template and rebuilds, and the rebuild detaches the old
 * rows, refills kept ones through KeptRow, attaches them and lays the list out. The board and the
 * form work on the event at m_race_index, so whoever opens them sets that index first. The form's
 * texts come in through its setters and leave only in Event_DuiHuan.
 */
#include "ui/script/event_pages.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"
#include "ui/script/online_text.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;

// Row i (from 0) of a page's kept rows, cloned from the template on first need.
Widget* KeptRow(Game& game, std::vector<Widget*>& rows, std::size_t i, Widget* row_template, Widget* list,
                std::string_view page) {
  // Clones until row i exists, so a caller may skip indexes: with 2 rows held and i = 3, two
  // clones are made and rows[3] is returned. On a failure the rows already made stay in the
  // vector.
  while (rows.size() <= i) {
    if (row_template == nullptr || list == nullptr) {
      game.Log(std::string(page) + ": no row template or list");
      return nullptr;
    }
    Widget* row = row_template->CloneInto(*list);
    if (row == nullptr) return nullptr;
    // The new row is kept detached, because the caller attaches it itself once its texts are
    // filled.
    row->DetachSelf();
    rows.push_back(row);
  }
  return rows[i];
}

// A null row or a control the row lacks is passed over without a log line.
void ShowText(Widget* row, std::string_view control, std::string_view text) {
  if (Widget* widget = row != nullptr ? row->FindChild(control) : nullptr) widget->ShowPlainText(text);
}

}  // namespace

// --- One event's board ---

RaceRank::RaceRank(Game& game) : MenuBehaviour(game) { On("btn_race_rank_return", &RaceRank::Event_Return); }

int RaceRank::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_template = Child("item_race_rank");
  m_list = Child("list_race_rank");
  return 1;
}

int RaceRank::EventActive() {
  Show(m_template, false);
  RefreshRankList();
  return 1;
}

// The player's own line is filled before the list is checked, so it shows even on a page without
// the list control.
void RaceRank::RefreshRankList() {
  EventsManager& events = m_game.events_manager;
  const int index = m_race_index;
  online::ShowPosition(Child("text_self_race_rank"), events.GetUserSelfData(index, "pos"));

  // The score is in milliseconds and TimeToString takes seconds: 83500 is passed on as 83.5. A
  // missing, zero or negative score shows dashes.
  const std::optional<double> best = ValueNumber(events.GetUserSelfData(index, "score"));
  if (Widget* score = Child("text_race_rank_self_score")) {
    score->ShowPlainText(best && *best > 0 ? Ui::TimeToString(*best / 1000) : std::string("--:--:--"));
  }
  online::ShowName(Child("text_self_race_rank_name"), m_game.bridge.GetPlayerDisplayName());
  const bool hasBest = best && *best > 0;
  online::ShowCarKey(m_game, Child("text_race_rank_self_car"),
                     hasBest ? ValueText(events.GetUserSelfData(index, "car_type")) : std::string());
  if (Widget* rating = Child("text_race_rank_self_carscore")) {
    if (hasBest) {
      online::ShowValue(rating, events.GetUserSelfData(index, "car_score"));
    } else {
      // The page's widgets serve one event after another, so the rating is blanked here or the
      // last event's would stay.
      rating->ShowPlainText("");
    }
  }
  online::ShowName(Child("text_race_rank_title"), ValueText(events.GetEventData(index, "title")));

  if (m_list == nullptr) {
    m_game.Log("racerank: no list_race_rank");
    return;
  }
  // Rows are detached, not dropped: m_Items still points to them and the loop below attaches again
  // those it needs.
  m_list->DetachAllChildren();
  const int count = std::min(events.GetCountInRankList(index), kMaxRows);
  for (int i = 1; i <= count; ++i) {
    const ServiceRecord* entry = events.GetPlayerInRankList(index, i);
    // Places count from 1 and a missing entry leaves a gap: without entry 3 the lines read 1, 2,
    // 4, and row 2 of m_Items stays detached.
    if (entry == nullptr) continue;
    Widget* row = KeptRow(m_game, m_Items, static_cast<std::size_t>(i - 1), m_template, m_list, "racerank");
    // A later row would need the same template and list, so the loop ends instead of trying again.
    if (row == nullptr) break;
    auto field = [entry](std::string_view name) {
      const auto it = entry->find(name);
      return it != entry->end() ? it->second : Value{};
    };
    row->SetShown(true);
    ShowText(row, "text_race_rank", std::to_string(i));
    online::ShowName(row->FindChild("text_player_name"), ValueText(field("user_name")));
    online::ShowCarKey(m_game, row->FindChild("text_race_rank_car"), ValueText(field("car_type")));
    online::ShowValue(row->FindChild("text_race_rank_carscore"), field("car_score"));
    // An entry without a numeric score is formatted as 0 seconds; the dashes are used only for the
    // player's own line.
    const double ms = ValueNumber(field("score")).value_or(0);
    ShowText(row, "text_race_rank_score", Ui::TimeToString(ms / 1000));
    m_list->AttachChild(*row);
  }
  menu::CalcLayout(m_game, m_list);
}

// A new size only needs the attached rows laid out again; their data is not read anew.
int RaceRank::EventSizeChanged() {
  if (m_list != nullptr) menu::CalcLayout(m_game, m_list);
  return 1;
}

int RaceRank::Event_Return(const Message& /*m*/) {
  m_game.ui.Close("duoren_rank");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int RaceRank::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

// --- The player's history ---

Record::Record(Game& game) : MenuBehaviour(game) { On("btn_record_return", &Record::Event_Return); }

int Record::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_template = Child("item_record");
  m_list = Child("list_record");
  return 1;
}

int Record::EventActive() {
  Show(m_template, false);
  RefreshRecordList();
  return 1;
}

// Rows are taken by a counter of their own, not by the record's place in the map. With stored
// positions 0, 4 and 9 the first record is skipped, and the other two use rows 0 and 1 with no
// gap.
void Record::RefreshRecordList() {
  if (m_list == nullptr) {
    m_game.Log("record: no list_record");
    return;
  }
  m_list->DetachAllChildren();
  std::size_t next = 0;
  // The records are kept by event id, so the lines come in event-id order.
  for (const auto& [id, record] : m_game.record_event.event_list) {
    if (!record.pos || *record.pos <= 0) continue;
    Widget* row = KeptRow(m_game, m_Items, next, m_template, m_list, "record");
    if (row == nullptr) break;
    ++next;
    row->SetShown(true);
    ShowText(row, "text_record_rank", std::to_string(*record.pos));
    online::ShowName(row->FindChild("text_record_race"), record.title);
    online::ShowCarKey(m_game, row->FindChild("text_record_cartype"), record.car_type);
    online::ShowValue(row->FindChild("text_record_carscore"), record.car_score);
    m_list->AttachChild(*row);
  }
  menu::CalcLayout(m_game, m_list);
}

int Record::Event_Return(const Message& /*m*/) {
  m_game.ui.Close("duoren_record");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

int Record::EventKeyUp(int key) {
  if (key == kBackKey) Event_Return(Message{});
  return 1;
}

// --- The prize-claim form ---

DuiHuan::DuiHuan(Game& game) : MenuBehaviour(game) {
  On("btn_qq", &DuiHuan::Event_QQ);
  On("btn_address", &DuiHuan::Event_Address);
  On("btn_duihuan", &DuiHuan::Event_DuiHuan);
  On("btn_cannel_duihuan", &DuiHuan::Event_Close);
}

// The form opens with the texts taken earlier in the run, since neither closing it nor sending a
// claim clears them.
int DuiHuan::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_active", false, true);
  UpdateInfo();
  return 1;
}

int DuiHuan::EventDeactive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_deactive", false, true);
  return 1;
}

int DuiHuan::EventSizeChanged() {
  UpdateInfo();
  return 1;
}

// The limit counts bytes, not characters: 256 bytes hold at most 85 characters of three bytes
// each. The length is tested first, so an overlong text is refused without being scanned. On
// refusal the target string is untouched.
bool DuiHuan::Take(std::string_view what, std::string_view text, std::size_t maxBytes, std::string& into) {
  if (text.size() > maxBytes || !online::IsValidUtf8(text)) {
    // The text is the player's own: the line names its length only.
    m_game.Log("duihuan " + std::string(what) + ": a text of " + std::to_string(text.size()) +
               " bytes that is not UTF-8 of at most " + std::to_string(maxBytes) + " bytes, refused");
    return false;
  }
  // The view is copied into a string of the page's own, because the caller's buffer need not
  // outlive the call.
  into = std::string(text);
  return true;
}

void DuiHuan::SetQQ(std::string_view text) {
  if (Take("SetQQ", text, kMaxQQBytes, m_qq)) UpdateInfo();
}

void DuiHuan::SetAddress(std::string_view text) {
  if (Take("SetAddress", text, kMaxAddressBytes, m_address)) UpdateInfo();
}

void DuiHuan::UpdateInfo() {
  if (Widget* qq = Child("text_qq")) qq->ShowPlainText(m_qq);
  if (Widget* address = Child("text_address")) address->ShowUtf8Text(m_address);
}

// The request changes nothing on the form; m_qq takes a new value only through SetQQ.
int DuiHuan::Event_QQ(const Message& /*m*/) {
  m_game.bridge.RequestSystem(SystemEvent::SE_INPUT_QQ);
  return 1;
}

int DuiHuan::Event_Address(const Message& /*m*/) {
  m_game.bridge.RequestSystem(SystemEvent::SE_INPUT_ADDRESS);
  return 1;
}

// A claim goes out only when both texts are filled and the index still names an event, whose title
// is read at this moment. The form closes in every case, also when nothing was sent.
int DuiHuan::Event_DuiHuan(const Message& /*m*/) {
  if (!m_qq.empty() && !m_address.empty()) {
    if (m_game.events_manager.HasEvent(m_race_index)) {
      const std::string title = ValueText(m_game.events_manager.GetEventData(m_race_index, "title"));
      m_game.bridge.Tournament().SendPrizeClaim(m_qq, m_address, title);
    } else {
      m_game.Log("duihuan: no event " + std::to_string(m_race_index) + ", no claim sent");
    }
  }
  m_game.ui.Close("duihuan");
  return 1;
}

// Closing sends no claim and leaves both texts in place for the next opening.
int DuiHuan::Event_Close(const Message& /*m*/) {
  m_game.ui.Close("duihuan");
  return 1;
}

int DuiHuan::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

}  // namespace racecore
