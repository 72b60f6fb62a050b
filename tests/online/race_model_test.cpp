// The online mode chooser and the career's LAN button that opens it.

#include "online/lan_support.h"

namespace racecore::online_test {
namespace {

using menus_test::Mark;
using menus_test::NoticesSince;

// Clicks through the online mode chooser on devices without a hub, and checks which page is open
// afterwards and which notices the click left.
TEST(RaceModel, LanOpensTheRoomListOnlyWithAnOwnedCar) {
  for (const bool owned : {true, false}) {
    auto s = Device(nullptr, 1);
    // Device has unlocked this car already; the round without an owned car takes it back before
    // the click.
    s->game.record_car.GetRecord(1)->unlock = owned;
    s->game.ui.OpenWindow("race_model");
    // Marked just before the click, so that notices from booting and opening pages are left out.
    // The same notice is expected whether or not the car is owned.
    const std::size_t mark = Mark(*s);
    s->Click("race_model", "btn_lan_battle");
    EXPECT_FALSE(s->IsOpen("race_model"));
    EXPECT_EQ(s->IsOpen("page_roomlist"), owned);
    EXPECT_EQ(NoticesSince(*s, mark), std::vector<std::string>{"event_click_multyplayer 0"});
  }
}

TEST(RaceModel, OnlineEventsOpenTheEventsListAndBackCloses) {
  auto s = Device(nullptr, 1);
  s->game.ui.OpenWindow("race_model");
  const std::size_t mark = Mark(*s);
  s->Click("race_model", "btn_wan_battle");
  EXPECT_FALSE(s->IsOpen("race_model"));
  EXPECT_EQ(NoticesSince(*s, mark), std::vector<std::string>{"event_click_multyplayer 1"});
  // The click has closed the chooser, so it is opened again to try the key.
  s->game.ui.OpenWindow("race_model");
  menus_test::Key(*s, 27);
  EXPECT_FALSE(s->IsOpen("race_model"));
}

TEST(RaceModel, TheCareersLanButtonOpensTheChooserOrOnGooglePlusTheList) {
  for (const bool googlePlus : {false, true}) {
    auto s = Device(nullptr, 1);
    // Each round expects exactly one of the two pages, so opening both fails too.
    s->game.channel.m_bGooglePlus = googlePlus;
    s->Click("Shenya", "btn_lan_network");
    EXPECT_EQ(s->IsOpen("race_model"), !googlePlus);
    EXPECT_EQ(s->IsOpen("page_roomlist"), googlePlus);
  }
}

}  // namespace
}  // namespace racecore::online_test
