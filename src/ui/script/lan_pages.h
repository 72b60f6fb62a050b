#pragma once
// The LAN pages: the online mode chooser "race_model", the room list
// "page_roomlist" with its rows, the room creation dialog "page_lobbly", the
// room "page_room" and the network tip "page_wlanmiss". What they read from
// the room service came from other devices and is checked again here.

#include <string>
#include <vector>

#include "host/room_service.h"
#include "ui/script/menu_page.h"
#include "ui/script/page_ops.h"

namespace racecore {

// "race_model": LAN rooms or online events.
class RaceModel : public MenuBehaviour {
 public:
  explicit RaceModel(Game& game);
  int EventActive() override;
  int EventKeyUp(int key) override;
  int Event_Lan_Battle(const Message& m);
  int Event_Wan_Battle(const Message& m);
  int Event_Close(const Message& m);
};

// "page_roomlist" (behaviour "lobby"): the rooms the service finds, kept
// fresh by scanning every 1.2 s while open.
class RoomList : public MenuBehaviour {
 public:
  explicit RoomList(Game& game);
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double elapsed) override;
  int EventKeyUp(int key) override;
  int EventSizeChanged() override;
  // Rebuilds the rows from the listed rooms; rows beyond the count stay built.
  void UpdateRooms();
  // Shows listed room `index` again in its row; nothing for a row not shown.
  void UpdateRoom(int index);
  int Event_CreateRoom(const Message& m);
  int Event_Close(const Message& m);
  int Event_OnDesktop(const Message& m);

  double m_time = 0;
  double m_Interval = 1.2;
  bool m_bDetect = true;
  std::vector<Widget*> m_room_items;
  RoomRecord m_room_info{1, 1, 0, "room", 1, 0, 0};

 private:
  static constexpr double kPauseAfterJoin = 30;
  // Rows shown now (the first ones of m_room_items).
  std::size_t m_shown = 0;
  Widget* m_list = nullptr;
  Widget* m_template = nullptr;
  Widget* m_icon = nullptr;
};

// A row of the room list (behaviour "roominfo"): one listed room and its
// join button, which admits only a current car of the room's class.
class RoomInfo : public MenuBehaviour {
 public:
  explicit RoomInfo(Game& game);
  void SetRoomInfo(int index, std::string_view name, double map, double mode, double count, double total, double level);
  int Event_JoinRoom(const Message& m);

  int m_index = 0;
  int m_level = 1;
  RacerRecord m_racerinfo;
};

// "page_lobbly" (behaviour "createlan"): hosts a room in an opened city.
class CreateLan : public MenuBehaviour {
 public:
  explicit CreateLan(Game& game);
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  int Event_London(const Message&) { return City(1); }
  int Event_Chicago(const Message&) { return City(2); }
  int Event_Tokyo(const Message&) { return City(3); }
  int Event_Hawaii(const Message&) { return City(4); }
  int Event_Cairo(const Message&) { return City(5); }
  int Event_Aomen(const Message&) { return City(6); }
  int Event_Chengdu(const Message&) { return City(7); }
  int Event_Paris(const Message&) { return City(8); }
  int Event_Arizona(const Message&) { return City(9); }
  int Event_Classic(const Message& m);
  int Event_1VS1(const Message& m);
  int Event_Elimination(const Message& m);
  int Event_TraficBusy(const Message&) { return Trafic(2); }
  int Event_TraficNormal(const Message&) { return Trafic(1); }
  int Event_TraficClear(const Message&) { return Trafic(0); }
  int Event_CreateRoom(const Message& m);
  int Event_Close(const Message& m);

  RoomRecord m_room_info{1, 0, 1, "room", 1, 0, 0};
  RacerRecord m_racerinfo;

  // The city buttons in the list's order.
  static constexpr std::string_view kCityButtons[9] = {"btn_london",  "btn_chicago", "btn_tokyo",
                                                       "btn_hawaii",  "btn_cairo",   "btn_aomen",
                                                       "btn_chengdu", "btn_paris",   "btn_arizona"};

 private:
  // Position 1 to 9 in the list's order.
  int City(int position);
  int Trafic(int density);
  Widget* m_list = nullptr;
  Widget* m_bar = nullptr;
  Widget* m_create = nullptr;
};

// "page_room" (behaviour "room"): the joined or hosted room, its members and
// the car of one of them; the host starts the race here.
class LanRoom : public MenuBehaviour {
 public:
  explicit LanRoom(Game& game);
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventKeyUp(int key) override;
  void UpdateUsers();
  // Shows a car by key; nothing for a key the catalogue lacks.
  void UpdateCarInfo(std::string_view carname);
  int Event_StartRoom(const Message& m);
  int Event_LeaveRoom(const Message& m);
  int Event_OnDesktop(const Message& m);
  int Event_Player1(const Message&) { return Player(1); }
  int Event_Player2(const Message&) { return Player(2); }
  int Event_Player3(const Message&) { return Player(3); }
  int Event_Player4(const Message&) { return Player(4); }
  int Event_Player5(const Message&) { return Player(5); }
  int Event_Player6(const Message&) { return Player(6); }

  RoomRecord m_room_info{1, 1, 1, "room", 1, 0, 0};
  SeatRecord m_player_info{"audi", "player"};

 private:
  int Player(int n);
  // After the start nothing on the page reacts until it opens again.
  bool m_bStarted = false;
};

// "page_wlanmiss" (behaviour "langametip"): the network tip of one
// OnlineGameTip code, with a delegate told when it closes or a car the
// garage shows afterwards.
class LanGameTip : public MenuBehaviour, public NetworkTipOps {
 public:
  explicit LanGameTip(Game& game);
  int EventActive() override;
  int EventKeyUp(int key) override;
  int Update(double) override { return 1; }
  void SetDelegate(LanGameTipDelegate* delegate) override { m_delegate = delegate; }
  void SetReturnCarIndex(int index) override { m_returnToCarIndex = index; }
  int Event_Close(const Message& m);

  std::vector<std::string> m_tip_symbol{"wlan_network_lost", "wlan_join_class_fail", "wlan_join_fail"};
  int m_tip_id = 1;
  LanGameTipDelegate* m_delegate = nullptr;
  int m_returnToCarIndex = 0;
};

}  // namespace racecore
