// The events list, its rows, the waiting room, an event's board and the
// history, driven through a booted game on the headless tournament service.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/events_support.h"
#include "headless/tournament.h"
#include "menus/menus_support.h"
#include "scripts/game.h"
#include "ui/script/event_pages.h"
#include "ui/script/events_list.h"

namespace racecore::events_test {
namespace {

using menus_test::Control;
using menus_test::KeyOf;
using menus_test::NoticesSince;
using menus_test::TextOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test boots a session into the lobby, opens a page through the game's UI and runs frames so
// that the headless tournament service's answers arrive. It then posts clicks to controls and
// reads the result from widgets, the host-call journal or game state. Rows are reached from an
// event id through the events manager's index into the list behaviour's m_Items, so the list has
// to be opened before a row is looked up or pressed. Ended events need a second opening, because
// their positions come later than the list. Marks taken from the journal's length limit a check to
// the calls made after that point.
constexpr double kFrame = 1.0 / 60;

// The network tip as the events list sees it: the car it is given.
class NotedTip : public WidgetBehaviour, public NetworkTipOps {
 public:
  void SetDelegate(LanGameTipDelegate* delegate) override { m_delegate = delegate; }
  // Appends instead of overwriting, so that ElementsAre with one index also proves that the call
  // came exactly once.
  void SetReturnCarIndex(int index) override { cars.push_back(index); }
  LanGameTipDelegate* m_delegate = nullptr;
  std::vector<int> cars;
};

class EventPages : public ::testing::Test {
 protected:
  // Car 1 meets neither the car limit of ev_tokyo_car nor the class limit of ev_hawaii_class, so
  // joining either of them from this start leads to the tip.
  EventPages() : s(menus_test::AtLobby()) { s->game.property_car.SetCurCar(1); }  // audi_tt

  headless::HeadlessTournament& server() { return s->bridge.TournamentStandIn(); }
  EventsManager& events() { return s->game.events_manager; }
  std::size_t Mark() const { return s->journal.Calls().size(); }

  RaceInfo& List() { return *dynamic_cast<RaceInfo*>(s->GetPage("duoren_main")->GetBehaviour()); }

  // Opens the events list and lets the list and the positions arrive.
  void OpenList() {
    s->game.ui.OpenWindow("duoren_main");
    // Opening only sends the request. The list arrives within these frames and the positions one
    // frame after it, so three frames cover both.
    s->RunFrames(3, kFrame);
  }
  // The list opened twice: the second opening sees the positions.
  void OpenListWithPositions() {
    OpenList();
    s->game.ui.Close("duoren_main");
    OpenList();
  }
  // An unknown id becomes index 0. Row then looks for key 0, and the caller normally sees a null
  // row instead of an exception.
  int IndexOf(const std::string& id) { return events().GetEventIndexByID(id).value_or(0); }
  Widget* Row(const std::string& id) {
    const auto found = List().m_Items.find(IndexOf(id));
    return found == List().m_Items.end() ? nullptr : found->second;
  }
  // A row's button pressed, as the row's list button posts it.
  void Press(const std::string& id, std::string_view button) {
    // A failed ASSERT returns from this helper alone. The test that called Press goes on, and its
    // next expectations fail as well.
    Widget* row = Row(id);
    ASSERT_NE(row, nullptr) << id;
    Widget* control = row->FindChild(button);
    ASSERT_NE(control, nullptr) << button;
    // The event's index travels as the first argument, which tells the handler which row was
    // pressed. Buttons outside the list's rows pass 0 here.
    control->PostMessage("BN_CLICK", IndexOf(id), 0);
  }
  // An event counts as listed when its row exists, hangs under a parent and is shown. An entry in
  // m_Items alone isn't enough, and a missing row answers false before its parent is asked for.
  bool Attached(const std::string& id) {
    Widget* row = Row(id);
    return row != nullptr && row->WidgetParent() != nullptr && row->IsShown();
  }

  // GoogleTest builds a new fixture for each test, so bought cars, paid prizes and server changes
  // don't carry over from one test to the next.
  std::unique_ptr<headless::Session> s;
};

TEST_F(EventPages, WithoutAnAnswerTheErrorLineShowsAfterTenSeconds) {
  // The service has to fall silent before the window opens, since the opening starts the wait.
  server().SetSilent(true);
  const std::size_t mark = Mark();
  s->game.ui.OpenWindow("duoren_main");
  EXPECT_TRUE(s->IsOpen("loading"));
  // The limit is bracketed: at 9.9 seconds the wait still stands, and 0.2 seconds later, at 10.1,
  // it has ended. The tenth of a second on either side is six frames, enough to absorb rounding in
  // the summed frame times.
  s->RunSeconds(9.9, kFrame);
  EXPECT_TRUE(s->IsOpen("loading"));
  EXPECT_FALSE(menus_test::Shown(*s, "duoren_main", "text_race_error"));
  s->RunSeconds(0.2, kFrame);
  EXPECT_FALSE(s->IsOpen("loading"));
  EXPECT_TRUE(menus_test::Shown(*s, "duoren_main", "text_race_error"));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("event_error"));
}

TEST_F(EventPages, TheWaitDialogHasNoBehaviourOfItsOwn) {
  // The loading page's behaviour carries the same name: it must not run here.
  const std::size_t mark = Mark();
  s->game.ui.OpenDialog("loading");
  EXPECT_EQ(s->GetPage("loading")->GetBehaviour(), nullptr);
  EXPECT_EQ(LogsSince(*s, mark).size(), 1u);  // the facade's line naming the page
}

TEST_F(EventPages, RunningEventsListInDeliveryOrderAndEndedOnesOnlyWithAPosition) {
  OpenList();
  EXPECT_FALSE(s->IsOpen("loading"));
  // The positions came a frame after the list: the ended rows wait for the next opening.
  EXPECT_TRUE(Attached("ev_london_open"));
  // This opening was drawn before the positions were known, so an ended event can't yet show that
  // the player has one.
  EXPECT_FALSE(Attached("ev_chicago_ended"));
  s->game.ui.Close("duoren_main");
  OpenList();
  for (const char* id : {"ev_london_open", "ev_tokyo_car", "ev_hawaii_class", "ev_chicago_ended", "ev_cairo_ended"}) {
    EXPECT_TRUE(Attached(id)) << id;
  }
  Widget* london = Row("ev_london_open");
  EXPECT_EQ(dynamic_cast<headless::HeadlessWidget*>(london->FindChild("text_wan_join_get_reward"))->Key(), "jiaru");
  auto* title = dynamic_cast<headless::HeadlessWidget*>(Row("ev_tokyo_car")->FindChild("text_raceinfo_city"));
  // The title comes from the service and is shown as text, so the UTF-8 bytes must arrive
  // unchanged and the key must stay empty. A title put in as a key would be looked up instead of
  // shown.
  EXPECT_EQ(title->Utf8Text(), "T\xC5\x8Dky\xC5\x8D GT-R Cup");
  // Masking with 65536 tests that single bit and leaves the other style flags free to change.
  EXPECT_EQ(title->TextStyleFlags() & 65536u, 65536u);
  EXPECT_EQ(title->Key(), "");
  auto* ended = dynamic_cast<headless::HeadlessWidget*>(Row("ev_chicago_ended")->FindChild("text_raceinfo_date"));
  EXPECT_EQ(ended->Key(), "already_over");
  // Car limit, class limit, and limits naming nothing.
  auto* car = dynamic_cast<headless::HeadlessWidget*>(Row("ev_tokyo_car")->FindChild("text_wan_room_cartype"));
  EXPECT_EQ(car->Key(), "gtr");
  auto* klass = dynamic_cast<headless::HeadlessWidget*>(Row("ev_hawaii_class")->FindChild("icon_car_level_limit"));
  EXPECT_EQ(klass->Key(), "auto_lv3");
  EXPECT_FALSE(Row("ev_cairo_ended")->FindChild("text_car_type_limit")->IsShown());
  // Gold prizes show the cash icon on all three.
  auto* icon = dynamic_cast<headless::HeadlessWidget*>(Row("ev_chicago_ended")->FindChild("icon_third_reward"));
  EXPECT_EQ(icon->Key(), "dot_money");
}

TEST_F(EventPages, AnEndedEventFarDownOrWithoutAPositionStaysHidden) {
  // The event is a copy of the Cairo one, which does get listed, so the id, the board and the
  // player's own result are what differ.
  headless::ServerEvent far = *server().FindEvent("ev_cairo_ended");
  far.id = "ev_far";
  std::vector<ServiceRecord> many(1300, far.others.front());
  // The other scores run from 1000 to 2299 and the player's is 900000. Lower scores rank higher,
  // so the player stands behind all 1300, at about 1301st.
  for (std::size_t i = 0; i < many.size(); ++i) many[i]["score"] = 1000.0 + static_cast<double>(i);
  far.others = many;
  far.player = ServiceRecord{{"score", 900000.0}, {"car_type", std::string("gtr")}, {"car_score", 60.0}};
  server().PutEvent(far);
  OpenListWithPositions();
  // A missing position would hide the row too. It reads as 0 here and fails the check, so the test
  // can't pass for that other reason.
  EXPECT_GT(ValueNumber(events().GetUserSelfData(IndexOf("ev_far"), "pos")).value_or(0), 1000);
  EXPECT_FALSE(Attached("ev_far"));
  // Cairo is the counterpart: an ended event with a near position still shows in the same list.
  EXPECT_TRUE(Attached("ev_cairo_ended"));
}

TEST_F(EventPages, ARepeatedIdLeavesNoEmptyRow) {
  events().BeginAddEvent();
  // The events go straight into the manager under one id. The check follows the opening without a
  // frame in between, so the service's own list has no chance to add rows.
  events().AddEvent("ev_twice", GoodEvent());
  events().AddEvent("ev_twice", GoodEvent());
  const std::size_t mark = Mark();
  s->game.ui.OpenWindow("duoren_main");
  Widget* list = s->GetPage("duoren_main")->FindChild("list_raceinfo");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ChildCount(), 1);
  // A second row for the same id would have to ask for an event that isn't there, which shows up
  // as a "no event" line in the log.
  for (const std::string& line : LogsSince(*s, mark)) EXPECT_THAT(line, Not(HasSubstr("no event"))) << line;
}

TEST_F(EventPages, ACarLimitedEventInAnotherCarOffersTheTipWithTheRequiredCar) {
  auto tip = std::make_unique<NotedTip>();
  // The reference is taken before the move. The page then owns the object, and the reference stays
  // valid while the page keeps this behaviour.
  NotedTip& noted = *tip;
  s->GetPage("page_wlanmiss")->SetBehaviour(std::move(tip));
  OpenList();
  ASSERT_NE(s->game.property_car.GetCurCar(), nullptr);
  // Guards the premise: with the gtr as current car the join would go through and the tip would
  // never be asked for.
  ASSERT_NE(s->game.property_car.GetCurCar()->name, "gtr");
  // Taken after the list has opened, so that the sounds checked below come from the press alone:
  // first the click, then the cancel.
  const std::size_t mark = Mark();
  Press("ev_tokyo_car", "btn_raceinfo_join");
  EXPECT_EQ(s->game.ui.m_online_game_tip, 2);
  EXPECT_TRUE(s->IsOpen("page_wlanmiss"));
  // 4 is the car index of the gtr, the car the event requires, not that of the current car.
  EXPECT_THAT(noted.cars, ElementsAre(4));
  // Being refused leaves the player where they were: the list stays open under the tip, no waiting
  // room opens and no event game is set.
  EXPECT_TRUE(s->IsOpen("duoren_main"));
  EXPECT_FALSE(s->IsOpen("duoren_list"));
  EXPECT_FALSE(s->game.levelinfo.m_bEventGame);
  const auto sounds = menus_test::NamesSince(*s, mark, "sound");
  EXPECT_THAT(sounds, ElementsAre("audio/menu_click24.ogg", "audio/menu_cancel02.ogg"));
}

// The garage view as the network tip reaches it: the car it is told to show.
class NotedGarage : public WidgetBehaviour, public GarageViewOps {
 public:
  void SetCarByIndex(int index) override { cars.push_back(index); }
  std::vector<int> cars;
};

// Here the page keeps its real tip behaviour, so the whole path runs: the join hands car 4 to the
// tip, and its OK button passes that car on to the garage and closes the list.
TEST_F(EventPages, ClosingTheTipShowsTheRequiredCarInTheGarageAndClosesTheList) {
  auto* garage = dynamic_cast<headless::HeadlessWidget*>(s->GetPage("Shenya")->FindChild("garage"));
  ASSERT_NE(garage, nullptr);
  auto noted = std::make_unique<NotedGarage>();
  NotedGarage& shown = *noted;
  // Replacing the garage widget's behaviour is what lets the test see the index the tip sends. It
  // has to happen before OK is pressed.
  garage->SetBehaviour(std::move(noted));
  OpenList();
  Press("ev_tokyo_car", "btn_raceinfo_join");
  ASSERT_TRUE(s->IsOpen("page_wlanmiss"));
  EXPECT_EQ(KeyOf(*s, "page_wlanmiss", "st_langametip"), "wlan_join_class_fail");
  Control(*s, "page_wlanmiss", "btn_ok_langametip")->PostMessage("BN_CLICK", 0, 0);
  EXPECT_FALSE(s->IsOpen("page_wlanmiss"));
  EXPECT_THAT(shown.cars, ElementsAre(4));
  EXPECT_FALSE(s->IsOpen("duoren_main"));
}

TEST_F(EventPages, AClassLimitedEventInAnotherClassOffersTheLastOwnedCarOfThatClass) {
  auto tip = std::make_unique<NotedTip>();
  NotedTip& noted = *tip;
  s->GetPage("page_wlanmiss")->SetBehaviour(std::move(tip));
  s->game.record_car.BuyCarByName("m6");
  s->game.record_car.BuyCarByName("aston");
  // Car 1 is chosen again after the purchases, so the test starts in another class whatever buying
  // does to the current car.
  s->game.property_car.SetCurCar(1);
  OpenList();
  Press("ev_hawaii_class", "btn_raceinfo_join");  // class 2
  // Both bought cars fit the class. One index, 8, shows that the later one wins and that the tip
  // isn't called once per car.
  EXPECT_THAT(noted.cars, ElementsAre(8));        // aston comes after m6
  EXPECT_FALSE(s->game.levelinfo.m_bEventGame);
}

TEST_F(EventPages, JoiningARunningEventSelectsItsRaceAndOpensTheWaitingRoom) {
  OpenList();
  Press("ev_london_open", "btn_raceinfo_join");
  EXPECT_FALSE(s->IsOpen("duoren_main"));
  EXPECT_TRUE(s->IsOpen("duoren_list"));
  EXPECT_TRUE(s->game.levelinfo.m_bEventGame);
  EXPECT_EQ(s->game.levelinfo.m_EventID, "ev_london_open");
  // Joining also has to bring in the rivals, since the waiting room fills its slots from them.
  EXPECT_NE(events().GetPlayerInEvent(IndexOf("ev_london_open"), 5), nullptr);
}

TEST_F(EventPages, AnEndedEventPaysItsBracketOnceAndOpensTheClaimForm) {
  OpenListWithPositions();
  // The prize is measured as a difference, so the crystals the session starts with don't matter.
  const double crystals = s->game.currency.m_crystal;
  Press("ev_cairo_ended", "btn_raceinfo_join");  // 45th: up to 50th pays 50
  EXPECT_EQ(s->game.currency.m_crystal - crystals, 50);
  EXPECT_TRUE(s->IsOpen("duihuan"));
  EXPECT_FALSE(Row("ev_cairo_ended")->FindChild("btn_raceinfo_join")->IsInputEnabled());
  s->game.ui.Close("duihuan");
  s->game.ui.Close("dialog_get_crystal");
  // The button is disabled by now, but the click is posted to it all the same. The difference has
  // to stay 50; a second payment would make it 100.
  Press("ev_cairo_ended", "btn_raceinfo_join");
  EXPECT_EQ(s->game.currency.m_crystal - crystals, 50);
  // A paid event leaves the list at its next opening.
  s->game.ui.Close("duoren_main");
  OpenList();
  EXPECT_FALSE(Attached("ev_cairo_ended"));
}

TEST_F(EventPages, TheBoardIsAskedForOnlyWhenItMayHaveChanged) {
  OpenListWithPositions();
  // London: player 12th, board of this run: asked again; Hawaii: fresh and unranked: not asked.
  for (const auto& [id, asked] :
       std::vector<std::pair<std::string, bool>>{{"ev_london_open", true}, {"ev_hawaii_class", false}}) {
    // A fresh mark for each event keeps London's request out of Hawaii's count.
    const std::size_t mark = Mark();
    Press(id, "btn_race_rank");
    EXPECT_TRUE(s->IsOpen("duoren_rank"));
    EXPECT_EQ(NamesSince(*s, mark, "event board request").size(), asked ? 1u : 0u) << id;
    // Closing the board makes the next IsOpen check speak for its own press.
    s->game.ui.Close("duoren_rank");
  }
}

// --- The waiting room ---

class WaitingRoom : public EventPages {
 protected:
  void Join(const std::string& id) {
    // One opening is enough here, because running events are listed without a position.
    OpenList();
    Press(id, "btn_raceinfo_join");
    ASSERT_TRUE(s->IsOpen("duoren_list"));
  }
  std::string Slot(int n) {
    auto* slot = Control(*s, "duoren_list", "text_wan_player" + std::to_string(n));
    return slot == nullptr ? std::string() : slot->LastText();
  }
};

TEST_F(WaitingRoom, PrizeBracketsReadFromTheExtent) {
  headless::ServerEvent event = *server().FindEvent("ev_london_open");
  // The three numbers are the upper ends of the brackets after third place. The event has to be
  // put back before joining, since the room reads what the service delivered.
  event.data["extent"] = std::string("rank_10_50_100");
  server().PutEvent(event);
  Join("ev_london_open");
  RaceRoom& room = *dynamic_cast<RaceRoom*>(s->GetPage("duoren_list")->GetBehaviour());
  // Six rows: first, second and third place, and one for each number in the extent.
  ASSERT_EQ(room.m_Items.size(), 6u);
  std::vector<std::string> labels;
  for (Widget* row : room.m_Items) {
    auto* label = dynamic_cast<headless::HeadlessWidget*>(row->FindChild("text_wan_room_reward"));
    // The top three carry a key and the ranges carry plain text, so whichever is set becomes the
    // label.
    labels.push_back(label->Key().empty() ? label->PlainText() : label->Key());
  }
  // Each range starts at the end of the one before it, and the first starts at 3, so 10, 50 and
  // 100 give 3-10, 10-50 and 50-100.
  EXPECT_THAT(labels, ElementsAre("rank_1", "rank_2", "rank_3", "3-10", "10-50", "50-100"));
  // Item 4 is the fifth row, the 10-50 bracket, and its prize is the second of the lower ones.
  auto* value = dynamic_cast<headless::HeadlessWidget*>(room.m_Items[4]->FindChild("text_wan_room_reward_value"));
  EXPECT_EQ(value->PlainText(), "50");
  EXPECT_EQ(KeyOf(*s, "duoren_list", "icon_wan_room_smallmap"), s->game.CityInfo.Find("london")->track);
}

TEST_F(WaitingRoom, ReadyBeforeTheNamesWaitsForTheFifthThenCountsDownToTheRace) {
  Join("ev_london_open");
  EXPECT_EQ(KeyOf(*s, "duoren_list", "text_wan_player1"), "player");
  EXPECT_EQ(KeyOf(*s, "duoren_list", "text_wan_player6"), "dengdai");
  EXPECT_EQ(TextOf(*s, "duoren_list", "text_wan_room_rank"), "12");
  // Start is pressed while slot 6 still shows the waiting key, so the countdown has to hold until
  // the names are complete.
  Control(*s, "duoren_list", "btn_event_start")->PostMessage("BN_CLICK", 0, 0);
  EXPECT_FALSE(Control(*s, "duoren_list", "btn_event_start")->IsInputEnabled());
  RaceRoom& room = *dynamic_cast<RaceRoom*>(s->GetPage("duoren_list")->GetBehaviour());
  const std::size_t mark = Mark();
  // The second argument bounds the wait, so a room that gets stuck fails at the next line instead
  // of running forever.
  s->RunUntil([&] { return room.m_step == 5; }, 40 * 60);
  ASSERT_EQ(room.m_step, 5);
  const EventRival* fifth = events().GetPlayerInEvent(IndexOf("ev_london_open"), 5);
  ASSERT_NE(fifth, nullptr);
  // Slot 1 belongs to the player, so the rivals are shifted by one and the fifth of them stands in
  // slot 6.
  EXPECT_EQ(Slot(6), ValueText(fifth->fields.at("user_name")));
  s->RunUntil([&] { return s->IsOpen("start_page"); }, 10 * 60);
  EXPECT_TRUE(s->IsOpen("start_page"));
  EXPECT_FALSE(s->IsOpen("duoren_list"));
  EXPECT_FALSE(s->IsOpen("Racing_model"));
  EXPECT_THAT(NoticesSince(*s, mark), Contains("event_enter_city london"));
}

TEST_F(WaitingRoom, LeavingAndComingBackStartsTheRoomAfresh) {
  Join("ev_london_open");
  Control(*s, "duoren_list", "btn_event_start")->PostMessage("BN_CLICK", 0, 0);
  RaceRoom& counting = *dynamic_cast<RaceRoom*>(s->GetPage("duoren_list")->GetBehaviour());
  // The counter starts at 5, so at 3 the countdown is well under way. Leaving now shows whether a
  // half-finished count survives.
  s->RunUntil([&] { return counting.m_counter == 3; }, 60 * 60);
  ASSERT_TRUE(s->IsOpen("duoren_list"));
  // Key 27 is Escape, which leads back from the room to the list.
  menus_test::Key(*s, 27);
  EXPECT_TRUE(s->IsOpen("duoren_main"));
  Press("ev_london_open", "btn_raceinfo_join");
  // The behaviour is fetched again after the second join, and every value that the first visit
  // changed has to be back at its start.
  RaceRoom& room = *dynamic_cast<RaceRoom*>(s->GetPage("duoren_list")->GetBehaviour());
  EXPECT_EQ(room.m_counter, 5);
  EXPECT_FALSE(room.m_bReady);
  EXPECT_EQ(KeyOf(*s, "duoren_list", "text_wan_player3"), "dengdai");
  EXPECT_TRUE(Control(*s, "duoren_list", "btn_event_start")->IsInputEnabled());
}

// --- An event's board and the history ---

TEST_F(EventPages, TheOwnLineShowsTheStoredBestOrDashes) {
  OpenListWithPositions();
  const int london = IndexOf("ev_london_open");
  Press("ev_london_open", "btn_race_rank");
  // The position comes from the service and the time from the stored record, so the line can show
  // 12th place and still have dashes for the time.
  EXPECT_EQ(TextOf(*s, "duoren_rank", "text_race_rank_self_score"), "--:--:--");
  EXPECT_EQ(KeyOf(*s, "duoren_rank", "text_race_rank_self_car"), "");
  EXPECT_EQ(TextOf(*s, "duoren_rank", "text_self_race_rank"), "12");
  s->game.ui.Close("duoren_rank");

  EventRecord* record = s->game.record_event.GetRecord("ev_london_open");
  ASSERT_NE(record, nullptr);
  // The score is in milliseconds: 83250 is 1 minute, 23 seconds and 250 milliseconds, shown with
  // hundredths as 1:23:25.
  record->score = 83250;
  record->car_type = "gtr";
  record->car_score = 61.5;
  // The board was closed above and is opened again, because the own line is filled in on opening.
  Press("ev_london_open", "btn_race_rank");
  EXPECT_EQ(TextOf(*s, "duoren_rank", "text_race_rank_self_score"), "1:23:25");
  EXPECT_EQ(KeyOf(*s, "duoren_rank", "text_race_rank_self_car"), "gtr");
  EXPECT_EQ(TextOf(*s, "duoren_rank", "text_race_rank_self_carscore"), "61.5");
  RaceRank& rank = *dynamic_cast<RaceRank*>(s->GetPage("duoren_rank")->GetBehaviour());
  // The board shows at most 50 rows, however long the rank list is.
  EXPECT_EQ(static_cast<int>(rank.m_Items.size()), std::min(events().GetCountInRankList(london), 50));
  ASSERT_FALSE(rank.m_Items.empty());
  auto* name = dynamic_cast<headless::HeadlessWidget*>(rank.m_Items[0]->FindChild("text_player_name"));
  EXPECT_FALSE(name->Utf8Text().empty());
  EXPECT_EQ(name->Key(), "");
  EXPECT_EQ(name->TextStyleFlags() & 65536u, 65536u);
}

TEST_F(EventPages, ABoardCarThatNamesNoCarShowsNoKey) {
  events().BeginAddEvent();
  events().AddEvent("ev_board", GoodEvent());
  events().BeginAddRankList("ev_board");
  // The qualified name is needed: inside the fixture, Row alone finds the member that looks up a
  // list row and hides the helper that builds a board row.
  events().AddRankList("ev_board", events_test::Row(1, 90000, "gtr"));
  // The car type comes from outside. Text that names no car must not reach the widget as a key,
  // where it could be taken for a resource.
  events().AddRankList("ev_board", events_test::Row(2, 91000, "scene/effects/boom.zdx"));
  const int index = IndexOf("ev_board");
  if (EventRankOps* ops = dynamic_cast<EventRankOps*>(s->GetPage("duoren_rank")->GetBehaviour())) {
    // The index has to be set before the window opens, since it decides whose board the page fills
    // in.
    ops->SetRaceIndex(index);
  }
  s->game.ui.OpenWindow("duoren_rank");
  RaceRank& rank = *dynamic_cast<RaceRank*>(s->GetPage("duoren_rank")->GetBehaviour());
  std::vector<std::string> keys;
  for (Widget* row : rank.m_Items) {
    // m_Items can hold rows that aren't in the list; those without a parent are skipped so that
    // the visible ones are compared.
    if (row->WidgetParent() == nullptr) continue;
    keys.push_back(dynamic_cast<headless::HeadlessWidget*>(row->FindChild("text_race_rank_car"))->Key());
  }
  EXPECT_THAT(keys, ElementsAre("gtr", ""));
}

TEST_F(EventPages, TheHistoryListsEventsWithAPositionInEventIdOrder) {
  RecordEvent& records = s->game.record_event;
  // The ids are added out of order, and each title equals its id, so the lines below show the
  // order directly.
  for (const char* id : {"ev_c", "ev_a", "ev_b"}) records.AddNewEvent(id, With(GoodEvent(), "title", std::string(id)));
  records.GetRecord("ev_c")->pos = 7;
  records.GetRecord("ev_a")->pos = 30;
  // ev_b has a record but no position, which is enough to leave it out.
  records.GetRecord("ev_b")->pos = std::nullopt;
  records.GetRecord("ev_a")->car_type = "no_such_car";
  s->game.ui.OpenWindow("duoren_record");
  Widget* list = s->GetPage("duoren_record")->FindChild("list_record");
  ASSERT_NE(list, nullptr);
  std::vector<std::string> lines;
  for (int i = 0; i < list->ChildCount(); ++i) {
    auto* row = dynamic_cast<headless::HeadlessWidget*>(list->ChildAt(i));
    lines.push_back(row->Find("text_record_race")->Utf8Text() + " " + row->Find("text_record_rank")->PlainText() +
                    " [" + row->Find("text_record_cartype")->Key() + "]");
  }
  // ev_a comes before ev_c although it was added later and has the worse position, 30 against 7.
  // Its unknown car gives an empty key, and the row still appears.
  EXPECT_THAT(lines, ElementsAre("ev_a 30 []", "ev_c 7 []"));
}

}  // namespace
}  // namespace racecore::events_test
