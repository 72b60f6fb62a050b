// The LAN room pages and the room service's rules: the room list's rows and
// scans, joins of another class, the creation dialog's cities, the room's
// member slots and start, and peer input refused where it enters.

#include <algorithm>

#include "online/lan_support.h"
#include "scripts/lan_checks.h"
#include "scripts/system_event.h"

namespace racecore::online_test {
namespace {

using menus_test::KeyOf;
using menus_test::Mark;
using menus_test::NamesSince;
using menus_test::NoticesSince;

// A room that is valid unless the arguments make it otherwise: one player in it, and places for
// two in MODE_PK or six in other modes. Tests of a single rule start from this and change one
// value.
RoomRecord Room(double track, double level = 1, double mode = MODE_NORMAL) {
  return RoomRecord{mode, track, TRAFIC_NORMAL, "room", level, 1, mode == MODE_PK ? 2.0 : 6.0};
}

// The first car of a class made the owned, current car.
void UseCarOfClass(Session& s, int carClass) {
  PropertyCar& cars = s.game.property_car;
  for (int i = 1; i <= cars.GetCarCount(); ++i) {
    // Cars count from 1, and the first match in table order wins.
    if (cars.Row(i)->level != carClass) continue;
    // The car is unlocked before it becomes the current one. A car without a record is still
    // selected, only without the unlock.
    if (CarRecord* record = s.game.record_car.GetRecord(i)) record->unlock = true;
    cars.SetCurCar(i);
    return;
  }
  // Reached only when no car matches. The failure is recorded but does not stop the caller, which
  // goes on with the car it had.
  ADD_FAILURE() << "no car of class " << carClass;
}

// Counts the rows attached to the list widget. This can be less than m_room_items, which also
// keeps detached rows for reuse. A missing list counts as 0.
std::size_t ListRows(Session& s) {
  headless::HeadlessWidget* list = menus_test::Control(s, "page_roomlist", "lobby_roomlist");
  return list != nullptr ? list->Children().size() : 0;
}

// --- Room list ---

TEST(RoomList, FiveRoomsThenThreeDetachTheLastRowsAndReuseThemLater) {
  auto s = Device(nullptr, 1);
  headless::HeadlessRooms& rooms = s->bridge.RoomsStandIn();
  rooms.SetListedRooms({Room(1), Room(2), Room(3), Room(4), Room(5)});
  s->game.ui.OpenWindow("page_roomlist");
  auto* list = BehaviourOf<RoomList>(*s, "page_roomlist");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->m_room_items.size(), 5u);
  EXPECT_EQ(ListRows(*s), 5u);
  // A copy of the pointers taken before the list shrinks, so that the same widgets can be
  // recognised later.
  const std::vector<Widget*> built = list->m_room_items;

  rooms.SetListedRooms({Room(1), Room(2), Room(3)});
  // Setting the listed rooms does not touch the page; the rows follow when this message arrives.
  s->pages.PostRootMessage("RefreshRoom", 0, 0);
  EXPECT_EQ(ListRows(*s), 3u);
  EXPECT_EQ(built[3]->WidgetParent(), nullptr) << "row 4 is detached, kept for reuse";
  EXPECT_EQ(built[4]->WidgetParent(), nullptr);

  rooms.SetListedRooms({Room(1), Room(2), Room(3), Room(4), Room(5)});
  s->pages.PostRootMessage("RefreshRoom", 0, 0);
  // The vectors hold pointers, so equality means the same widgets in the same order, not just
  // equal contents.
  EXPECT_EQ(list->m_room_items, built) << "the rows come back, none made anew";
  EXPECT_EQ(ListRows(*s), 5u);
  EXPECT_EQ(KeyOf(*s, "page_roomlist", "text_lobby_room_city"), "event_city_london");
}

TEST(RoomList, ARefreshOfARowNotShownShowsNothing) {
  auto s = Device(nullptr, 1);
  s->bridge.RoomsStandIn().SetListedRooms({Room(1)});
  s->game.ui.OpenWindow("page_roomlist");
  // No RefreshRoom follows this, so three rooms are listed while the page still has one row.
  s->bridge.RoomsStandIn().SetListedRooms({Room(1), Room(2), Room(3)});
  // Row 2 is listed but has no widget yet, and -1 lies before the first. Converting 1e300 or NaN
  // to an integer is undefined in C++, so the row has to be checked while it is still a double.
  for (double row : {2.0, -1.0, 1e300, std::nan("")}) s->pages.PostRootMessage("RefreshRoomInfo", row, 0);
  EXPECT_EQ(BehaviourOf<RoomList>(*s, "page_roomlist")->m_room_items.size(), 1u);
}

TEST(RoomList, ScansAtOnceThenEveryOnePointTwoSecondsAndPausesThirtyAfterAJoinIsTaken) {
  LanHub hub;
  auto s = Device(&hub, 1);
  // Set before the page opens, so that the scan made at once is counted too.
  const std::size_t mark = Mark(*s);
  s->game.ui.OpenWindow("page_roomlist");
  std::vector<double> times;
  // Rebuilds the list from the same mark on each call, so its size is the total since the page
  // opened and not the number of new scans.
  auto scans = [&] {
    times.clear();
    for (const headless::HostCall& call : menus_test::CallsSince(*s, mark, "room scan")) times.push_back(call.time);
  };
  // Scans are due at 0, 1.2 and 2.4 seconds; the next, at 3.6, lies outside the 2.5 that are run.
  s->RunSeconds(2.5, kFrame);
  scans();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[1] - times[0], 1.2, 0.02);
  // The tolerance is twice that of a single interval, since both intervals may end a little late
  // on a frame boundary.
  EXPECT_NEAR(times[2] - times[0], 2.4, 0.04);
  s->pages.PostRootMessage("PreJoinRoom", 0, 0);
  // This stops just inside the pause of 30 seconds. The further 0.3 brings it to 30.2, past the
  // end but short of another interval of 1.2, so exactly one more scan is due.
  s->RunSeconds(29.9, kFrame);
  scans();
  EXPECT_EQ(times.size(), 3u) << "no scan for 30 s after the join was taken up";
  s->RunSeconds(0.3, kFrame);
  scans();
  EXPECT_EQ(times.size(), 4u) << "scanning resumes";
}

TEST(RoomList, AJoinWithACarOfAnotherClassShowsTheTipAndAsksNothing) {
  auto s = Device(nullptr, 1);
  // The room is of class 2 and the car of class 3.
  s->bridge.RoomsStandIn().SetListedRooms({Room(1, 2)});
  UseCarOfClass(*s, 3);
  s->game.ui.OpenWindow("page_roomlist");
  const std::size_t mark = Mark(*s);
  auto* row = dynamic_cast<RoomInfo*>(BehaviourOf<RoomList>(*s, "page_roomlist")->m_room_items[0]->GetBehaviour());
  ASSERT_NE(row, nullptr);
  // The handler is called directly with an empty message, so the row must know its room by itself.
  // The refusal happens before any join request, and the list stays open with the tip.
  row->Event_JoinRoom(Message{});
  EXPECT_TRUE(s->IsOpen("page_wlanmiss"));
  EXPECT_EQ(KeyOf(*s, "page_wlanmiss", "st_langametip"), "wlan_join_class_fail");
  EXPECT_TRUE(NamesSince(*s, mark, "room join").empty());
  EXPECT_TRUE(s->IsOpen("page_roomlist"));
}

TEST(RoomList, UserUpdateOpensTheRoomOnlyForADeviceInARoom) {
  LanHub hub;
  auto s = Device(&hub, 1);
  s->game.ui.OpenWindow("page_roomlist");
  // The device is on the hub but has joined nothing, so the message alone must not open the room
  // page.
  s->pages.PostRootMessage("UserUpdate", 0, 0);
  EXPECT_FALSE(s->IsOpen("page_room"));
  EXPECT_TRUE(s->IsOpen("page_roomlist"));
}

// --- Room creation ---

TEST(CreateLan, OnlyChicagoOpenPreselectsTrackFourAndGreysTheOthers) {
  auto s = Device(nullptr, 1);
  // The city is opened before the dialog, which picks its preselected track from the cities open
  // at that moment.
  OpenCity(*s, "chicago");
  s->game.ui.OpenDialog("page_lobbly");
  auto* create = BehaviourOf<CreateLan>(*s, "page_lobbly");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->m_room_info.track, 4);
  headless::HeadlessWidget* london = menus_test::Control(*s, "page_lobbly", "btn_london");
  ASSERT_NE(london, nullptr);
  EXPECT_FALSE(london->IsInputEnabled());
  // A greyed city both refuses touch and has its tint lowered to 0.4.
  EXPECT_DOUBLE_EQ(london->Tint()[0], 0.4);
  EXPECT_TRUE(menus_test::Shown(*s, "page_lobbly", "btn_lock_11"));
  EXPECT_FALSE(menus_test::Shown(*s, "page_lobbly", "btn_lock_12")) << "Chicago, second in the list, is open";
  EXPECT_FALSE(menus_test::Control(*s, "page_lobbly", "btn_lobby_elimination")->IsInputEnabled());
}

TEST(CreateLan, NoCityOpenGreysTheCreateButton) {
  auto s = Device(nullptr, 1);
  s->game.ui.OpenDialog("page_lobbly");
  EXPECT_FALSE(menus_test::Control(*s, "page_lobbly", "btn_create_lan")->IsInputEnabled());
  // Track 0 means that nothing is chosen. A room with track 0 is not listable, as the range test
  // at the end shows, so the create button has to stay off.
  EXPECT_EQ(BehaviourOf<CreateLan>(*s, "page_lobbly")->m_room_info.track, 0);
}

TEST(CreateLan, ParisHostsTrackSevenListedUnderItsTitle) {
  LanRig lan(2);
  // The city is unlocked under the name bali, while its button and its title say paris. Both names
  // mean the same city here.
  OpenCity(lan[0], "bali");
  lan[0].game.ui.OpenDialog("page_lobbly");
  lan[0].Click("page_lobbly", "btn_paris");
  EXPECT_EQ(BehaviourOf<CreateLan>(lan[0], "page_lobbly")->m_room_info.track, 7);
  lan[0].Click("page_lobbly", "btn_create_lan");
  ASSERT_TRUE(lan[0].IsOpen("page_room")) << ::testing::PrintToString(lan[0].LogLines());
  lan[1].game.ui.OpenWindow("page_roomlist");
  // The second device learns of the room only as the rig runs, so the test waits for the listing,
  // up to a limit of 120.
  ASSERT_TRUE(lan.RunUntil([&] { return lan[1].game.bridge.Rooms().CountListedRooms() == 1; }, 120));
  // One more frame lets the page take up the listed room before its row is read.
  lan.Frame();
  EXPECT_EQ(KeyOf(lan[1], "page_roomlist", "text_lobby_room_city"), "event_city_paris");
  EXPECT_EQ(KeyOf(lan[0], "page_room", "room_city_name"), "event_city_paris");
}

// --- Room ---

TEST(Room, ThreeMembersFillThreeSlotsAndLeaveTheOthersWaiting) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  Session& host = lan[0];
  // A taken slot carries the member's name as plain text, while a free one shows the key dengdai,
  // so the two halves read different properties of the same control.
  for (int n = 1; n <= 6; ++n) {
    headless::HeadlessWidget* slot =
        menus_test::Control(host, "page_room", "text_player" + std::to_string(n) + "_name");
    ASSERT_NE(slot, nullptr);
    if (n <= 3) {
      EXPECT_EQ(slot->Utf8Text(), "Player") << n;
      EXPECT_TRUE(slot->TextStyleFlags() & 32u);
    } else {
      EXPECT_EQ(slot->Key(), "dengdai") << n;
    }
  }
  EXPECT_FALSE(menus_test::Control(host, "page_room", "btn_player5")->IsInputEnabled());
  const std::string car = KeyOf(host, "page_room", "room_car_name");
  // Slot 5 is empty and its button is off, but the handler is called directly all the same: it has
  // to refuse an empty slot itself and leave the car shown as it was.
  BehaviourOf<LanRoom>(host, "page_room")->Event_Player5(Message{});
  EXPECT_EQ(KeyOf(host, "page_room", "room_car_name"), car);
  EXPECT_FALSE(menus_test::Control(lan[1], "page_room", "btn_start_room")->IsInputEnabled())
      << "a member who is not the host can't start";
  EXPECT_TRUE(menus_test::Control(host, "page_room", "btn_start_room")->IsInputEnabled());
}

TEST(Room, TheStartNoticeNamesCityModeClassAndMembers) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  const std::size_t mark = Mark(lan[0]);
  lan[0].Click("page_room", "btn_start_room");
  const std::vector<std::string> notices = NoticesSince(lan[0], mark);
  // The player count in the notice is the three members gathered, and the notice is searched for
  // because others may be sent by the same click.
  EXPECT_NE(std::find(notices.begin(), notices.end(), "lan_start london_Mode:1_Rank:1_Player:3"), notices.end());
  // After the start the page root takes no input, so the start can't be pressed twice.
  EXPECT_FALSE(lan[0].GetPage("page_room")->Root().IsInputEnabled());
}

// A wallet before the start, and whether the start goes through with it.
struct PaidStart {
  double crystals;
  bool launched;
};

class ChinaStart : public ::testing::TestWithParam<PaidStart> {};

TEST_P(ChinaStart, TheThirdStartOfTheDayCostsTenCrystals) {
  LanHub hub;
  auto s = Device(&hub, 1, "android_lumorix");
  OpenCity(*s, "london");
  // Two starts are already counted, so the click below is the third, the first one that costs
  // crystals.
  s->game.record_racer.m_lan_start_count = 2;
  s->game.currency.m_crystal = GetParam().crystals;
  s->game.ui.OpenDialog("page_lobbly");
  s->Click("page_lobbly", "btn_create_lan");
  const std::size_t mark = Mark(*s);
  s->Click("page_room", "btn_start_room");
  EXPECT_EQ(!NamesSince(*s, mark, "room launched").empty(), GetParam().launched);
  // A launch takes the 10 crystals and raises the count to 3. A refusal must leave both as they
  // were, so a failed start uses up neither money nor a start.
  EXPECT_EQ(s->game.currency.GetCrystal(), GetParam().launched ? GetParam().crystals - 10 : GetParam().crystals);
  EXPECT_EQ(s->game.record_racer.m_lan_start_count, GetParam().launched ? 3 : 2);
}

// The two sides of the price: 10 is just enough and leaves 0, while 9 is one short and stays 9.
INSTANTIATE_TEST_SUITE_P(Wallets, ChinaStart, ::testing::Values(PaidStart{10, true}, PaidStart{9, false}));

TEST(Room, AStartThisGameCantSelectLeavesForTheList) {
  auto s = Device(nullptr, 1);
  // The room page is opened without joining or hosting, so there is no room from which the start
  // message could select a race.
  s->game.ui.OpenDialog("page_room");
  s->pages.PostRootMessage("StartLoading", 0, 0);
  EXPECT_FALSE(s->IsOpen("start_page"));
  EXPECT_TRUE(s->IsOpen("page_roomlist"));
}

TEST(Room, AHeadToHeadRoomTakesTwo) {
  LanRig lan(3);
  // Gather reports failure because the third device can't get in; the first two are seated, and
  // the checks below rely on that.
  ASSERT_FALSE(lan.Gather(MODE_PK)) << "the third join fails";
  EXPECT_EQ(lan[0].game.bridge.Rooms().CountSeats(), 2);
  EXPECT_TRUE(lan[2].IsOpen("page_wlanmiss"));
  // The key that the network tip shows for code 3, unlike the class refusal, which has code 2.
  EXPECT_EQ(KeyOf(lan[2], "page_wlanmiss", "st_langametip"), "wlan_join_fail");
}

TEST(Room, HostingLeavesTheRoomJoinedBefore) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  // The service is called directly, without the page's leave button, so leaving the earlier room
  // has to be done by HostRoom itself.
  lan[1].game.bridge.Rooms().HostRoom(Room(1), RacerRecord{});
  // The condition is never true, so the rig runs for its full limit and the leave has time to
  // reach the first host.
  lan.RunUntil([] { return false; }, 5);
  EXPECT_EQ(lan[0].game.bridge.Rooms().CountSeats(), 1);
  EXPECT_TRUE(lan[1].game.bridge.Rooms().IsRoomHost());
}

TEST(Room, LeavingTellsTheHost) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  lan[1].Click("page_room", "btn_leave_room");
  EXPECT_TRUE(lan[1].IsOpen("page_roomlist"));
  lan.RunUntil([] { return false; }, 5);
  EXPECT_EQ(lan[0].game.bridge.Rooms().CountSeats(), 1);
  // The freed slot goes back to the waiting key, so the host's page follows the seat count.
  EXPECT_EQ(KeyOf(lan[0], "page_room", "text_player2_name"), "dengdai");
}

// --- Network tip ---

struct TipCase {
  int code;
  std::string key;
};

class NetworkTip : public ::testing::TestWithParam<TipCase> {};

TEST_P(NetworkTip, ShowsTheKeyOfItsCodeAndClosesByEitherButtonOrTheBackKey) {
  auto s = Device(nullptr, 1);
  // The code is stored before the dialog opens, because the dialog takes its text from it when it
  // is shown.
  s->game.ui.m_online_game_tip = GetParam().code;
  s->game.ui.OpenDialog("page_wlanmiss");
  EXPECT_EQ(KeyOf(*s, "page_wlanmiss", "st_langametip"), GetParam().key);
  menus_test::Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("page_wlanmiss"));
}

// Codes 1 to 3 have a meaning of their own. 0 and 9 stand for codes outside that range and fall
// back to the text of code 1.
INSTANTIATE_TEST_SUITE_P(Codes, NetworkTip,
                         ::testing::Values(TipCase{1, "wlan_network_lost"}, TipCase{2, "wlan_join_class_fail"},
                                           TipCase{3, "wlan_join_fail"}, TipCase{0, "wlan_network_lost"},
                                           TipCase{9, "wlan_network_lost"}));

// Keeps each code it is told, in order, so that a repeated call shows as a second entry.
class Told : public LanGameTipDelegate {
 public:
  void OnLanGameTip(int id) override { ids.push_back(id); }
  std::vector<int> ids;
};

TEST(NetworkTipDelegate, IsToldOnceWithTheCodeShown) {
  auto s = Device(nullptr, 1);
  Told told;
  s->game.ui.m_online_game_tip = 1;
  s->game.ui.OpenDialog("page_wlanmiss");
  BehaviourOf<LanGameTip>(*s, "page_wlanmiss")->SetDelegate(&told);
  menus_test::Key(*s, 27);
  // The delegate is not set again for the second opening. Had the first closing kept it, ids would
  // hold two entries.
  s->game.ui.OpenDialog("page_wlanmiss");
  s->Click("page_wlanmiss", "btn_close_langametip");
  EXPECT_EQ(told.ids, std::vector<int>{1});
}

// --- Peer input ---

struct PeerCase {
  std::string name;
  std::vector<std::string> fields;
};

class PeerInput : public ::testing::TestWithParam<PeerCase> {};

// Member lists of the host that break a rule leave the last good list.
TEST_P(PeerInput, ABadMemberListFromTheHostKeepsTheLastGoodOne) {
  LanRig lan(2);
  ASSERT_TRUE(lan.Gather());
  headless::HeadlessRooms& member = lan[1].bridge.RoomsStandIn();
  // Read first, so that the check below counts only what this message adds.
  const int refused = member.RefusedCount();
  std::vector<std::string> fields = GetParam().fields;
  for (std::string& f : fields) {
    // The tables are built before any rig exists, so they carry the marker ROOM, which is replaced
    // here with the value for the rig's room.
    if (f == "ROOM") f = "1";
  }
  // The sender is the real host, so a refusal can come only from the contents of the message.
  member.InjectPeerBytes(lan[0].bridge.RoomsStandIn().Device(), headless::lan_wire::Encode(fields));
  EXPECT_EQ(member.CountSeats(), 2);
  EXPECT_EQ(member.LocalSeat(), 1);
  SeatRecord seat;
  ASSERT_TRUE(member.ReadSeat(1, seat));
  // The bad lists use names such as a and b, and several of them also hold two seats. The count
  // alone would not reveal a list that was applied; the old name does.
  EXPECT_EQ(seat.name, "Player");
  EXPECT_EQ(member.RefusedCount(), refused + 1);
}

// The parameters stand in the order in which the cases override them, not in the order sent. Level
// is the fourth parameter but the sixth field, and vip, the last parameter, is sent fourth.
std::vector<std::string> Seat(std::string seat, std::string name, std::string car = "audi_tt", std::string level = "1",
                              std::string paint = "1", std::string vip = "0") {
  return {seat, name, car, vip, paint, level, "1", "1", "1", "0"};
}

// Puts the header before the seats, ten fields each. The count is passed as text and not taken
// from seats, so a case can state a number of its own.
std::vector<std::string> Members(std::string you, std::string count, std::vector<std::vector<std::string>> seats) {
  std::vector<std::string> f = {"members", "ROOM", you, count};
  for (auto& seat : seats) f.insert(f.end(), seat.begin(), seat.end());
  return f;
}

// Each case breaks one rule, mostly one step past a limit: a seventh member, a name of 33
// characters. In bad_utf8, C3 opens a two-byte character but 28 can't continue one. The word nan
// matters because standard number parsing accepts it and every ordered comparison with NaN is
// false, so a check written as below minimum or above maximum would let it pass. The message
// fields_short ends inside its first seat.
INSTANTIATE_TEST_SUITE_P(
    Rules, PeerInput,
    ::testing::Values(
        PeerCase{"no_members", Members("0", "0", {})},
        PeerCase{"seven", Members("0", "7",
                                  {Seat("0", "a"), Seat("1", "b"), Seat("2", "c"), Seat("3", "d"), Seat("4", "e"),
                                   Seat("5", "f"), Seat("6", "g")})},
        PeerCase{"seat_twice", Members("1", "2", {Seat("0", "a"), Seat("0", "b")})},
        PeerCase{"own_seat_missing", Members("2", "2", {Seat("0", "a"), Seat("1", "b")})},
        PeerCase{"long_name", Members("1", "2", {Seat("0", "a"), Seat("1", std::string(33, 'x'))})},
        PeerCase{"bad_utf8", Members("1", "2", {Seat("0", "a"), Seat("1", "\xC3\x28")})},
        PeerCase{"unknown_car", Members("1", "2", {Seat("0", "a"), Seat("1", "b", "rocket")})},
        PeerCase{"level_six", Members("1", "2", {Seat("0", "a"), Seat("1", "b", "audi_tt", "6")})},
        PeerCase{"paint_eleven", Members("1", "2", {Seat("0", "a"), Seat("1", "b", "audi_tt", "1", "11")})},
        PeerCase{"vip_six", Members("1", "2", {Seat("0", "a"), Seat("1", "b", "audi_tt", "1", "1", "6")})},
        PeerCase{"nan_level", Members("1", "2", {Seat("0", "a"), Seat("1", "b", "audi_tt", "nan")})},
        PeerCase{"fields_short", {"members", "ROOM", "1", "2", "0", "a"}}, PeerCase{"unknown_kind", {"hello", "ROOM"}}),
    [](const auto& info) { return info.param.name; });

TEST(PeerInputSender, HostKindsFromAnotherDeviceAndOverlongMessagesAreRefused) {
  LanRig lan(3);
  ASSERT_TRUE(lan.Gather());
  headless::HeadlessRooms& member = lan[1].bridge.RoomsStandIn();
  const int refused = member.RefusedCount();
  // This message is well formed, but it comes from another member, and only the host may close the
  // room.
  member.InjectPeerBytes(lan[2].bridge.RoomsStandIn().Device(), headless::lan_wire::Encode({"close", "1"}));
  member.InjectPeerBytes(lan[0].bridge.RoomsStandIn().Device(), std::string(5000, 'x'));
  // Written out by hand because zz is not a pair of hex digits, so it is an escape that can't be
  // decoded. The sender here and above is the host, which leaves the bytes themselves as the
  // reason to refuse.
  member.InjectPeerBytes(lan[0].bridge.RoomsStandIn().Device(), "RL1|close|1%zz");
  EXPECT_EQ(member.RefusedCount(), refused + 3);
  EXPECT_EQ(member.CountSeats(), 3);
  // A close that had been accepted could take effect on the next frame, so one is run before the
  // page is checked.
  lan.Frame();
  EXPECT_TRUE(lan[1].IsOpen("page_room"));
}

TEST(PeerNames, AreValidUtf8OfAtMostThirtyTwoCharacters) {
  EXPECT_TRUE(IsPeerName("Player"));
  // Two characters in six bytes; the limit of 32 is meant in characters, not bytes.
  EXPECT_TRUE(IsPeerName("\xE7\x8E\xA9\xE5\xAE\xB6"));
  EXPECT_TRUE(IsPeerName(std::string(32, 'a')));
  EXPECT_FALSE(IsPeerName(std::string(33, 'a')));
  EXPECT_FALSE(IsPeerName(""));
  EXPECT_FALSE(IsPeerName("a\nb"));
  // An overlong form of the slash, which UTF-8 forbids.
  EXPECT_FALSE(IsPeerName("\xC0\xAF"));
  // Encodes the surrogate U+D800, which is not a valid character in UTF-8.
  EXPECT_FALSE(IsPeerName("\xED\xA0\x80"));
  // A three-byte character cut off after its second byte.
  EXPECT_FALSE(IsPeerName("\xE7\x8E"));
}

TEST(ListedRooms, KeepToTheirRanges) {
  // The highest track and class together; 10 and 5 below are one step beyond each, and 0 is one
  // below the first track.
  EXPECT_TRUE(IsListableRoom(Room(9, 4)));
  EXPECT_FALSE(IsListableRoom(Room(10)));
  EXPECT_FALSE(IsListableRoom(Room(0)));
  EXPECT_FALSE(IsListableRoom(Room(1, 5)));
  EXPECT_FALSE(IsListableRoom(Room(1, 1, MODE_TAOTAI)));
  RoomRecord crowded = Room(1);
  // Room gives six places, so seven players are more than the room can hold.
  crowded.playercount = 7;
  EXPECT_FALSE(IsListableRoom(crowded));
  RoomRecord pk = Room(1, 1, MODE_PK);
  // Six places are right for other modes, but a head-to-head room must have two, so the total is
  // checked against the mode.
  pk.playertotal = 6;
  EXPECT_FALSE(IsListableRoom(pk));
}

}  // namespace
}  // namespace racecore::online_test
