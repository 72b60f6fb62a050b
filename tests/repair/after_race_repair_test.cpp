// The after-race repair page: its first pane by the car's life, Continue to
// the quick upgrade or back to the lobby, the repair video's showings, the
// repairs and the quick upgrade's prices.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "repair/repair_support.h"
#include "ui/script/fix.h"

namespace racecore::repair_test {
namespace {

using ::testing::ElementsAre;

// Each test opens page_weihu in a headless session, taps its controls and reads back what is
// shown, the money, the car's record and the journal since a mark. The car's life, VIP level and
// sale are set before the window opens, so that they are in place for its first display. Buttons
// that appear late and changes of page need frames to run, which is why taps are often followed by
// RunSeconds or Frame. FixOf reaches the page's own object for state that no control shows. It
// dereferences the lookup and the cast unchecked, so the page must be open when it is called.
Fix& FixOf(Session& s) { return *dynamic_cast<Fix*>(s.GetPage("page_weihu")->GetBehaviour()); }

// The page opened over nothing, as the results page leaves it, for a car at a life.
std::unique_ptr<Session> AfterRace(std::string_view car, double life, const MenuOptions& menu = {}) {
  auto s = LobbyWithCar(car, life, menu);
  // LobbyWithCar leaves the lobby open. It is closed here so that a lobby found later was opened
  // by the repair page.
  s->game.ui.Close("Racing_model");
  s->game.levelinfo.m_damage = 37.8;
  s->game.ui.OpenWindow("page_weihu");
  return s;
}

struct ActivationCase {
  double life;
  bool repairPane;
  // The text key of the state label, not the translated text, so the check doesn't depend on a
  // language.
  const char* state;
  std::vector<std::string> notices;
};

// Full life opens the upgrade pane and anything less opens the repair pane. Only a life of 0
// counts as broken and sends a notice.
TEST(AfterRaceRepair, OpensOnThePaneTheLifeAsks) {
  const ActivationCase cases[] = {
      {500, false, "car_state_good", {}},
      {300, true, "car_state_good", {}},
      {0, true, "car_state_broken", {"car_broken audi_tt"}},
  };
  for (const ActivationCase& c : cases) {
    SCOPED_TRACE("life " + std::to_string(c.life));
    auto s = LobbyWithCar("audi_tt", c.life);
    s->game.ui.Close("Racing_model");
    s->game.levelinfo.m_damage = 37.8;
    // The steps of AfterRace are written out here because the mark has to fall between the setup
    // and the opening, whose notices are compared.
    const std::size_t mark = Mark(*s);
    s->game.ui.OpenWindow("page_weihu");
    EXPECT_EQ(Shown(*s, "page_weihu", "pane_fix"), c.repairPane);
    EXPECT_EQ(Shown(*s, "page_weihu", "pane_upgrade"), !c.repairPane);
    EXPECT_EQ(KeyOf(*s, "page_weihu", "st_state_fix"), c.state);
    EXPECT_EQ(NoticesSince(*s, mark), c.notices);
    // Continue is hidden at first and appears within 1.1 seconds, as checked at the end of the
    // loop.
    EXPECT_FALSE(Shown(*s, "page_weihu", "btn_continue_fix"));
    if (c.repairPane) {
      // The damage of 37.8 is cut to whole points, not rounded, which would give -38.
      EXPECT_EQ(TextOf(*s, "page_weihu", "st_damage_fix"), "-37");
      EXPECT_TRUE(Shown(*s, "page_weihu", "st_damage_fix"));
      // The time grows with the missing life: 500 points take 60 seconds, so the 200 missing at
      // life 300 take 24.
      EXPECT_EQ(TextOf(*s, "page_weihu", "st_time_fix"), c.life == 0 ? "0:01:00" : "0:00:24");
    }
    const HeadlessWidget* gauge = Control(*s, "page_weihu", "mask_life_fix");
    // The gauge is a clip set to the share of life left, 0.6 for 300 of 500. A clip that was never
    // set gives -1 and fails even at life 0.
    EXPECT_DOUBLE_EQ(gauge->ClipSeek("ani_mask_life").value_or(-1), c.life / 500);
    s->RunSeconds(1.1);
    EXPECT_TRUE(Shown(*s, "page_weihu", "btn_continue_fix"));
  }
}

TEST(AfterRaceRepair, ABrokenCarsStateIsRed) {
  auto s = AfterRace("audi_tt", 0);
  const auto& color = Control(*s, "page_weihu", "st_state_fix")->TextColor();
  EXPECT_NEAR(color[0], 0.82, 0.01);
  EXPECT_NEAR(color[1], 0.02, 0.01);
  EXPECT_NEAR(color[2], 0.02, 0.01);
}

struct ContinueCase {
  const char* label;
  double life;
  // True once the upgrade guide is over. Until then Continue skips the quick upgrade.
  bool guideUpgrade;
  bool leaves;
};

// Only a damaged car with the guide over goes on to the quick upgrade. An undamaged car already
// opened on that pane, so its Continue leaves whatever the guide's state.
TEST(AfterRaceRepair, ContinueShowsTheQuickUpgradeOrLeavesForTheLobby) {
  const ContinueCase cases[] = {
      {"damaged, upgrade guide over", 300, true, false},
      {"damaged, new player", 300, false, true},
      {"undamaged", 500, false, true},
      {"undamaged, upgrade guide over", 500, true, true},
  };
  for (const ContinueCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = LobbyWithCar("audi_tt", c.life);
    s->game.record_racer.m_bGuide_upgrade = c.guideUpgrade;
    s->game.ui.Close("Racing_model");
    s->game.ui.OpenWindow("page_weihu");
    // The button has to be visible before it can be tapped.
    s->RunSeconds(1.1);
    const std::size_t mark = Mark(*s);
    Tap(*s, "page_weihu", "btn_continue_fix");
    s->RunSeconds(0.6);
    EXPECT_EQ(!s->IsOpen("page_weihu"), c.leaves);
    if (c.leaves) {
      // The whole list is compared, so the repair page must be gone and each lobby window open
      // just once.
      EXPECT_THAT(OpenNames(*s), ElementsAre("Racing_model", "Shenya"));
      EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.ui_button_start), 1);
      const std::vector<std::string> music = NamesSince(*s, mark, "music");
      EXPECT_THAT(music, ElementsAre(s->game.ui_sound.music_main_page));
    } else {
      EXPECT_TRUE(Shown(*s, "page_weihu", "pane_upgrade"));
      EXPECT_FALSE(Shown(*s, "page_weihu", "pane_fix"));
      // Changing the pane hides Continue again, so the second tap needs the same wait. That second
      // Continue leaves the page.
      EXPECT_FALSE(Shown(*s, "page_weihu", "btn_continue_fix"));
      s->RunSeconds(1.1);
      Tap(*s, "page_weihu", "btn_continue_fix");
      s->RunSeconds(0.6);
      EXPECT_FALSE(s->IsOpen("page_weihu"));
    }
  }
}

TEST(AfterRaceRepair, TheBackKeyContinuesOnceEvenBeforeTheButtonShows) {
  // At full life Continue leaves at once. With a damaged car it could stop at the upgrade pane.
  auto s = AfterRace("audi_tt", 500);
  Key(*s, 27);
  // The second press comes before any frame has run, while the first is still being carried out.
  // It must not open another lobby.
  Key(*s, 27);
  s->RunSeconds(0.6);
  EXPECT_FALSE(s->IsOpen("page_weihu"));
  int lobbies = 0;
  // Counts from the start of the journal, so the opening in LobbyWithCar is included: one there
  // and one from the page make 2, and a repeated Continue would make 3.
  for (const std::string& name : NamesSince(*s, 0, "open window")) lobbies += name == "Racing_model" ? 1 : 0;
  EXPECT_EQ(lobbies, 2) << "the test's own opening and one from the page";
}

TEST(AfterRaceRepair, OffersTheRepairVideoAtTheFirstOfEveryThreeShowings) {
  auto s = LobbyWithCar("audi_tt", 300, VideoBuild());
  // The video stays ready for the whole loop, so only the count of showings can hide the button.
  VideoReady(*s);
  s->game.ui.Close("Racing_model");
  std::vector<int> offered;
  for (int showing = 1; showing <= 7; ++showing) {
    s->game.ui.OpenWindow("page_weihu");
    // The video button is looked for after a frame has run, not straight after the opening.
    s->Frame(0.1);
    if (Shown(*s, "page_weihu", "btn_video_fix")) offered.push_back(showing);
    // Closing makes the next OpenWindow a new showing. Offers at 1, 4 and 7 leave two showings
    // without one in between.
    s->game.ui.Close("page_weihu");
  }
  EXPECT_THAT(offered, ElementsAre(1, 4, 7));
}

TEST(AfterRaceRepair, AVideoRepairEndsTheOfferAndTheCountdownWithOneSound) {
  auto s = AfterRace("audi_tt", 300, VideoBuild());
  VideoReady(*s);
  Tap(*s, "page_weihu", "btn_fix");
  // Confirms that the timed repair is running, since otherwise there would be no countdown for the
  // video to end.
  ASSERT_TRUE(FixOf(*s).m_bFix);
  s->Frame(0.1);
  ASSERT_TRUE(Shown(*s, "page_weihu", "btn_video_fix"));
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_weihu", "btn_video_fix");
  // Gives the video's result a few frames to reach the page before the record is read.
  s->RunFrames(3, 0.1);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  EXPECT_FALSE(FixOf(*s).m_bFix);
  EXPECT_FALSE(Shown(*s, "page_weihu", "btn_video_fix")) << "the car's life is full now";
  EXPECT_FALSE(Shown(*s, "page_weihu", "st_state_fix"));
  // Moves the clock on, so that a countdown left running by the video repair would make itself
  // heard in the next frames.
  s->bridge.AdvanceLocalTime(100);
  s->RunFrames(3, 0.1);
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.battle_start_loop), 0);
}

TEST(AfterRaceRepair, ATimedRepairStartedHereGoesOnAndFinishingNowPaysItsPrice) {
  auto s = AfterRace("camaro", 0);
  s->game.currency.m_cash = 100;
  const std::size_t mark = Mark(*s);
  // The same button has two uses: this tap pays cash and starts the timed repair, and the next one
  // pays crystals to finish it.
  Tap(*s, "page_weihu", "btn_fix");
  EXPECT_EQ(s->game.currency.m_cash, 0);
  EXPECT_TRUE(RecordOf(*s, "camaro").fix);
  EXPECT_EQ(TextOf(*s, "page_weihu", "st_price_fix"), "2");
  EXPECT_EQ(KeyOf(*s, "page_weihu", "st_operator_fix"), "lkwc");
  // Read after the first tap, so the difference below holds only the price of finishing now.
  const double crystals = s->game.currency.m_crystal;
  Tap(*s, "page_weihu", "btn_fix");
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
  EXPECT_FALSE(RecordOf(*s, "camaro").fix);
  // The order matters: the first notice comes from starting the repair, the second from finishing
  // it early.
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("car_fix camaro", "car_fix_now camaro"));
  EXPECT_FALSE(Shown(*s, "page_weihu", "st_fix"));
}

TEST(AfterRaceRepair, ACarAlreadyUnderRepairIsOfferedItsOwnFinishNowPrice) {
  auto s = LobbyWithCar("camaro", 0);
  // Starts the repair before the page exists, so the page has to pick up the running state and the
  // price at opening, not from a tap on its own button.
  s->game.record_car.FixCar(CarIndex(*s, "camaro"), false);
  s->game.ui.Close("Racing_model");
  s->game.ui.OpenWindow("page_weihu");
  EXPECT_TRUE(FixOf(*s).m_bFix);
  // If the price were set only when a repair starts on this page, the tap below would charge
  // nothing.
  EXPECT_EQ(FixOf(*s).m_crystal, 2);
  const double crystals = s->game.currency.m_crystal;
  Tap(*s, "page_weihu", "btn_fix");
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2) << "finishing now is never free";
  EXPECT_FALSE(RecordOf(*s, "camaro").fix);
}

struct PriceCase {
  const char* label;
  int vip;
  // The sale factor. A negative value means that no sale is set at all.
  double modify;
  int accl;
  const char* price;
  bool listShown;
  const char* all;
};

// The step from level 1 lists at 300 and VIP 5 pays 120. The step from level 2 lists at 500: the
// sale of 0.5 leaves 250, and VIP 3 brings that down to 150. The list price is shown only when the
// player pays less.
TEST(AfterRaceRepair, QuickUpgradePricesFollowVipAndSale) {
  const PriceCase cases[] = {
      {"VIP 0", 0, -1, 1, "300", false, "5"},
      {"VIP 5", 5, -1, 1, "120", true, "2"},
      {"VIP 3, sale 0.5, a 500 step", 3, 0.5, 2, "150", true, "1"},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto s = LobbyWithCar("audi_tt", 500);
    s->game.currency.m_vip_lv = c.vip;
    if (c.modify >= 0) s->bridge.SetPromotionValue("modify", "audi_tt", c.modify);
    // Written straight into the record, so the level changes without a purchase, a charge or a
    // notice.
    RecordOf(*s, "audi_tt").accl = c.accl;
    s->game.ui.Close("Racing_model");
    s->game.ui.OpenWindow("page_weihu");
    EXPECT_EQ(TextOf(*s, "page_weihu", "st_price2_1"), c.price);
    EXPECT_EQ(KeyOf(*s, "page_weihu", "st_currency2_1"), "dot_money");
    EXPECT_EQ(Shown(*s, "page_weihu", "st_origin_price2_1"), c.listShown);
    if (c.listShown) {
      // The list price belongs to the step being bought: 300 from level 1 to 2, 500 from level 2
      // to 3.
      EXPECT_EQ(TextOf(*s, "page_weihu", "st_origin_price2_1"), c.accl == 2 ? "500" : "300");
    }
    EXPECT_EQ(TextOf(*s, "page_weihu", "st_price_all_1"), c.all);
    EXPECT_EQ(TextOf(*s, "page_weihu", "st_level2_1"), "Lv" + std::to_string(c.accl));
  }
}

TEST(AfterRaceRepair, BuyingALevelRaisesTheRowAndTellsOfIt) {
  auto s = AfterRace("audi_tt", 500);
  const double cash = s->game.currency.m_cash;
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_weihu", "btn_accl_fix");
  Tap(*s, "page_weihu", "btn_accl_fix");
  EXPECT_EQ(RecordOf(*s, "audi_tt").accl, 3);
  // The two steps cost 300 and 500. The second tap must use the new level's price, since charging
  // 300 twice would come to 600.
  EXPECT_EQ(s->game.currency.m_cash, cash - 800);
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("upgrade audi_tt_accl_2", "upgrade audi_tt_accl_3"));
  EXPECT_EQ(TextOf(*s, "page_weihu", "st_level2_1"), "Lv3");
  EXPECT_EQ(TextOf(*s, "page_weihu", "st_price2_1"), "900");
  // At least one save for each purchase. Further saves are allowed, so the count is a lower bound.
  EXPECT_GE(SavesSince(*s, mark), 2u);
}

TEST(AfterRaceRepair, ATopLevelRowShowsItsMarkAndItsButtonBuysNothing) {
  auto s = LobbyWithCar("audi_tt", 500);
  // Only speed, the first row, is at the top. The car as a whole can still be upgraded, so the
  // pane stays in use.
  RecordOf(*s, "audi_tt").speed = MAX_UPGRADE_LEVLE;
  s->game.ui.Close("Racing_model");
  s->game.ui.OpenWindow("page_weihu");
  EXPECT_TRUE(Shown(*s, "page_weihu", "st_max1_1"));
  EXPECT_FALSE(Shown(*s, "page_weihu", "st_price1_1"));
  EXPECT_FALSE(Shown(*s, "page_weihu", "st_new1_1"));
  const double cash = s->game.currency.m_cash;
  const double crystals = s->game.currency.m_crystal;
  Tap(*s, "page_weihu", "btn_speed_fix");
  // Both currencies are compared, so a charge in either one would be noticed.
  EXPECT_EQ(s->game.currency.m_cash, cash);
  EXPECT_EQ(s->game.currency.m_crystal, crystals);
}

TEST(AfterRaceRepair, UpgradingAllChargesTheVipPriceOnceAndHidesThePane) {
  auto s = LobbyWithCar("audi_tt", 500);
  s->game.currency.m_vip_lv = 5;
  s->game.ui.Close("Racing_model");
  s->game.ui.OpenWindow("page_weihu");
  const double crystals = s->game.currency.m_crystal;
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_weihu", "btn_update_all_fix");
  // Two crystals is the VIP 5 price for upgrading everything, as in the price table above.
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
  EXPECT_TRUE(s->game.record_car.IsUpgradeTop(CarIndex(*s, "audi_tt")));
  // One notice covers the whole upgrade, in place of one for each level gained.
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("upgrade_full audi_tt"));
  EXPECT_FALSE(Shown(*s, "page_weihu", "pane_upgrade_all_fix"));
  // The pane is hidden now, so the handler is called directly. A car already at the top must not
  // be charged again.
  FixOf(*s).Event_UpdateAll(Message{});
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
}

}  // namespace
}  // namespace racecore::repair_test
