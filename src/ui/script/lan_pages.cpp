/*
 * Leads the player from the mode chooser through the room list, room creation and the room to the
 * loading page, and shows the network tip dialog. The pages hold no pointers to each other: each
 * closes itself and opens the next by name, while the room itself is kept by the service behind
 * Rooms(). Buttons send requests to that service, and the messages that reach a page through
 * "Desktop" move it on. Track, mode and class numbers are checked to be whole and in range before
 * they choose a text.
 */
#include "ui/script/lan_pages.h"

#include <algorithm>
#include <cmath>

#include "scripts/game.h"
#include "scripts/lan_checks.h"
#include "scripts/system_event.h"
#include "ui/controls/buttons.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr unsigned kTypedTextStyle = 65536;
constexpr unsigned kMemberNameStyle = 32;
constexpr double kGreyed = 0.4;
constexpr int kMaxSeats = 6;
// Crystals a start costs once the day's free starts are used up.
constexpr int kPaidStart = 10;

LanRoomService& Rooms(Game& game) { return game.bridge.Rooms(); }

const CarRecord* CurrentRecord(Game& game) { return game.record_car.GetRecord(game.property_car.GetCurCarIndex()); }

int CurrentClass(Game& game) {
  const CarRow* row = game.property_car.GetCurCar();
  // 0 means there is no current car. It lies outside classes 1 to 4, so CreateLan opens no room
  // with it.
  return row != nullptr ? row->level : 0;
}

// The racer record of the current car, with the wallet's VIP level.
RacerRecord CurrentRacer(Game& game, RacerRecord racer) {
  // The record comes in by value and goes back changed, so fields not set here keep what the
  // caller had. Without a car record the car fields stay as they were too, and only the VIP level
  // is renewed.
  if (const CarRecord* record = CurrentRecord(game)) {
    racer.carname = record->name;
    racer.accal = record->accl;
    racer.speed = record->speed;
    racer.nos = record->nos;
    racer.ctrl = record->ctrl;
    racer.paint = record->color;
  }
  racer.vip = game.currency.m_vip_lv;
  return racer;
}

// A city of a track number 1 to 9, or null.
const City* CityOfTrack(Game& game, double track) {
  // The negated range also catches NaN, so only whole numbers reach the cast. Track 9 is looked
  // up; 0, 2.5 and 10 give null, and callers then show no title.
  if (!(track >= 1 && track <= 9) || track != std::floor(track)) return nullptr;
  const std::optional<std::string_view> key = CityKeyByNum(static_cast<int>(track));
  return key ? game.CityInfo.Find(*key) : nullptr;
}

std::string_view ModeTitle(double mode) {
  // The range is tested before the cast, as the number can come from another device's room. A mode
  // outside 1 to 6, or one without keys, gives an empty title.
  const ModeKeys* keys =
      mode >= 1 && mode <= 6 && mode == std::floor(mode) ? ModeInfo(static_cast<int>(mode)) : nullptr;
  return keys != nullptr ? keys->title : std::string_view{};
}

std::string ClassKey(double level) {
  // Level 3 gives "gamelv3"; 0, 2.5 and 5 give an empty key.
  return level >= 1 && level <= 4 && level == std::floor(level) ? "gamelv" + std::to_string(static_cast<int>(level))
                                                                : std::string();
}

// Typed text of another device, shown only when it is a name, never as a key.
void ShowTyped(Widget* label, std::string_view text, unsigned style) {
  if (label == nullptr) return;
  label->ShowUtf8Text(IsPeerName(text) ? text : std::string_view{});
  label->ChangeTextStyleFlags(0, style);
}

void Key(Widget* widget, std::string_view key) {
  if (widget != nullptr) widget->ShowKey(key);
}

// Switches input and look together, so a button that can't be pressed also appears dimmed to 0.4.
// With recursive set, the children follow in both.
void Greyed(Widget* widget, bool on, bool recursive) {
  if (widget == nullptr) return;
  widget->EnableInput(on, recursive);
  const double tint = on ? 1 : kGreyed;
  widget->SetTint(tint, tint, tint, 1, recursive);
}

void OpenTip(Game& game, int code) {
  // Stored before the dialog opens, because LanGameTip reads the code from here when it becomes
  // active.
  game.ui.m_online_game_tip = code;
  game.ui.OpenDialog("page_wlanmiss");
}

}  // namespace

// --- Mode chooser ---

RaceModel::RaceModel(Game& game) : MenuBehaviour(game) {
  On("btn_lan_battle", &RaceModel::Event_Lan_Battle);
  On("btn_wan_battle", &RaceModel::Event_Wan_Battle);
  On("btn_racetype_close", &RaceModel::Event_Close);
}

int RaceModel::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_cjtip", false, true);
  return 1;
}

int RaceModel::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

int RaceModel::Event_Lan_Battle(const Message&) {
  m_game.ui.Close("race_model");
  // The number tells the two choices apart: 0 for the LAN battle, 1 for the online one. It is sent
  // before the car is checked, so the press is reported even if no list opens. The room list opens
  // only with an unlocked current car.
  m_game.EventNotice("event_click_multyplayer", 0.0);
  const CarRecord* record = CurrentRecord(m_game);
  if (record == nullptr || !record->unlock) return 0;
  m_game.ui.OpenWindow("page_roomlist");
  return 1;
}

int RaceModel::Event_Wan_Battle(const Message&) {
  m_game.ui.Close("race_model");
  m_game.ui.OpenWindow("duoren_main");
  m_game.EventNotice("event_click_multyplayer", 1.0);
  return 1;
}

int RaceModel::Event_Close(const Message&) {
  m_game.ui.Close("race_model");
  Sound(m_game.ui_sound.battle_ui_button);
  return 1;
}

// --- Room list ---

RoomList::RoomList(Game& game) : MenuBehaviour(game) {
  On("btn_lobby_create_room", &RoomList::Event_CreateRoom);
  On("btn_lobby_close", &RoomList::Event_Close);
  On("Desktop", &RoomList::Event_OnDesktop);
}

int RoomList::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list = Child("lobby_roomlist");
  m_template = Child("room_item");
  m_icon = Child("icon_crystal_10");
  // The template itself is never a row; UpdateRooms clones it and shows the clones.
  Show(m_template, false);
  // The layout's scroll bar, when it has one, follows the list.
  if (Widget* bar = Child("lobby_roomlist_bar"); bar != nullptr && m_list != nullptr) {
    menu::LinkScrollBar(m_game, m_list, bar);
  }
  return 1;
}

// Shows the rooms already known, then asks for a new scan, whose results come in through the
// refresh messages. The clock starts at 0, so Update repeats the scan a full interval later.
int RoomList::EventActive() {
  UpdateRooms();
  Rooms(m_game).ScanRooms();
  m_time = 0;
  m_bDetect = true;
  const RecordRacer& racer = m_game.record_racer;
  // The price icon uses the same test as LanRoom::Event_StartRoom, so it appears exactly when a
  // start would cost crystals. Both have to change together.
  Show(m_icon, m_game.channel.m_bIapChina && racer.m_lan_start_count >= racer.m_lan_start_limit);
  return 1;
}

int RoomList::Update(double elapsed) {
  if (m_game.engine.IsEditor()) return 1;
  // A single NaN would stay in the sum and make each later comparison false, which would stop the
  // scans for good.
  if (std::isfinite(elapsed) && elapsed > 0) m_time += elapsed;
  // The clock serves two waits. While detecting, it counts to the next scan; after a join attempt
  // has set m_bDetect to false, it counts the pause, and once that is over scanning is allowed
  // again. The clock isn't reset at that point, so the time of the pause counts towards the next
  // scan.
  if (m_bDetect && m_time >= m_Interval) {
    Rooms(m_game).ScanRooms();
    m_time = 0;
  } else if (!m_bDetect && m_time > kPauseAfterJoin) {
    m_bDetect = true;
  }
  return 1;
}

int RoomList::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

int RoomList::EventSizeChanged() {
  if (m_list != nullptr) menu::CalcLayout(m_game, m_list);
  return 1;
}

void RoomList::UpdateRooms() {
  if (m_list == nullptr || m_template == nullptr) {
    m_game.Log("lobby UpdateRooms: the page has no room list or row template");
    return;
  }
  // Rows are kept in m_room_items and used again for whichever room now has their place, so the
  // pool only grows to the largest number of rooms seen. Detaching them all first also removes the
  // rows of rooms that are gone.
  m_list->DetachAllChildren();
  LanRoomService& rooms = Rooms(m_game);
  const int count = std::max(rooms.CountListedRooms(), 0);
  m_shown = 0;
  for (int i = 1; i <= count; ++i) {
    // The service counts rooms from 0, the loop from 1. The list ends at the first bad entry
    // instead of skipping it, so that row n still stands for room n. With four rooms and the third
    // one bad, two rows are shown, m_shown is 2, and UpdateRoom(2) is refused.
    if (!rooms.ReadListedRoom(i - 1, m_room_info) || !IsListableRoom(m_room_info)) {
      m_game.Log("lobby UpdateRooms: listed room " + std::to_string(i - 1) + " is not a room, not shown");
      break;
    }
    if (m_room_items.size() < static_cast<std::size_t>(i)) {
      Widget* row = m_template->CloneInto(*m_list);
      if (row == nullptr) break;
      row->SetShown(true);
      menu::SetListBox(m_game, row->FindChild("btn_lobby_join_room"), m_list);
      m_room_items.push_back(row);
    }
    Widget* row = m_room_items[static_cast<std::size_t>(i - 1)];
    if (auto* info = dynamic_cast<RoomInfo*>(row->GetBehaviour())) {
      info->SetRoomInfo(i - 1, m_room_info.title, m_room_info.track, m_room_info.mode, m_room_info.playercount,
                        m_room_info.playertotal, m_room_info.level);
    }
    m_list->AttachChild(*row);
    m_shown = static_cast<std::size_t>(i);
  }
  menu::CalcLayout(m_game, m_list);
}

// Refills one row in place, without a new layout. The check against m_shown and not the pool's
// size keeps it off rows that are only being kept for later.
void RoomList::UpdateRoom(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_shown) return;
  if (!Rooms(m_game).ReadListedRoom(index, m_room_info) || !IsListableRoom(m_room_info)) return;
  if (auto* info = dynamic_cast<RoomInfo*>(m_room_items[static_cast<std::size_t>(index)]->GetBehaviour())) {
    info->SetRoomInfo(index, m_room_info.title, m_room_info.track, m_room_info.mode, m_room_info.playercount,
                      m_room_info.playertotal, m_room_info.level);
  }
}

int RoomList::Event_OnDesktop(const Message& m) {
  if (m.name == room_message::kRefreshRoom) {
    UpdateRooms();
    return 1;
  }
  if (m.name == room_message::kRefreshRoomInfo) {
    // NaN, fractions, negative numbers and anything from 6000 up are dropped before the cast to
    // int. UpdateRoom then tests the index against the rows really shown.
    if (std::isfinite(m.p0) && m.p0 == std::floor(m.p0) && m.p0 >= 0 && m.p0 < kMaxSeats * 1000) {
      UpdateRoom(static_cast<int>(m.p0));
    }
    return 1;
  }
  if (m.name == room_message::kPreJoinRoom) {
    // Holds back the scans while a join is under way; Update lifts this after the pause. The
    // answer 0 leaves the message to other listeners.
    m_bDetect = false;
    m_time = 0;
    return 0;
  }
  if (m.name == room_message::kJoinRoomFailed) {
    OpenTip(m_game, OnlineGameTip::OGT_JOIN_ROOM_FAILED);
    return 1;
  }
  if (m.name == room_message::kUserUpdate) {
    // Only a device that is in a room has joined one.
    if (Rooms(m_game).LocalSeat() < 0) return 0;
    m_game.ui.Close("page_roomlist");
    m_game.ui.OpenDialog("page_room");
    return 1;
  }
  return 0;
}

int RoomList::Event_CreateRoom(const Message&) {
  Sound(m_game.ui_sound.ui_button_start);
  m_game.ui.Close("page_roomlist");
  m_game.ui.OpenDialog("page_lobbly");
  return 1;
}

int RoomList::Event_Close(const Message&) {
  m_game.ui.Close("page_roomlist");
  Sound(m_game.ui_sound.ui_back);
  return 1;
}

// --- Room row ---

RoomInfo::RoomInfo(Game& game) : MenuBehaviour(game) { On("btn_lobby_join_room", &RoomInfo::Event_JoinRoom); }

void RoomInfo::SetRoomInfo(int index, std::string_view name, double map, double mode, double count, double total,
                           double level) {
  // The index is the service's own, from 0, and is what Event_JoinRoom passes back. It has to be
  // set again at each refill, because the same row can stand for another room after an update.
  m_index = index;
  m_level = level >= 1 && level <= 4 ? static_cast<int>(level) : 0;
  ShowTyped(Child("text_lobby_room_name"), name, kTypedTextStyle);
  if (Widget* players = Child("lobby_room_player_total"))
    players->ShowPlainText(NumberText(count) + "/" + NumberText(total));
  const City* city = CityOfTrack(m_game, map);
  Key(Child("text_lobby_room_city"), city != nullptr ? std::string_view(city->title) : std::string_view{});
  Key(Child("text_lobby_room_mode"), ModeTitle(mode));
  Key(Child("img_level"), ClassKey(level));
}

int RoomInfo::Event_JoinRoom(const Message&) {
  m_racerinfo.vip = m_game.currency.m_vip_lv;
  // A room takes only cars of its own class. With a class 2 car and a class 3 room the player gets
  // the mismatch tip and no request is sent.
  if (CurrentClass(m_game) != m_level) {
    m_game.ui.m_online_game_tip = OnlineGameTip::OGT_DISMATCH_LEVEL;
    Sound(m_game.ui_sound.ui_back);
    m_game.ui.OpenDialog("page_wlanmiss");
    return 1;
  }
  m_racerinfo = CurrentRacer(m_game, m_racerinfo);
  // Only asks to enter. The room page opens when the user update message reaches RoomList and this
  // device has a seat.
  Rooms(m_game).EnterRoom(m_index, m_racerinfo);
  Sound(m_game.ui_sound.ui_button_start);
  return 1;
}

// --- Room creation ---

CreateLan::CreateLan(Game& game) : MenuBehaviour(game) {
  On("btn_london", &CreateLan::Event_London);
  On("btn_chicago", &CreateLan::Event_Chicago);
  On("btn_tokyo", &CreateLan::Event_Tokyo);
  On("btn_hawaii", &CreateLan::Event_Hawaii);
  On("btn_cairo", &CreateLan::Event_Cairo);
  On("btn_aomen", &CreateLan::Event_Aomen);
  On("btn_chengdu", &CreateLan::Event_Chengdu);
  On("btn_paris", &CreateLan::Event_Paris);
  On("btn_arizona", &CreateLan::Event_Arizona);
  On("btn_lobby_classic", &CreateLan::Event_Classic);
  On("btn_lobby_1vs1", &CreateLan::Event_1VS1);
  On("btn_lobby_elimination", &CreateLan::Event_Elimination);
  On("btn_trafic_busy", &CreateLan::Event_TraficBusy);
  On("btn_trafic_normal", &CreateLan::Event_TraficNormal);
  On("btn_trafic_clear", &CreateLan::Event_TraficClear);
  On("btn_create_lan", &CreateLan::Event_CreateRoom);
  On("btn_create_lan_close", &CreateLan::Event_Close);
}

int CreateLan::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_list = Child("lobby_track_listbox");
  m_bar = Child("cities_scrollbar");
  m_create = Child("btn_create_lan");
  return 1;
}

int CreateLan::EventActive() {
  // The class follows from the current car, so these buttons only display it and take no input.
  for (std::string_view name : {"btn_class_c", "btn_class_b", "btn_class_a", "btn_class_s"}) {
    if (Widget* button = Child(name)) button->EnableInput(false, false);
  }
  if (m_list != nullptr && m_bar != nullptr) menu::LinkScrollBar(m_game, m_list, m_bar);
  // The buttons are found before the list lets go of them.
  Widget* buttons[9] = {};
  // kCityButtons and OnlineGameCity are read with the same index, so both need the same city
  // order.
  for (std::size_t i = 0; i < 9; ++i) buttons[i] = Child(kCityButtons[i]);
  if (m_list != nullptr) m_list->DetachAllChildren();
  int open = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    Widget* button = buttons[i];
    const std::string_view key = OnlineGameCity[i];
    const racecore::City* city = m_game.CityInfo.Find(key);
    if (button == nullptr || city == nullptr) continue;
    if (m_list != nullptr) m_list->AttachChild(*button);
    const bool unlocked = m_game.record_level.IsCityUnlock(key);
    // The row number is added to "btn_lock_1", so the first city has "btn_lock_11" and the ninth
    // "btn_lock_19".
    Show(button->FindChild("btn_lock_1" + std::to_string(i + 1)), !unlocked);
    Greyed(button, unlocked, false);
    if (!unlocked) continue;
    ++open;
    // Track 0 means that no city has been chosen yet, and the first open one is taken. A choice
    // from an earlier visit is kept.
    if (m_room_info.track == 0) {
      m_room_info.track = city->num;
      menu::SetCheck(m_game, button, true, false);
    }
  }
  if (m_list != nullptr) menu::CalcLayout(m_game, m_list);
  Greyed(m_create, open > 0, false);
  // Any mode other than these two marks the classic button; the traffic choice below likewise
  // falls back to normal.
  const std::string_view mode = m_room_info.mode == MODE_PK       ? "btn_lobby_1vs1"
                                : m_room_info.mode == MODE_TAOTAI ? "btn_lobby_elimination"
                                                                  : "btn_lobby_classic";
  menu::SetCheck(m_game, Child(mode), true, false);
  Greyed(Child("btn_lobby_elimination"), false, false);
  m_room_info.level = CurrentClass(m_game);
  static constexpr std::string_view kClasses[4] = {"btn_class_c", "btn_class_b", "btn_class_a", "btn_class_s"};
  if (m_room_info.level >= 1 && m_room_info.level <= 4) {
    menu::SetCheck(m_game, Child(kClasses[static_cast<int>(m_room_info.level) - 1]), true, false);
  }
  const std::string_view trafic = m_room_info.trafic == TRAFIC_CLEAR  ? "btn_trafic_clear"
                                  : m_room_info.trafic == TRAFIC_BUSY ? "btn_trafic_busy"
                                                                      : "btn_trafic_normal";
  menu::SetCheck(m_game, Child(trafic), true, false);
  return 1;
}

int CreateLan::City(int position) {
  Sound(m_game.ui_sound.ui_tag);
  // Positions count from 1, as the handlers pass them, and have to lie within OnlineGameCity. A
  // locked or unknown city leaves the earlier track in place.
  const std::string_view key = OnlineGameCity[static_cast<std::size_t>(position - 1)];
  if (const racecore::City* city = m_game.CityInfo.Find(key);
      city != nullptr && m_game.record_level.IsCityUnlock(key)) {
    m_room_info.track = city->num;
  }
  return 1;
}

int CreateLan::Trafic(int density) {
  Sound(m_game.ui_sound.ui_tag);
  m_room_info.trafic = density;
  return 1;
}

int CreateLan::Event_Classic(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  m_room_info.mode = MODE_NORMAL;
  return 1;
}

int CreateLan::Event_1VS1(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  m_room_info.mode = MODE_PK;
  return 1;
}

// Elimination rooms can't be chosen; the button is greyed.
int CreateLan::Event_Elimination(const Message&) { return 1; }

int CreateLan::Event_CreateRoom(const Message&) {
  m_racerinfo = CurrentRacer(m_game, m_racerinfo);
  m_game.Log("createlan: room " + m_room_info.title + " track " + NumberText(m_room_info.track) + " mode " +
             NumberText(m_room_info.mode));
  // The track stays 0 as long as no city is open, the same case in which the create button is
  // greyed.
  if (m_room_info.track < 1) {
    m_game.Log("createlan: no city opened, no room");
    return 1;
  }
  // Read again at the press, so the room gets the class of the car that is sent along with it. A
  // class outside 1 to 4 has no key to show and makes no room.
  m_room_info.level = CurrentClass(m_game);
  if (m_room_info.level < 1 || m_room_info.level > 4) {
    m_game.Log("createlan: the current car has no class 1 to 4, no room");
    return 1;
  }
  // The room is requested before the room page opens, since that page reads the joined room and
  // its seats as soon as it is active.
  Rooms(m_game).HostRoom(m_room_info, m_racerinfo);
  m_game.ui.Close("page_lobbly");
  m_game.ui.OpenDialog("page_room");
  Sound(m_game.ui_sound.ui_button_start);
  return 1;
}

int CreateLan::Event_Close(const Message&) {
  m_game.ui.Close("page_lobbly");
  Sound(m_game.ui_sound.ui_back);
  m_game.ui.OpenDialog("page_roomlist");
  return 1;
}

int CreateLan::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

// --- Room ---

LanRoom::LanRoom(Game& game) : MenuBehaviour(game) {
  On("btn_start_room", &LanRoom::Event_StartRoom);
  On("btn_leave_room", &LanRoom::Event_LeaveRoom);
  On("Desktop", &LanRoom::Event_OnDesktop);
  On("btn_player1", &LanRoom::Event_Player1);
  On("btn_player2", &LanRoom::Event_Player2);
  On("btn_player3", &LanRoom::Event_Player3);
  On("btn_player4", &LanRoom::Event_Player4);
  On("btn_player5", &LanRoom::Event_Player5);
  On("btn_player6", &LanRoom::Event_Player6);
}

int LanRoom::EventInit(int /*id*/, double /*p0*/, double /*p1*/) { return 1; }

int LanRoom::EventActive() {
  LanRoomService& rooms = Rooms(m_game);
  m_bStarted = false;
  // Undoes the block that Event_StartRoom puts on the whole page. It has to come before the start
  // button is greyed, because enabling all children afterwards would give a guest a working
  // button.
  if (Widget* self = GetWidget()) self->EnableInput(true, true);
  UpdateUsers();
  // m_room_info is kept beyond this method: the start notice and the choice of the online level
  // both use the room read here.
  if (!rooms.ReadJoinedRoom(m_room_info)) m_game.Log("room: this device is in no room");
  ShowTyped(Child("text_host_var"), m_room_info.title, kTypedTextStyle);
  Key(Child("text_mode_var"), ModeTitle(m_room_info.mode));
  Key(Child("text_class_mode"), ClassKey(m_room_info.level));
  const City* city = CityOfTrack(m_game, m_room_info.track);
  Key(Child("room_city_name"), city != nullptr ? std::string_view(city->title) : std::string_view{});
  Key(Child("room_city_img"), city != nullptr ? std::string_view(city->track) : std::string_view{});
  Greyed(Child("btn_start_room"), rooms.IsRoomHost(), true);
  const int seat = rooms.LocalSeat();
  if (seat >= 0 && rooms.ReadSeat(seat, m_player_info)) UpdateCarInfo(m_player_info.carname);
  m_game.EventNotice("lan_enter");
  return 1;
}

void LanRoom::UpdateUsers() {
  LanRoomService& rooms = Rooms(m_game);
  const int count = std::clamp(rooms.CountSeats(), 0, kMaxSeats);
  // All six seats go back to the waiting text and a disabled button before the taken ones are
  // filled, so a player who has left disappears.
  for (int n = 1; n <= kMaxSeats; ++n) {
    if (Widget* slot = Child("text_player" + std::to_string(n) + "_name")) {
      slot->ShowUtf8Text("");
      slot->ShowKey("dengdai");
    }
    if (auto* button = dynamic_cast<controls::Button*>(Child("btn_player" + std::to_string(n)) != nullptr
                                                           ? Child("btn_player" + std::to_string(n))->GetBehaviour()
                                                           : nullptr)) {
      button->Enable(false);
    }
  }
  for (int n = 1; n <= count; ++n) {
    // Seat n of the page is n - 1 in the service. A seat that can't be read keeps its waiting
    // state, and the ones after it are still shown.
    if (!rooms.ReadSeat(n - 1, m_player_info)) continue;
    if (Widget* slot = Child("text_player" + std::to_string(n) + "_name")) {
      slot->ShowKey("");
      ShowTyped(slot, m_player_info.name, kMemberNameStyle);
    }
    Widget* buttonWidget = Child("btn_player" + std::to_string(n));
    if (auto* button =
            buttonWidget != nullptr ? dynamic_cast<controls::Button*>(buttonWidget->GetBehaviour()) : nullptr) {
      button->Enable(true);
    }
  }
}

void LanRoom::UpdateCarInfo(std::string_view carname) {
  const std::optional<int> index = m_game.property_car.GetCarIndexByName(carname);
  const CarRow* row = index ? m_game.property_car.Row(*index) : nullptr;
  // The name comes from a seat, so it may be missing from this game's catalogue. In that case the
  // picture and name already shown stay.
  if (row == nullptr) {
    m_game.Log("room UpdateCarInfo: no car of that key in the catalogue, nothing shown");
    return;
  }
  Key(Child("room_car_image"), row->icon);
  Key(Child("room_car_name"), row->name);
}

int LanRoom::Player(int n) {
  if (m_bStarted) return 1;
  LanRoomService& rooms = Rooms(m_game);
  // The number of seats is checked at the press, since a player may have left after the button was
  // enabled.
  if (rooms.CountSeats() >= n && rooms.ReadSeat(n - 1, m_player_info)) UpdateCarInfo(m_player_info.carname);
  return 1;
}

int LanRoom::Event_StartRoom(const Message&) {
  LanRoomService& rooms = Rooms(m_game);
  // m_bStarted lets a start through once: a second press can neither pay nor launch again. Guests
  // are turned away here as well as by the greyed button.
  if (m_bStarted || !rooms.IsRoomHost()) return 1;
  RecordRacer& racer = m_game.record_racer;
  // With a limit of 3, the starts made at counts 0, 1 and 2 are free, and the one at count 3 costs
  // 10 crystals. With only 9 crystals the method ends before anything has changed.
  if (m_game.channel.m_bIapChina && racer.m_lan_start_count >= racer.m_lan_start_limit) {
    if (m_game.currency.GetCrystal() < kPaidStart) return 1;
    m_game.currency.AddCrystal(-kPaidStart);
  }
  // The start is counted and saved, together with any payment, before the race launches, so
  // leaving the game during the race doesn't give it back.
  ++racer.m_lan_start_count;
  m_game.Save();
  rooms.LaunchRace();
  m_bStarted = true;
  if (Widget* self = GetWidget()) self->EnableInput(false, true);
  const City* city = CityOfTrack(m_game, m_room_info.track);
  m_game.EventNotice("lan_start",
                     (city != nullptr ? city->key : std::string("?")) + "_Mode:" + NumberText(m_room_info.mode) +
                         "_Rank:" + NumberText(m_room_info.level) + "_Player:" + std::to_string(rooms.CountSeats()));
  return 1;
}

int LanRoom::Event_LeaveRoom(const Message&) {
  // After the launch neither the button nor the back key leaves the room; the page then waits for
  // a message to move it on.
  if (m_bStarted) return 1;
  m_game.ui.Close("page_room");
  Sound(m_game.ui_sound.ui_back);
  Rooms(m_game).ExitRoom();
  m_game.ui.OpenDialog("page_roomlist");
  return 1;
}

int LanRoom::EventKeyUp(int key) {
  if (key == kBackKey) Event_LeaveRoom(Message{});
  return 1;
}

int LanRoom::Event_OnDesktop(const Message& m) {
  if (m.name == room_message::kStartLoading) {
    m_game.ui.Close("page_room");
    Sound(m_game.ui_sound.ui_button_start);
    // Sent to host and guests alike, so each device picks the level from the room it has read. The
    // lobby frame is closed only after this succeeds, because the room list is opened again on
    // failure.
    if (!m_game.levelinfo.SelectOnlineLevel(m_room_info)) {
      // A race this game can't select is no race: back to the list.
      Rooms(m_game).ExitRoom();
      m_game.ui.OpenDialog("page_roomlist");
      return 1;
    }
    m_game.ui.Close("Racing_model");
    m_game.ui.OpenWindow("start_page");
    return 1;
  }
  if (m.name == room_message::kUserUpdate) {
    UpdateUsers();
    return 1;
  }
  // Unlike Event_LeaveRoom, this doesn't call ExitRoom: it only brings the page in line with a
  // room that has already ended.
  if (m.name == room_message::kOnConnectionLost || m.name == room_message::kQuitRoom) {
    m_game.ui.Close("page_room");
    Sound(m_game.ui_sound.ui_back);
    m_game.ui.OpenDialog("page_roomlist");
    return 1;
  }
  return 0;
}

// --- Network tip ---

LanGameTip::LanGameTip(Game& game) : MenuBehaviour(game) {
  On("btn_ok_langametip", &LanGameTip::Event_Close);
  On("btn_close_langametip", &LanGameTip::Event_Close);
}

int LanGameTip::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_cjtip", false, true);
  const int code = m_game.ui.m_online_game_tip;
  // Codes count from 1 and are used as index code - 1, so 0 and anything above the table's size
  // have to be replaced before the lookup.
  if (code < 1 || code > static_cast<int>(m_tip_symbol.size())) {
    m_game.Log("langametip: no tip of code " + std::to_string(code) + ", the disconnect tip shown");
    m_tip_id = OnlineGameTip::OGT_DISCONNECT;
  } else {
    m_tip_id = code;
  }
  Key(Child("st_langametip"), m_tip_symbol[static_cast<std::size_t>(m_tip_id - 1)]);
  // Cleared at each activation, so a car index counts only if it is set while the tip is open, and
  // an old one can't move the garage later.
  m_returnToCarIndex = 0;
  return 1;
}

int LanGameTip::EventKeyUp(int key) {
  if (key == kBackKey) Event_Close(Message{});
  return 1;
}

int LanGameTip::Event_Close(const Message&) {
  m_game.ui.Close("page_wlanmiss");
  Sound(m_game.ui_sound.battle_ui_button);
  if (LanGameTipDelegate* delegate = m_delegate) {
    // Cleared before the call, so the delegate hears of one tip only and can register itself again
    // from inside OnLanGameTip. It gets the tip actually shown, which for an unknown code is the
    // disconnect tip.
    m_delegate = nullptr;
    delegate->OnLanGameTip(m_tip_id);
  }
  // 0 means there is no car to return to. Otherwise the garage, if it is open, turns to that car,
  // and the online page is closed in either case.
  if (m_returnToCarIndex > 0) {
    const int car = m_returnToCarIndex;
    m_returnToCarIndex = 0;
    if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>("Shenya", "garage", "SetCarByIndex")) {
      garage->SetCarByIndex(car);
    }
    m_game.ui.Close("duoren_main");
  }
  return 1;
}

}  // namespace racecore
