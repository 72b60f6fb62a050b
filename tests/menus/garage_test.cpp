// The garage in the career page: browsing, prices, stat bars and rating,
// the state of a broken car, buying, the drag, the LAN key and the sub-pages.

#include "ui/script/garage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "headless/showroom.h"
#include "menus/menus_support.h"

namespace racecore::menus_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the garage inside a whole session: a test puts a car on show through the garage's behaviour
// or by pressing a button, then reads the labels, the shown controls, the showroom and the
// records. A mark taken before a step limits the journal checks to what that step caused. The
// garage takes up the current car when it is shown, so tests that change records or the current
// car behind its back enter it again or call for the update themselves. The constants are
// positions in the catalogue, which count from 1.
constexpr int kAudiTT = 1;
constexpr int kPorsche = 2;
constexpr int kCamaro = 3;
// The one car here priced in crystals; the Porsche is priced in cash and the Camaro is a gift.
constexpr int kP1 = 16;

// Throws when the widget or its behaviour is missing, so the tests can use the reference without a
// check of their own.
Garage& GarageOf(Session& s) {
  auto* garage = dynamic_cast<Garage*>(Control(s, "Shenya", "garage")->GetBehaviour());
  if (garage == nullptr) throw std::runtime_error("no garage behaviour");
  return *garage;
}

// Unlike the career tests' helper, this one buys nothing, so tests that need an owned car buy it
// first. The LAN tests pass "wp8" as the channel.
std::unique_ptr<Session> AtGarage(const std::string& channel = "ios") {
  MenuOptions options;
  options.channel = channel;
  return AtLobby(options);
}

const headless::HeadlessShowroom& Room(Session& s) { return s.bridge.ShowroomStandIn(); }

// A missing control reads as 0, 0, 0, which equals none of the colours expected in these tests, so
// it fails the comparison instead of crashing.
std::array<double, 3> ColorOf(Session& s, std::string_view control) {
  const HeadlessWidget* widget = Control(s, "Shenya", control);
  return widget != nullptr ? widget->TextColor() : std::array<double, 3>{};
}

// Where the last "clip to" of a control held its clip.
double HeldAt(Session& s, std::string_view control) {
  // Goes through the whole journal and keeps the latest match, since a bar is set again on every
  // car change. -1 is no possible ratio and means that the bar was never set.
  double at = -1;
  for (const HostCall& call : s.journal.Calls()) {
    if (call.kind == "clip to" && call.name == "Shenya." + std::string(control)) at = std::get<double>(call.param);
  }
  return at;
}

std::vector<std::string> LogsSince(Session& s, std::size_t mark) { return NamesSince(s, mark, "log"); }

// Back from the garage to the title, then into the lobby frame again: the
// garage is shown afresh.
void Reenter(Session& s) {
  // Call it from the garage's base view only: on a sub-page this tap would merely step back to the
  // base view, and the title would not come up.
  Tap(s, "Racing_model", "btn_return_lobby");
  s.game.ui.Close("startgame");
  s.game.ui.OpenWindow("Racing_model");
}

TEST(Garage, BrowsingWrapsAroundTheCatalogue) {
  auto s = AtGarage();
  Garage& garage = GarageOf(*s);
  garage.SetCarByIndex(1);
  // One step left from car 1 wraps to the last, 22, and one step right from there returns to 1.
  ASSERT_TRUE(s->Click("Shenya", "btn_car_left"));
  EXPECT_EQ(TextOf(*s, "Shenya", "st_car_index"), "22/22");
  EXPECT_EQ(s->game.property_car.GetCurCarIndex(), 22) << "the shown car becomes the current car";
  Tap(*s, "Shenya", "btn_car_right");
  EXPECT_EQ(TextOf(*s, "Shenya", "st_car_index"), "1/22");
  EXPECT_EQ(KeyOf(*s, "Shenya", "st_car_name"), "audi_tt");
  // The label and the showroom are separate outputs of one change, so both are checked against the
  // same catalogue row.
  EXPECT_EQ(Room(*s).Model(), s->game.property_car.Row(1)->effect);
}

struct PriceCase {
  const char* label;
  int car;
  int vip;
  double sale;  // below 0: none
  const char* price;
  std::array<double, 3> color;
  const char* icon;
  bool originShown;
  const char* origin;
  // GoogleTest finds this by its name and prints the label for a failing case instead of the bytes
  // of the struct.
  friend void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.label; }
};

class GaragePrices : public ::testing::TestWithParam<PriceCase> {};

TEST_P(GaragePrices, PriceColourIconAndTheListPriceBesideADiscount) {
  const PriceCase& c = GetParam();
  auto s = AtGarage();
  s->game.currency.m_vip_lv = c.vip;
  // Must be set before the car is put on show, as the price label is filled at that moment. A sale
  // below 0 sets no promotion at all, which is not the same as a sale of 1.
  if (c.sale >= 0) s->bridge.SetPromotionValue("sales", std::string(s->game.property_car.Row(c.car)->name), c.sale);
  GarageOf(*s).SetCarByIndex(c.car);
  EXPECT_EQ(TextOf(*s, "Shenya", "numbox_4"), c.price);
  EXPECT_EQ(ColorOf(*s, "numbox_4"), c.color);
  EXPECT_EQ(KeyOf(*s, "Shenya", "dot_money_4"), c.icon);
  EXPECT_EQ(KeyOf(*s, "Shenya", "dot_money_10"), c.icon);
  EXPECT_EQ(Control(*s, "Shenya", "numbox_4")->GetTextStyle().outline, 1);
  EXPECT_EQ(Shown(*s, "Shenya", "text_car_origin_price"), c.originShown);
  // The text of the list price is compared only where it is shown; the other cases carry an empty
  // string as a filler.
  if (c.originShown) {
    EXPECT_EQ(TextOf(*s, "Shenya", "text_car_origin_price"), c.origin);
  }
  // What follows holds for every case, as none of these cars is owned: the price and the lock are
  // shown, the controls of an owned car are not.
  EXPECT_TRUE(Shown(*s, "Shenya", "numbox_4"));
  EXPECT_TRUE(Shown(*s, "Shenya", "st_unlock_car"));
  EXPECT_FALSE(Shown(*s, "Shenya", "st_util_car"));
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_car_lock"));
}

constexpr std::array<double, 3> kCash{1, 1, 0.341};
constexpr std::array<double, 3> kCrystal{0.627, 1, 1};

// VIP level and sale work together: 2200 is 0.4 of 5500, below what the sale of 0.5 alone would
// give, 2750. A sale of 1 leaves the price at 5500, so no list price stands beside it. VIP 5
// halves 300 to 150. The labels become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Menus, GaragePrices,
    ::testing::Values(PriceCase{"PorscheListPrice", kPorsche, 0, -1, "5500", kCash, "dot_money", false, ""},
                      PriceCase{"PorscheVip2Sale05", kPorsche, 2, 0.5, "2200", kCash, "dot_money", true, "5500"},
                      PriceCase{"PorscheSaleOfOneChangesNothing", kPorsche, 0, 1, "5500", kCash, "dot_money", false,
                                ""},
                      PriceCase{"P1Crystals", kP1, 0, -1, "300", kCrystal, "dot_suij", false, ""},
                      PriceCase{"P1Vip5", kP1, 5, -1, "150", kCrystal, "dot_suij", true, "300"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Garage, TheGiftCarHasNoPriceAndItsButtonsOpenTheSignIn) {
  auto s = AtGarage();
  GarageOf(*s).SetCarByIndex(kCamaro);
  EXPECT_FALSE(Shown(*s, "Shenya", "numbox_4"));
  EXPECT_FALSE(Shown(*s, "Shenya", "dot_money_4"));
  EXPECT_FALSE(Shown(*s, "Shenya", "text_car_origin_price"));
  // The lock, buy and start buttons must all lead to the sign-in page, as there is no price that
  // could be paid.
  for (const char* button : {"btn_car_lock", "btn_unlock_car", "btn_start_car"}) {
    SCOPED_TRACE(button);
    // Closed before each press, so that every button has to open the page itself and cannot pass
    // on the one before it.
    s->game.ui.Close("regbox");
    const std::size_t mark = Mark(*s);
    const double cash = s->game.currency.m_cash;
    ASSERT_TRUE(s->Click("Shenya", button));
    EXPECT_THAT(LogsSince(*s, mark), Contains("regbox"));
    EXPECT_EQ(s->game.currency.m_cash, cash);
    EXPECT_FALSE(s->game.record_car.IsGetCar("camaro"));
  }
}

TEST(Garage, AShortWalletOnlyOpensTheTopUpWithTheGarageAsItsDelegate) {
  auto s = AtGarage();
  GarageOf(*s).SetCarByIndex(kPorsche);
  // One below the price of 5500, the nearest amount that must still be refused.
  s->game.currency.m_cash = 5499;
  const std::size_t mark = Mark(*s);
  ASSERT_TRUE(s->Click("Shenya", "btn_unlock_car"));
  EXPECT_FALSE(s->game.record_car.IsGetCar("porsche"));
  EXPECT_EQ(s->game.currency.m_cash, 5499);
  // The purchase leaves the garage registered with the currency, so the top-up has someone to
  // report to.
  EXPECT_EQ(s->game.currency.m_op_delegate, &GarageOf(*s));
  EXPECT_THAT(LogsSince(*s, mark), Contains("mini_iap"));
  EXPECT_THAT(NoticesSince(*s, mark), ElementsAre());
  EXPECT_TRUE(s->bridge.UnitEffects().empty());
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_car_lock"));
}

TEST(Garage, BuyingPaysTheShownPricePlaysTheEffectOnTheCarAndSaves) {
  auto s = AtGarage();
  GarageOf(*s).SetCarByIndex(kPorsche);
  const std::size_t mark = Mark(*s);
  Tap(*s, "Shenya", "btn_unlock_car");
  EXPECT_TRUE(s->game.record_car.IsGetCar("porsche"));
  // The wallet starts at 9999999 in these sessions, and exactly the price on the label is taken.
  EXPECT_EQ(s->game.currency.m_cash, 9999999 - 5500);
  EXPECT_THAT(NoticesSince(*s, mark), Contains("purchase_car porsche"));
  EXPECT_THAT(NamesSince(*s, mark, "sound"), Contains(s->game.ui_sound.ui_buy_car));
  ASSERT_EQ(s->bridge.UnitEffects().size(), 1u);
  const auto& effect = s->bridge.UnitEffects().front();
  EXPECT_EQ(effect.file, "scene/effects/car_effects/dec_car_buy.zdx");
  EXPECT_DOUBLE_EQ(effect.offset.x, 0);
  EXPECT_NEAR(effect.offset.y, 0.29, 1e-9);
  EXPECT_DOUBLE_EQ(effect.offset.z, 0);
  // Checked with ASSERT, because the next line follows the pointer to compare the effect's unit
  // with the car on show.
  ASSERT_NE(s->bridge.ShowroomStandIn().ShowCarUnit(), nullptr);
  EXPECT_EQ(effect.unit, s->bridge.ShowroomStandIn().ShowCarUnit()->EntityId());
  EXPECT_DOUBLE_EQ(Room(*s).Yaw(), 180);
  EXPECT_DOUBLE_EQ(Room(*s).Pitch(), 45);
  // Read from the stored data and not from the record in memory, so it proves that the purchase
  // was saved. The key says c1 although the car is number 2 in the catalogue.
  EXPECT_EQ(s->Stored().at("record_car").GetText("c1name"), "porsche");
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_car_lock"));
  EXPECT_FALSE(Shown(*s, "Shenya", "st_unlock_car"));
  EXPECT_TRUE(Shown(*s, "Shenya", "st_util_car"));
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_start_car"));
  EXPECT_EQ(TextOf(*s, "Shenya", "st_car_count"), "1");

  // Bought once: the lock pressed again on an owned car does nothing.
  const std::size_t again = Mark(*s);
  // The lock is no longer shown, yet the click still reaches it, so the handler itself has to
  // notice that the car is owned. Otherwise the price would be taken twice.
  ASSERT_TRUE(s->Click("Shenya", "btn_car_lock"));
  EXPECT_EQ(s->game.currency.m_cash, 9999999 - 5500);
  EXPECT_THAT(NoticesSince(*s, again), ElementsAre());
  EXPECT_EQ(s->bridge.UnitEffects().size(), 1u);
}

TEST(Garage, StartOnACarNotOwnedBuysItAndStaysOnStartWithAnOwnedOneGoesOn) {
  auto s = AtGarage();
  GarageOf(*s).SetCarByIndex(kPorsche);
  // The same button does one thing per press: the first buys the car and stays, the second finds
  // it owned and moves on.
  ASSERT_TRUE(s->Click("Shenya", "btn_start_car"));
  EXPECT_TRUE(s->game.record_car.IsGetCar("porsche"));
  EXPECT_TRUE(Shown(*s, "Shenya", "garage")) << "buying does not leave the garage";
  ASSERT_TRUE(s->Click("Shenya", "btn_start_car"));
  EXPECT_FALSE(Shown(*s, "Shenya", "garage")) << "the career goes on to its class page";
}

TEST(Garage, StatBarsHoldTheirRatiosAndTheRatingComesWithinARatingPeriod) {
  auto s = AtGarage();
  GarageOf(*s).SetCarByIndex(kPorsche);
  // The bars are clips held at a ratio between 0 and 1. The wider tolerance goes with the ratios
  // written here rounded to four places; 0.36 is exact.
  EXPECT_NEAR(HeldAt(*s, "mask_speed"), 0.3333, 1e-4);
  EXPECT_NEAR(HeldAt(*s, "mask_accl"), 0.36, 1e-9);
  EXPECT_NEAR(HeldAt(*s, "mask_nos"), 0.1923, 1e-4);
  EXPECT_NEAR(HeldAt(*s, "mask_ctrl"), 0.4947, 1e-4);
  // The control bar runs the clip named after the nos bar, so a search for a clip named after the
  // control bar itself would find nothing.
  EXPECT_EQ(Control(*s, "Shenya", "mask_ctrl")->RunningClips(), std::vector<std::string>{"ani_mask_nos"});
  EXPECT_EQ(TextOf(*s, "Shenya", "st_value1_car"), "250");
  // The rating is not there at once but is refreshed in steps of time, so frames have to pass
  // before the label is read.
  s->RunSeconds(0.85, 1.0 / 60);
  EXPECT_EQ(TextOf(*s, "Shenya", "st_score_car"), "75.7");
}

TEST(Garage, ABrokenCarShowsItsStateAndStartsTheRepairGuide) {
  auto s = AtGarage();
  s->game.record_car.BuyCar(kPorsche);
  // A life of 0 with no repair started means broken. With the repair flag set as well, the car
  // counts as under repair and shows another animation and no state text.
  s->game.record_car.GetRecord(kPorsche)->life = 0;
  // The car is made current first and the garage entered afterwards, since it takes up the current
  // car when it is shown.
  s->game.property_car.SetCurCar(kPorsche);
  Reenter(*s);
  EXPECT_EQ(TextOf(*s, "Shenya", "st_car_index"), "2/22");
  EXPECT_TRUE(Shown(*s, "Shenya", "state_info"));
  EXPECT_EQ(KeyOf(*s, "Shenya", "state_info"), "car_state_broken");
  const std::array<double, 3> red{209.0 / 255, 5.0 / 255, 5.0 / 255};
  EXPECT_EQ(ColorOf(*s, "state_info"), red);
  EXPECT_EQ(Control(*s, "Shenya", "autobox")->RunningClips(), std::vector<std::string>{"ani_wh2"});
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_start_car"));
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_lan_network"));
  EXPECT_TRUE(s->world.IsGraphRunning("eventgraph/tutorial_fix_before.xml"));
}

TEST(Garage, ShownBeforeItsFirstActivationItShowsTheCurrentCar) {
  PlatformOptions options;
  options.channel = "ios";
  // Set up by hand, because the lobby helper would already have shown the garage once, and the
  // first show is what counts here.
  Session s(options);
  s.Boot();
  s.game.StartTestMode();
  s.game.property_car.SetCurCar(5);
  const std::size_t mark = Mark(s);
  s.game.ui.OpenWindow("Racing_model");
  EXPECT_EQ(TextOf(s, "Shenya", "st_car_index"), "5/22");
  const std::vector<std::string> loads = NamesSince(s, mark, "showroom");
  // The first load is the one to check: a garage that loaded another car and then corrected itself
  // would still end with the right label and model.
  const auto first =
      std::find_if(loads.begin(), loads.end(), [](const std::string& l) { return l.starts_with("load"); });
  ASSERT_NE(first, loads.end());
  EXPECT_THAT(*first, HasSubstr(std::string(s.game.property_car.Row(5)->effect)));
  EXPECT_TRUE(Room(s).IsShown());
}

TEST(Garage, ACarUnderRepairShowsTheRepairAnimationAndNoStart) {
  auto s = AtGarage();
  s->game.record_car.BuyCar(kPorsche);
  CarRecord& record = *s->game.record_car.GetRecord(kPorsche);
  record.life = 0;
  record.fix = true;
  // The repair starts now, so no time has passed that could finish it before the car is shown.
  record.time = s->bridge.GetLocalTime();
  GarageOf(*s).SetCarByIndex(kPorsche);
  EXPECT_EQ(Control(*s, "Shenya", "autobox")->RunningClips(), std::vector<std::string>{"ani_wh1"});
  EXPECT_FALSE(Shown(*s, "Shenya", "state_info"));
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_start_car"));
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_lan_network"));
  EXPECT_TRUE(Shown(*s, "Shenya", "st_util_car"));

  // Repaired: the animation stops and start comes back.
  record.fix = false;
  record.life = 500;
  // The record was changed directly, so the update is called by hand to bring the page in line
  // with it.
  GarageOf(*s).UpdateState();
  EXPECT_TRUE(Control(*s, "Shenya", "autobox")->RunningClips().empty());
  EXPECT_TRUE(Shown(*s, "Shenya", "btn_start_car"));
}

TEST(Garage, OnBuildsWithoutLanAndEventsNeitherTheLanButtonNorTheBadgeNorATipShows) {
  MenuOptions options;
  options.channel = "wp8";
  // Starts at the title, so that the console command is in force before the garage is shown for
  // the first time.
  auto s = AtTitle(options);
  s->Console("guangdian");
  s->game.record_car.BuyCar(kAudiTT);
  s->game.property_car.SetCurCar(kAudiTT);
  // The streak, the played level and the open daily check are also set in the guide tip test,
  // where the chooser runs and resets the count to 0. Here it has to stay at 2.
  s->game.record_racer.m_win_count = 2;
  s->game.record_level.GetRecord(1, 4)->play = 1;
  s->game.record_racer.m_bDailyCheck = false;
  s->game.ui.Close("startgame");
  s->game.ui.OpenWindow("Racing_model");
  // The start button confirms an owned and working car, so the missing LAN button below comes from
  // the build and not from the car.
  ASSERT_TRUE(Shown(*s, "Shenya", "btn_start_car"));
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_lan_network"));
  EXPECT_FALSE(Shown(*s, "Shenya", "garage_icon_new_event"));
  EXPECT_EQ(s->game.record_racer.m_win_count, 2) << "the chooser never runs";
}

TEST(Garage, TheRemoteLanSwitchHoldsForEveryCarShown) {
  auto s = AtGarage("wp8");
  s->bridge.SetPromotionValue("close", "lan", 1);
  // Both cars are owned, since a car not owned offers no LAN play anyway and would hide the effect
  // of the switch.
  s->game.record_car.BuyCar(kAudiTT);
  s->game.record_car.BuyCar(kPorsche);
  s->game.property_car.SetCurCar(kAudiTT);
  Reenter(*s);
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_lan_network"));
  ASSERT_TRUE(s->Click("Shenya", "btn_car_right"));
  ASSERT_TRUE(s->game.record_car.GetRecord(s->game.property_car.GetCurCarIndex())->unlock);
  EXPECT_FALSE(Shown(*s, "Shenya", "btn_lan_network")) << "a car change does not bring it back";
}

TEST(Garage, TheEnterKeyOpensTheLanRoomOnlyWhileTheLanButtonOffersIt) {
  auto s = AtGarage("wp8");
  s->game.record_car.BuyCar(kAudiTT);
  GarageOf(*s).SetCarByIndex(kAudiTT);
  ASSERT_TRUE(Shown(*s, "Shenya", "btn_lan_network"));
  // A result of 1 means that the garage took the key, 0 that it left it to others.
  EXPECT_EQ(GarageOf(*s).EventKeyUp(13), 1);
  GarageOf(*s).SetCarByIndex(kPorsche);
  EXPECT_EQ(GarageOf(*s).EventKeyUp(13), 0) << "a car not owned";
  GarageOf(*s).SetCarByIndex(kAudiTT);
  // Hidden directly while the car is owned, which shows that the key follows the button's
  // visibility and not only the car.
  Control(*s, "Shenya", "btn_lan_network")->SetShown(false);
  EXPECT_EQ(GarageOf(*s).EventKeyUp(13), 0) << "the button is not shown";
  EXPECT_EQ(GarageOf(*s).EventKeyUp(27), 0);
}

TEST(Garage, ADragTurnsAndTiltsTheShowroomCar) {
  auto s = AtGarage();
  HeadlessWidget* garage = Control(*s, "Shenya", "garage");
  const Point2 at = garage->ScreenPosition();
  // A free spot of the garage: the drag is the garage's own.
  s->pages.TouchBegin(3, at.x + 60, at.y + 120);
  // The finger moves by -200 in x and +50 in y. Both signs turn round: the yaw is 200 / 800 * 180
  // = 45 degrees, and the pitch is -50 / 340 * 45, about -6.6.
  s->pages.TouchMove(3, at.x - 140, at.y + 170);
  s->pages.TouchEnd(3, at.x - 140, at.y + 170);
  EXPECT_NEAR(Room(*s).Yaw(), 200.0 / 800 * 180, 1e-9);
  EXPECT_NEAR(Room(*s).Pitch(), -50.0 / 340 * 45, 1e-9);
  // The release must free the finger, or the next touch with the same number would still belong to
  // the garage.
  EXPECT_EQ(s->pages.TouchHolder(3), nullptr);
}

TEST(Garage, SubPagesStandInTheGarageAndTheBackStepReturnsToTheBaseView) {
  auto s = AtGarage();
  s->game.record_car.BuyCar(kAudiTT);
  GarageOf(*s).SetCarByIndex(kAudiTT);
  Tap(*s, "Shenya", "btn_upgrade_car");
  HeadlessWidget* upgrade = s->GetPage("page_upgrade");
  // The upgrade page is a page of its own that is hung into the garage, not opened as a further
  // window, so it appears and disappears together with its parent.
  EXPECT_EQ(upgrade->Parent(), Control(*s, "Shenya", "garage"));
  EXPECT_TRUE(upgrade->IsVisible());
  EXPECT_FALSE(Shown(*s, "Shenya", "car_base"));
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_car_upgrade");
  EXPECT_EQ(TextOf(*s, "page_upgrade", "st_price1"), "300");

  // The first step back only closes the sub-page. The frame stays open, and a second press from
  // the base view is what leaves the career.
  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_TRUE(Shown(*s, "Shenya", "car_base"));
  EXPECT_FALSE(upgrade->IsShown());
  EXPECT_EQ(upgrade->Parent(), Control(*s, "Shenya", "garage")) << "it stays attached";
  EXPECT_EQ(KeyOf(*s, "Racing_model", "st_career"), "navi_select_car");
  EXPECT_TRUE(s->IsOpen("Racing_model"));

  Tap(*s, "Racing_model", "btn_return_lobby");
  EXPECT_THAT(OpenNames(*s), ElementsAre("startgame")) << "from the base view the career leaves";
}

TEST(Garage, TheGuideTipWithoutItsDialogWritesOneLine) {
  auto s = AtGarage("wp8");
  // Played levels, a streak of 2 and an open daily check lead the chooser to a tip. They are set
  // after the garage was first shown, so it has to be entered again.
  for (int i = 1; i <= 10; ++i) s->game.record_level.GetRecord(1, i)->play = 1;
  s->game.record_level.GetRecord(1, 4)->play = 1;
  s->game.record_racer.m_win_count = 2;
  s->game.record_racer.m_bDailyCheck = false;
  const std::size_t mark = Mark(*s);
  Reenter(*s);
  EXPECT_EQ(s->game.record_racer.m_win_count, 0) << "the chooser ran and took the streak";
  const std::vector<std::string> logs = LogsSince(*s, mark);
  // Counted by a part of the text, as the line holds more than the dialog's name. Exactly one is
  // expected: the missing dialog is reported, but not over and over.
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.find("callbox3") != std::string::npos; }),
            1);
  EXPECT_THAT(logs, Not(Contains("regbox")));
}

}  // namespace
}  // namespace racecore::menus_test
