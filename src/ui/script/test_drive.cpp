/*
 * Handles the windows around a test drive. When CarSale becomes active it prices the selected
 * level's test car and opens the car sheet, where TestDriveData looks up the same car for itself
 * through TestCar. The CarRecord carries the offer from one showing to the next: its sale count
 * picks the reduced or the full price, and its unlock flag ends the selling. Event_Cancel is the
 * way out, closing both windows, stopping the level and opening the lobby. TestDriverPop works
 * before a drive, turning an offer index into a level and opening its start page.
 */
#include "ui/script/test_drive.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "host/value.h"
#include "host/vector3.h"
#include "scripts/game.h"

namespace racecore {

namespace {

// Passed when a key or another handler calls an event method directly; the handlers here ignore
// its contents.
const Message kClick{"BN_CLICK", nullptr, 0, 0};

// The test car of the selected level, 0 when there is none.
int TestCar(const Game& game) {
  const LevelRow* row = game.levelinfo.GetCurLevel();
  return row != nullptr ? row->m_testDrive : 0;
}

}  // namespace

// --- Offer to buy the test car ---

CarSale::CarSale(Game& game) : ShopBehaviour(game) {
  On("btn_buy_sale", &CarSale::Event_Buy);
  On("btn_buynow_sale", &CarSale::Event_Buy);
  On("btn_continue_sale", &CarSale::Event_Continue);
  On("btn_cancel_sale", &CarSale::Event_Cancel);
}

int CarSale::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_buycar = Child("pane_buycar");
  m_pane_promotion_sale = Child("pane_promotion_sale");
  m_st_half = Child("st_half");
  m_st_currency_sale = Child("st_currency_sale");
  m_st_currency2_sale = Child("st_currency2_sale");
  m_st_price_sale = Child("st_price_sale");
  m_st_price2_sale = Child("st_price2_sale");
  m_st_star_sale = Child("st_star_sale");
  m_st_cash_sale = Child("st_cash_sale");
  m_st_crystal_sale = Child("st_crystal_sale");
  m_btn_continue_sale = Child("btn_continue_sale");
  return 1;
}

// Works out the offer afresh at each showing. The car index and both prices then stay in the
// members, and Event_Buy charges those amounts without computing them again.
int CarSale::EventActive() {
  Show(m_pane_buycar, true);
  Show(m_btn_continue_sale, true);
  Show(m_pane_promotion_sale, false);
  m_car_index = TestCar(m_game);
  const PropertyCar& cars = m_game.property_car;
  m_gold = cars.NumberByNum(m_car_index, "gold").value_or(0);
  m_crystal = cars.NumberByNum(m_car_index, "cry").value_or(0);
  const CarRecord* record = m_game.record_car.GetRecord(m_car_index);
  if (record == nullptr) m_game.Log("carsale: no test car " + std::to_string(m_car_index));
  // Event_Continue raises sale when it shows the second-chance pane, so 0 means that the reduced
  // price still applies. A missing record gets no discount, and Event_Buy refuses it.
  const bool first = record != nullptr && record->sale == 0;
  Show(m_st_half, first);
  if (first) {
    // Rounded down to whole units: 999 gold at 0.8 gives 799.2, so the price is 799.
    m_gold = std::floor(m_gold * m_discount);
    m_crystal = std::floor(m_crystal * m_discount);
  }
  // A gold price above 0 decides icon, colour and amount; otherwise the crystal price is shown.
  // Both panes are filled now because the second one appears without another EventActive.
  const bool gold = m_gold > 0;
  for (Widget* icon : {m_st_currency_sale, m_st_currency2_sale}) ShowKeyOn(icon, gold ? "dot_money" : "dot_suij");
  const double* colour = gold ? kGoldColour : kCrystalColour;
  for (Widget* price : {m_st_price_sale, m_st_price2_sale}) {
    ShowNumber(price, gold ? m_gold : m_crystal);
    Colour(price, colour[0], colour[1], colour[2]);
  }
  m_game.ui.OpenWindow("test_drive_data");
  return 1;
}

// Reads the balances again on each call, so a purchase shows up in the counters without a separate
// refresh.
int CarSale::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  const Currency& wallet = m_game.currency;
  ShowNumber(m_st_star_sale, std::floor(wallet.GetStar()));
  ShowNumber(m_st_cash_sale, std::floor(wallet.GetCash()));
  ShowNumber(m_st_crystal_sale, std::floor(wallet.GetCrystal()));
  return 1;
}

int CarSale::Event_Buy(const Message&) {
  CarRecord* record = m_game.record_car.GetRecord(m_car_index);
  const CarRow* row = m_game.property_car.Row(m_car_index);
  if (record == nullptr || row == nullptr) {
    m_game.Log("carsale: no test car " + std::to_string(m_car_index) + " to buy");
    return 1;
  }
  // An owned car is never sold twice, whatever still reaches the buttons.
  if (record->unlock) return 1;
  // Payment comes before any change to the record: if PayOut gives false, the car stays locked and
  // the pane stays open. A negative gold price is passed as 0.
  if (!m_game.currency.PayOut(m_gold > 0 ? m_gold : 0, m_crystal, true, this)) return 1;
  record->unlock = true;
  record->life = row->max_life;
  m_game.EventNotice("purchase_car_test", Value{std::string(row->name)});
  m_game.Save();
  Sound(m_game.ui_sound.ui_buy_car);
  if (PlacedEntity* player = m_game.engine.World().FindNamedEntity("Player")) {
    m_game.bridge.PlayUnitEffect(kBuyEffect, Vector3{0, 0, 0}, player);
  } else {
    m_game.Log("carsale: no car \"Player\" in the race scene for the purchase effect");
  }
  // Only the way onward is left after a purchase. With unlock now set, Event_Continue goes
  // straight to Event_Cancel.
  Show(m_pane_buycar, false);
  Show(m_pane_promotion_sale, false);
  Show(m_btn_continue_sale, true);
  return 1;
}

// The first refusal of an unowned car, with sale at 0, swaps in the promotion pane and saves sale
// as 1. The prices in the members are untouched, so buying there still costs the reduced amount.
// The next refusal finds sale at 1 and leaves, and the next EventActive charges full price.
int CarSale::Event_Continue(const Message&) {
  CarRecord* record = m_game.record_car.GetRecord(m_car_index);
  if (record != nullptr && !record->unlock && record->sale == 0) {
    if (m_pane_promotion_sale != nullptr) {
      m_pane_promotion_sale->PlayClip("ani_newcar", false, true);
      m_pane_promotion_sale->SetShown(true);
    }
    Show(m_pane_buycar, false);
    Show(m_btn_continue_sale, false);
    ++record->sale;
    m_game.Save();
    return 1;
  }
  return Event_Cancel(kClick);
}

int CarSale::Event_Cancel(const Message&) {
  m_game.ui.Close("test_drive_data");
  CloseSelf();
  m_game.levelinfo.StopLevel();
  // The test car becomes current, bought or not, before the lobby window opens.
  m_game.property_car.SetCurCar(m_car_index);
  m_game.ui.OpenWindow("Racing_model");
  Sound(m_game.ui_sound.ui_button_start);
  m_game.bridge.PlayMusicTrack(m_game.ui_sound.music_main_page, -1);
  return 1;
}

// Key 27 follows the visible state: with the continue button shown it acts as that button, and on
// the promotion pane, where the button is hidden, it leaves.
int CarSale::EventKeyUp(int key) {
  if (key == 27) {
    if (m_btn_continue_sale != nullptr && m_btn_continue_sale->IsShown()) {
      Event_Continue(kClick);
    } else {
      Event_Cancel(kClick);
    }
  }
  return 1;
}

// --- Car sheet ---

int TestDriveData::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_value_speed = Child("dt_value_speed");
  m_value_accl = Child("dt_value_accl");
  m_value_ctrl = Child("dt_value_ctrl");
  m_value_nos = Child("dt_value_nos");
  m_bar_speed = Child("bar_speed");
  m_bar_accl = Child("bar_accl");
  m_bar_ctrl = Child("bar_ctrl");
  m_bar_nos = Child("bar_nos");
  m_score = Child("dt_score");
  m_rank = Child("img_car_rank");
  m_name = Child("dt_car_name");
  return 1;
}

int TestDriveData::EventActive() {
  const int car = TestCar(m_game);
  const PropertyCar& cars = m_game.property_car;
  const CarRow* row = cars.Row(car);
  if (row == nullptr) {
    m_game.Log("test_drive_data: no test car " + std::to_string(car));
    return 1;
  }
  // Asks for the level 1 value of a column; a missing one counts as 0.
  const auto value = [&](const char* column) { return cars.NumberByNum(car, column, 1).value_or(0); };
  SetData(value("topSpeed"), value("accelerate"), value("ctrl"), value("nos"));
  std::array<char, 32> rating{};
  std::snprintf(rating.data(), rating.size(), "%.1f", cars.GetCarRate(car));
  ShowText(m_score, rating.data());
  ShowKeyOn(m_rank, PropertyCar::GetCarRankIcon(row->level));
  ShowKeyOn(m_name, row->name);
  return 1;
}

void TestDriveData::SetData(double speed, double acceleration, double control, double nos) {
  ShowNumber(m_value_speed, speed);
  ShowNumber(m_value_accl, acceleration);
  ShowNumber(m_value_ctrl, control);
  ShowNumber(m_value_nos, nos);
  // The clip is started first and then run to the stat's ratio within its bound, so the clip
  // position serves as the fill level.
  const auto fill = [](Widget* bar, const char* clip, double value, const StatBound& bound) {
    if (bar == nullptr) return;
    bar->PlayClip(clip, false, true);
    bar->PlayClipTo(PropertyCar::GetPropertyRatio(value, bound), true);
  };
  fill(m_bar_speed, "ani_mask_speed", speed, PropertyCar::kBarSpeed);
  fill(m_bar_accl, "ani_mask_jiashu", acceleration, PropertyCar::kBarAccl);
  fill(m_bar_ctrl, "ani_mask_nos", control, PropertyCar::kBarCtrl);
  fill(m_bar_nos, "ani_mask_nos", nos, PropertyCar::kBarNos);
}

// --- Test-drive offer dialog ---

TestDriverPop::TestDriverPop(Game& game) : ShopBehaviour(game) {
  On("btn_ok_testdriver", &TestDriverPop::Event_Ok);
  On("btn_cancel_testdriver", &TestDriverPop::Event_Cancel);
}

int TestDriverPop::EventActive() {
  Replay(GetWidget(), "ani_send");
  m_index = m_game.promotion.GetActiveDriver();
  return 1;
}

// Closes the dialog before checking the index, so it also goes away when no drive is left.
int TestDriverPop::Event_Ok(const Message&) {
  CloseSelf();
  // Every offer over: there is no drive to start.
  if (m_index < 1 || static_cast<std::size_t>(m_index) > m_game.promotion.testdrive_data.size()) {
    m_game.Log("testdriver_pop: no test drive left to start");
    return 1;
  }
  Sound(m_game.ui_sound.ui_button_start);
  // Level 1 of this group is the tutorial race, so offers begin at level 2: offer 1 selects level
  // 2 and marks testdrive_data[0] below.
  m_game.levelinfo.SelectLevel(0, m_index + 1);
  m_game.ui.Close("Racing_model");
  m_game.ui.OpenWindow("start_page");
  m_game.promotion.testdrive_data[static_cast<std::size_t>(m_index - 1)].active = true;
  return 1;
}

int TestDriverPop::Event_Cancel(const Message&) {
  CloseSelf();
  return 1;
}

int TestDriverPop::EventKeyUp(int key) {
  if (key == 27) Event_Cancel(kClick);
  return 1;
}

}  // namespace racecore
