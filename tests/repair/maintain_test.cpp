// The maintenance page of the garage and the repair panel: the repair of the
// current car by its life, started for cash, finished for crystals, by the
// clock or by a video, and the panel's countdown.

#include "ui/script/maintain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "repair/repair_support.h"

namespace racecore::repair_test {
namespace {

using ::testing::ElementsAre;

// Follows a car's repair from the offer to its end on the maintenance page and on the repair
// panel, which both work on the same car record, its life and its fix flag. Starting sets the
// flag; crystals, a watched video or the clock passing the repair time clear it and bring life
// back to full. Moving the local time has an effect once a frame runs or the page opens. Tests set
// the car and its life before opening, and take a journal mark just before the action whose
// notices, saves or sounds they count.
Maintain& MaintainOf(Session& s) { return *dynamic_cast<Maintain*>(s.GetPage("page_baoyang")->GetBehaviour()); }

void OpenMaintain(Session& s) { s.game.ui.OpenWindow("page_baoyang"); }

// One car at one life, with the time and cash the page should offer for it. Both are held as text
// because they are compared with the labels as drawn.
struct RepairCase {
  const char* car;
  double life;
  const char* time;
  const char* cash;
};

TEST(MaintenancePage, OffersTheRepairOfTheCurrentLifeStep) {
  // The audi_tt rows, with a full life of 500, fit steps of 12 seconds: 1 point missing already
  // takes a whole step, 250 missing take three (36 seconds) and 500 take five (one minute).
  const RepairCase cases[] = {
      {"audi_tt", 250, "0:00:36", "0"},
      {"audi_tt", 499, "0:00:12", "0"},
      {"audi_tt", 0, "0:01:00", "0"},
      {"camaro", 0, "0:02:00", "100"},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(std::string(c.car) + " at " + std::to_string(c.life));
    // A new session per case keeps the car and repair state of one row out of the next.
    auto s = LobbyWithCar(c.car, c.life);
    OpenMaintain(*s);
    EXPECT_EQ(TextOf(*s, "page_baoyang", "st_time_maintain"), c.time);
    EXPECT_EQ(TextOf(*s, "page_baoyang", "st_price_maintain"), c.cash);
    EXPECT_EQ(KeyOf(*s, "page_baoyang", "st_currency_maintain"), "dot_money");
    EXPECT_EQ(KeyOf(*s, "page_baoyang", "st_operator_maintain"), "text_wxby");
    EXPECT_TRUE(Shown(*s, "page_baoyang", "st_maintain"));
    EXPECT_FALSE(Shown(*s, "page_baoyang", "st_progress_maintain"));
    const HeadlessWidget* gauge = Control(*s, "page_baoyang", "anim_maintain");
    // The gauge is set to the share of life left, so 250 of 500 gives 0.5. The fallback of -1
    // makes a clip that was not set fail, as the share cannot be negative.
    EXPECT_DOUBLE_EQ(gauge->ClipSeek("ani_maskdanqi").value_or(-1),
                     c.life / s->game.property_car.GetCurCar()->max_life);
  }
}

TEST(MaintenancePage, AnIntactCarShowsNoRepairAndItsButtonDoesNothing) {
  auto s = LobbyWithCar("audi_tt", 500);
  OpenMaintain(*s);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "st_maintain"));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "pane_price_maintain"));
  const double cash = s->game.currency.m_cash;
  // 500 is full life for this car. The handler is called directly, so it has to refuse by itself
  // and not rely on the hidden price pane.
  MaintainOf(*s).Event_Maintain(Message{});
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_EQ(s->game.currency.m_cash, cash);
}

TEST(MaintenancePage, StartingForNoCashRunsTheRepairAndTheClockCompletesIt) {
  auto s = LobbyWithCar("audi_tt", 250);
  OpenMaintain(*s);
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_TRUE(RecordOf(*s, "audi_tt").fix);
  // Once the repair runs, the same button and labels turn into the offer to finish now: 2 crystals
  // in place of cash, with another caption.
  EXPECT_EQ(TextOf(*s, "page_baoyang", "st_price_maintain"), "2");
  EXPECT_EQ(KeyOf(*s, "page_baoyang", "st_currency_maintain"), "dot_suij");
  EXPECT_EQ(KeyOf(*s, "page_baoyang", "st_operator_maintain"), "lkwc");
  EXPECT_TRUE(Shown(*s, "page_baoyang", "st_progress_maintain"));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("car_fix audi_tt"));

  // 20 of the 36 seconds pass, which leaves 16 on the label and the repair still running.
  s->bridge.AdvanceLocalTime(20);
  s->Frame(0.1);
  EXPECT_EQ(TextOf(*s, "page_baoyang", "st_time_maintain"), "0:00:16");
  EXPECT_TRUE(RecordOf(*s, "audi_tt").fix);
  // A fresh mark keeps the notice sent at the start out of the check that completion sends none.
  const std::size_t before = Mark(*s);
  // 20 + 17 = 37 seconds, one past the repair time, so the next frame completes it.
  s->bridge.AdvanceLocalTime(17);
  s->Frame(0.1);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "st_maintain"));
  EXPECT_GE(SavesSince(*s, before), 1u);
  EXPECT_EQ(SoundsSince(*s, before, s->game.ui_sound.battle_start_loop), 1);
  EXPECT_TRUE(NoticesSince(*s, before).empty()) << "the countdown sends no notice";
}

TEST(MaintenancePage, OpeningAfterTheRepairTimeCompletesItDuringActivation) {
  auto s = LobbyWithCar("audi_tt", 250);
  OpenMaintain(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  s->game.ui.Close("page_baoyang");
  // An hour is far beyond the 36 seconds needed. No frame runs after the page reopens, so the
  // opening itself has to complete the repair, with exactly one save.
  s->bridge.AdvanceLocalTime(3600);
  const std::size_t mark = Mark(*s);
  OpenMaintain(*s);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "pane_price_maintain"));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "pane_time_maintain"));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "st_maintain"));
}

TEST(MaintenancePage, FinishingNowPaysTheCrystalsShown) {
  auto s = LobbyWithCar("camaro", 0);
  s->game.record_racer.m_bGuide_maintain = true;
  OpenMaintain(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  ASSERT_TRUE(RecordOf(*s, "camaro").fix);
  const double crystals = s->game.currency.m_crystal;
  const std::size_t mark = Mark(*s);
  // The second tap on the same button finishes the repair instead of starting it, because fix is
  // now set.
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
  EXPECT_FALSE(RecordOf(*s, "camaro").fix);
  EXPECT_EQ(RecordOf(*s, "camaro").life, s->game.property_car.GetCurCar()->max_life);
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("car_fix_now camaro"));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "st_maintain"));
}

TEST(MaintenancePage, TheGuideToppingUpLeavesNoCrystalsAndARepairedCar) {
  auto s = LobbyWithCar("audi_tt", 0);
  // With this flag false, finishing on an empty wallet succeeds, leaves 0 crystals and opens no
  // top-up dialog. The short wallet test sets it to true and does get the dialog.
  s->game.record_racer.m_bGuide_maintain = false;
  OpenMaintain(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  // Emptied after the repair has started, so the shortage meets the finishing step; starting it
  // costs this car no cash.
  s->game.currency.m_crystal = 0;
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_EQ(s->game.currency.m_crystal, 0);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  EXPECT_FALSE(s->IsOpen("mini_iap"));
}

TEST(MaintenancePage, AShortWalletOpensTheTopUpAndStartsNothing) {
  auto s = LobbyWithCar("camaro", 0);
  s->game.record_racer.m_bGuide_maintain = true;
  // One short of the 100 cash this repair costs. The wallet must still hold 99 afterwards, so
  // nothing is taken in part.
  s->game.currency.m_cash = 99;
  OpenMaintain(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_TRUE(s->IsOpen("mini_iap"));
  EXPECT_FALSE(RecordOf(*s, "camaro").fix);
  EXPECT_EQ(s->game.currency.m_cash, 99);
  // The page is kept as the one that asked for the payment while the dialog is open; closing the
  // dialog clears this again.
  EXPECT_EQ(s->game.currency.m_op_delegate, &MaintainOf(*s));
}

TEST(MaintenancePage, AWatchedVideoRepairsTheCarAndEndsTheCountdown) {
  auto s = LobbyWithCar("audi_tt", 250, VideoBuild());
  VideoReady(*s);
  OpenMaintain(*s);
  Tap(*s, "page_baoyang", "btn_maintain");
  s->Frame(0.1);
  ASSERT_TRUE(Shown(*s, "page_baoyang", "btn_video_maintain"));
  const std::size_t mark = Mark(*s);
  Tap(*s, "page_baoyang", "btn_video_maintain");
  // The video's answer is handled over later frames, so the record is read after a few of them.
  s->RunFrames(3, 0.1);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_FALSE(Shown(*s, "page_baoyang", "st_maintain"));
  EXPECT_FALSE(Shown(*s, "page_baoyang", "btn_video_maintain"));
  EXPECT_FALSE(MaintainOf(*s).m_bFix);
  // 100 seconds is well past the 36 of this repair. A countdown still running would complete now
  // and play its sound, so a count of 0 shows that the video ended it.
  s->bridge.AdvanceLocalTime(100);
  s->RunFrames(2, 0.1);
  EXPECT_EQ(SoundsSince(*s, mark, s->game.ui_sound.battle_start_loop), 0) << "no countdown ran on after the video";
}

TEST(MaintenancePage, AVideoNotWatchedRepairsNothing) {
  auto s = LobbyWithCar("audi_tt", 250, VideoBuild());
  VideoReady(*s);
  // Set before the tap, so that this answer is the one the video request gets.
  s->bridge.Answers().SetVideoAnswer(headless::VideoAnswer::Other);
  OpenMaintain(*s);
  s->Frame(0.1);
  Tap(*s, "page_baoyang", "btn_video_maintain");
  s->RunFrames(3, 0.1);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 250);
  EXPECT_EQ(s->game.record_car.m_fix_by_video, 0);
  EXPECT_TRUE(Shown(*s, "page_baoyang", "st_maintain"));
}

FixState& PanelOf(Session& s) { return *dynamic_cast<FixState*>(s.GetPage("maintain_state")->GetBehaviour()); }

TEST(RepairPanel, KnowsItsPriceBeforeItsFirstFrame) {
  auto s = LobbyWithCar("audi_tt", 250);
  s->game.record_car.FixCar(CarIndex(*s, "audi_tt"), false);
  const double crystals = s->game.currency.m_crystal;
  s->game.ui.OpenWindow("maintain_state");
  // No frame has run yet, so opening the panel must already have set the price. The direct
  // Event_Fix call below charges those 2 crystals.
  EXPECT_EQ(PanelOf(*s).m_crystal, 2);
  EXPECT_EQ(TextOf(*s, "maintain_state", "st_price_fixstate"), "2");
  EXPECT_EQ(TextOf(*s, "maintain_state", "st_time_fixstate"), "0:00:36");
  PanelOf(*s).Event_Fix(Message{});
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
}

TEST(RepairPanel, CompletesOnlyACarUnderATimedRepair) {
  auto s = LobbyWithCar("audi_tt", 250);
  const double crystals = s->game.currency.m_crystal;
  s->game.ui.OpenWindow("maintain_state");
  const std::size_t mark = Mark(*s);
  // The car is damaged but no repair was started, so the handler must neither take crystals nor
  // restore life.
  PanelOf(*s).Event_Fix(Message{});
  s->Frame(0.1);
  EXPECT_EQ(s->game.currency.m_crystal, crystals);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 250);
  EXPECT_TRUE(NoticesSince(*s, mark).empty());
}

// The lobby frame on the garage, showing a car owned at a life.
std::unique_ptr<Session> InGarage(std::string_view car, double life) {
  auto s = LobbyWithCar(car, life);
  // The garage is told to show the car after the record is prepared, so the view and the current
  // car agree. A garage without this interface is left as it is.
  if (auto* garage = s->game.ui.GetOps<GarageViewOps>("Shenya", "garage", "SetCarByIndex")) {
    garage->SetCarByIndex(CarIndex(*s, car));
  }
  return s;
}

GarageViewOps& GarageOf(Session& s) {
  return *dynamic_cast<GarageViewOps*>(Control(s, "Shenya", "garage")->GetBehaviour());
}

TEST(RepairPanel, TheCountdownPastZeroCompletesTheRepairAndHandsTheGarageBack) {
  auto s = InGarage("audi_tt", 250);
  s->game.record_car.FixCar(CarIndex(*s, "audi_tt"), false);
  // The repair was started on the record and not through the garage, so UpdateState is what makes
  // the garage notice it, attach the panel as its child and hide the start button.
  GarageOf(*s).UpdateState();
  HeadlessWidget& panel = s->GetPage("maintain_state")->Root();
  ASSERT_EQ(panel.WidgetParent(), Control(*s, "Shenya", "garage"));
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_start_car"));
  s->Frame(0.1);
  EXPECT_EQ(TextOf(*s, "maintain_state", "st_time_fixstate"), "0:00:36");
  EXPECT_TRUE(RecordOf(*s, "audi_tt").fix);
  // 37 seconds is one past the 36 shown, so the next frame finishes the repair.
  s->bridge.AdvanceLocalTime(37);
  const std::size_t mark = Mark(*s);
  s->Frame(0.1);
  EXPECT_FALSE(RecordOf(*s, "audi_tt").fix);
  EXPECT_EQ(RecordOf(*s, "audi_tt").life, 500);
  // The panel's countdown does send the finishing notice, unlike the countdown on the maintenance
  // page. On completion the panel is also detached and the start button returns.
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("car_fix_now audi_tt"));
  EXPECT_EQ(SavesSince(*s, mark), 1u);
  EXPECT_EQ(panel.WidgetParent(), nullptr);
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_start_car"));
}

TEST(RepairPanel, PayingFinishesAtOnceOverTheGarage) {
  auto s = InGarage("camaro", 0);
  s->game.record_car.FixCar(CarIndex(*s, "camaro"), false);
  GarageOf(*s).UpdateState();
  const double crystals = s->game.currency.m_crystal;
  const std::size_t mark = Mark(*s);
  // No time passes here: the payment alone ends the repair and detaches the panel from the garage.
  Tap(*s, "maintain_state", "btn_fix_fixstate");
  EXPECT_EQ(s->game.currency.m_crystal, crystals - 2);
  EXPECT_FALSE(RecordOf(*s, "camaro").fix);
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre("car_fix_now camaro"));
  EXPECT_EQ(s->GetPage("maintain_state")->Root().WidgetParent(), nullptr);
}

TEST(MaintenancePage, OpensInsideTheGarageFromItsButton) {
  auto s = InGarage("audi_tt", 250);
  // Opened from this button, the page becomes a child of the garage control, so the lobby's back
  // button later hides it and returns to the garage's base view.
  Tap(*s, "Shenya", "btn_maintain_car");
  HeadlessWidget& page = s->GetPage("page_baoyang")->Root();
  ASSERT_EQ(page.WidgetParent(), Control(*s, "Shenya", "garage"));
  EXPECT_EQ(TextOf(*s, "page_baoyang", "st_time_maintain"), "0:00:36");
  Tap(*s, "page_baoyang", "btn_maintain");
  EXPECT_TRUE(RecordOf(*s, "audi_tt").fix);
  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_FALSE(page.IsShown());
  EXPECT_EQ(s->GetPage("maintain_state")->Root().WidgetParent(), Control(*s, "Shenya", "garage"))
      << "back on the base view the panel counts the repair down";
}

}  // namespace
}  // namespace racecore::repair_test
