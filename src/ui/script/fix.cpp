/*
 * Runs the after-race page as a repair pane followed by an upgrade pane. EventActive reads the
 * car's life and picks the first pane; Event_Fix starts a timed repair or ends a running one, and
 * Update redraws the remaining time until it turns negative. Purchases pay first, then change the
 * car's record, redraw and save, so a refused payment changes nothing. Either pane is left through
 * LeaveWith, and at the end of its clip Event_BackToMenu closes the page and stops the level.
 * m_bFix says whether the countdown is on screen, while the record says whether a repair is
 * running.
 */
#include "ui/script/fix.h"

#include <cmath>
#include <string>

#include "entity/level.h"
#include "host/entity_world.h"
#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "ui/script/repair_view.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;
constexpr std::string_view kUpgradeEffect = "scene/effects/car_effects/dec_car_upgrade.zdx";

// Rows count from 0 and control names from 1: "st_price" with row 0 gives "st_price1_1".
std::string RowControl(std::string_view stem, int row) { return std::string(stem) + std::to_string(row + 1) + "_1"; }

}  // namespace

Fix::Fix(Game& game) : MenuBehaviour(game) {
  On("btn_continue_fix", &Fix::Event_Continue);
  On("btn_fix", &Fix::Event_Fix);
  On("btn_video_fix", &Fix::Event_Video);
  On("btn_speed_fix", &Fix::Event_Speed);
  On("btn_accl_fix", &Fix::Event_Accl);
  On("btn_nos_fix", &Fix::Event_Nos);
  On("btn_ctrl_fix", &Fix::Event_Ctrl);
  On("btn_update_all_fix", &Fix::Event_UpdateAll);
}

int Fix::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_page = GetWidget();
  m_btn_continue = Child("btn_continue_fix");
  m_pane_fix = Child("pane_fix");
  m_mask_life = Child("mask_life_fix");
  m_st_state = Child("st_state_fix");
  m_st_damage = Child("st_damage_fix");
  m_st_fix = Child("st_fix");
  m_pane_price = Child("pane_price_fix");
  m_st_currency = Child("st_currency_fix");
  m_st_price = Child("st_price_fix");
  m_pane_time = Child("pane_time_fix");
  m_st_time = Child("st_time_fix");
  m_st_operator = Child("st_operator_fix");
  m_st_progress = Child("st_progress_fix");
  m_btn_video = Child("btn_video_fix");
  m_pane_upgrade = Child("pane_upgrade");
  m_st_star = Child("st_star_fix");
  m_st_cash = Child("st_cash_fix");
  m_st_crystal = Child("st_crystal_fix");
  // The bars follow the order of kUpgradeRows, so one row index serves the bar, its clip, its
  // level and its price.
  for (std::size_t r = 0; r < m_bars.size(); ++r) {
    m_bars[r] = Child("mask_" + std::string(PropertyCar::kUpgradeRows[r].word) + "_fix");
  }
  return 1;
}

double Fix::GetRatio() const { return repair::LifeRatio(m_game); }

double Fix::CheckFix() { return repair::CheckFix(m_game).R; }

// The player's car in the running level comes first; the current car's key is used when the level
// has no player.
std::string Fix::CarKey() const {
  if (const Car* player = m_game.levelinfo.m_player) return player->m_name;
  return repair::CurrentCarKey(m_game);
}

void Fix::ShowUpgradePane() {
  if (Level* level = m_game.levelinfo.m_levelManager) {
    level->StartFixCamera();
  } else {
    // A missing level costs only the camera move; the pane still opens.
    m_game.Log("fix: no level running, no repair camera");
  }
  if (m_pane_upgrade != nullptr) m_pane_upgrade->PlayClip("ani_quick_up1", false, true);
  for (std::size_t r = 0; r < m_bars.size(); ++r) {
    if (m_bars[r] != nullptr) m_bars[r]->PlayClip(PropertyCar::kUpgradeRows[r].clip, false, true);
  }
  // The texts are filled before the pane shows, so it does not appear with the values of an
  // earlier car.
  UpdateData();
  Show(m_pane_fix, false);
  Show(m_pane_upgrade, true);
}

// Keeps the price in m_crystal, which is what Event_Fix charges, so the player pays the amount
// last shown. A remaining time below zero, such as -0.2, is displayed as zero.
void Fix::ShowFinishNow(double remaining) {
  m_crystal = RecordCar::FinishNowPrice(remaining);
  repair::ShowAmount(m_st_currency, m_st_price, false, m_crystal);
  if (m_st_time != nullptr) m_st_time->ShowPlainText(Ui::DurationToString(std::max(0.0, remaining)));
}

int Fix::EventActive() {
  m_bLeaving = false;
  Show(m_btn_video, false);
  if (m_page != nullptr) m_page->EnableInput(true, true);
  Show(m_pane_fix, true);
  Show(m_pane_upgrade, false);
  const double q = GetRatio();
  repair::HoldClip(m_mask_life, "ani_mask_life", q);
  Show(m_st_damage, false);
  if (m_st_state != nullptr) {
    if (const CarState* state = At1(CAR_STATE_INFO, m_game.levelinfo.GetCarHealthState())) {
      m_st_state->ShowKey(state->info);
      m_st_state->SetTextColor(state->color[0], state->color[1], state->color[2]);
    }
    m_st_state->SetShown(true);
  }
  Show(m_st_progress, false);
  m_bFix = false;

  // Nothing to repair at full life: this undoes the pane choice made above and goes straight to
  // the upgrades.
  if (q >= 1) {
    ShowUpgradePane();
  } else {
    const int index = repair::CurrentCar(m_game);
    const double T = m_game.property_car.GetRepairTime(index);
    // Kept for Event_Fix, which charges this same amount when the repair is started.
    m_gold = m_game.property_car.GetRepairCost(index);
    if (m_st_operator != nullptr) m_st_operator->ShowKey("text_wxby");
    repair::ShowAmount(m_st_currency, m_st_price, true, m_gold);
    if (m_st_time != nullptr) m_st_time->ShowPlainText(Ui::DurationToString(T));
    // ShowRepaired hid these controls if an earlier showing ended in a finished repair, so they
    // have to be brought back.
    repair::ShowAll({m_st_fix, m_pane_price, m_pane_time}, true);
    if (repair::CurrentCarFixing(m_game)) {
      // A car that comes back under a timed repair is offered its finish-now
      // price, never a finish for the crystals of another car.
      const double R = CheckFix();
      // Asked again after CheckFix, so a repair that is no longer running after that call is not
      // offered for finishing.
      m_bFix = repair::CurrentCarFixing(m_game);
      if (m_bFix) {
        if (m_st_operator != nullptr) m_st_operator->ShowKey("lkwc");
        Show(m_st_progress, true);
        ShowFinishNow(R);
      }
    }
    if (m_st_damage != nullptr) {
      // Damage is rounded down, so 12.7 flies up as "-12".
      m_st_damage->ShowPlainText("-" + NumberText(std::floor(m_game.levelinfo.m_damage)));
      m_st_damage->PlayClip("ani_fly", false, true);
      m_st_damage->SetShown(true);
    }
    if (q <= 0) m_game.EventNotice("car_broken", Value{CarKey()});
  }
  Show(m_btn_continue, false);
  // The button stays away until Update has counted more than kContinueDelay seconds from here.
  m_bHideContinue = true;
  m_hideTimer = 0;
  return 1;
}

// Runs 0, 1, 2 and back to 0. As the count starts at 0 and the video needs 0, it can be offered at
// the first, fourth and seventh showing.
int Fix::EventDeactive() {
  m_show_count = (m_show_count + 1) % kVideoShowings;
  return 1;
}

int Fix::EventKeyUp(int key) {
  // LeaveWith switches the input off, so the key does nothing while the leaving clip runs.
  if (key == kBackKey && m_page != nullptr && m_page->IsInputEnabled()) Event_Continue(Message{});
  return 1;
}

// Changes only the page; the car's record and the wallet are left to the callers. Clearing m_bFix
// also stops the countdown in Update, so the finish is not announced a second time.
void Fix::ShowRepaired() {
  m_bFix = false;
  repair::PlayToEnd(m_mask_life);
  repair::ShowAll({m_st_fix, m_st_state, m_pane_price, m_pane_time, m_st_progress}, false);
}

int Fix::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  if (m_bHideContinue) {
    m_hideTimer += duration;
    if (m_hideTimer > kContinueDelay) {
      m_hideTimer = 0;
      m_bHideContinue = false;
      Show(m_btn_continue, true);
    }
  }
  // The counters are read from the wallet in each frame, so any payment shows at once.
  const Currency& wallet = m_game.currency;
  if (m_st_star != nullptr) m_st_star->ShowPlainText(NumberText(wallet.GetStar()));
  if (m_st_cash != nullptr) m_st_cash->ShowPlainText(NumberText(wallet.GetCash()));
  if (m_st_crystal != nullptr) m_st_crystal->ShowPlainText(NumberText(wallet.GetCrystal()));
  if (m_bFix) {
    const double R = CheckFix();
    // The finish-now price is worked out anew from the time left, so m_crystal never lags behind
    // the countdown.
    ShowFinishNow(R);
    // Exactly 0 still counts as running; the repair ends in the first frame with a negative time.
    if (R < 0) {
      ShowRepaired();
      Sound(m_game.ui_sound.battle_start_loop);
    }
  }
  if (m_game.channel.m_bVideo) {
    // Hidden first and shown again only when every condition holds, so the button goes as soon as
    // one of them fails.
    Show(m_btn_video, false);
    // By the life of now: a car the video has repaired is offered no second one.
    if (m_pane_fix != nullptr && m_pane_fix->IsShown() && GetRatio() < 1 && m_show_count == 0 &&
        repair::VideoOffered(m_game)) {
      Show(m_btn_video, true);
    }
  }
  return 1;
}

// One button with two meanings, told apart by the record's fix flag: with no repair running it
// starts one for cash, and with one running it finishes it for crystals. A car at full life is
// turned away before any payment.
int Fix::Event_Fix(const Message& /*message*/) {
  const int index = repair::CurrentCar(m_game);
  const CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  if (record == nullptr || row == nullptr || record->life >= row->max_life) return 1;
  Currency& wallet = m_game.currency;
  if (record->fix) {
    // Payment comes before FixCar; when it is refused, the repair keeps running and nothing is
    // saved.
    if (!wallet.PayCrystal(m_crystal, true, this)) return 1;
    m_game.record_car.FixCar(index, true);
    ShowRepaired();
    m_game.Save();
    Sound(m_game.ui_sound.battle_start_loop);
    m_game.EventNotice("car_fix_now", Value{CarKey()});
    return 1;
  }
  if (!wallet.PayCash(m_gold, true, this)) return 1;
  m_game.record_car.FixCar(index, false);
  m_bFix = true;
  // CheckFix has to follow FixCar, because the time and the crystal price shown now belong to the
  // repair just started.
  ShowFinishNow(CheckFix());
  if (m_st_operator != nullptr) m_st_operator->ShowKey("lkwc");
  Show(m_st_progress, true);
  m_game.Save();
  Sound(m_game.ui_sound.ui_button_modify_car);
  m_game.EventNotice("car_fix", Value{CarKey()});
  return 1;
}

int Fix::Event_Video(const Message& /*message*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  // The page passes itself along as the receiver of OnVideoFinish.
  repair::AskVideoRepair(m_game, this);
  return 1;
}

void Fix::OnVideoFinish() {
  // The countdown ends with it, so the repair sounds once.
  ShowRepaired();
  Show(m_btn_video, false);
}

void Fix::LeaveWith(std::string_view clip) {
  // Set before anything else, so that a second continue during the clip returns early and the page
  // is left once.
  m_bLeaving = true;
  if (m_page != nullptr) m_page->EnableInput(false, true);
  if (m_pane_upgrade == nullptr) {
    Event_BackToMenu();
    return;
  }
  // The pane must show for its clip to run.
  m_pane_upgrade->SetShown(true);
  // The handler is in place before the clip starts, so even a very short clip cannot end
  // unnoticed.
  m_pane_upgrade->OnClipEnd([this](std::string_view) { Event_BackToMenu(); });
  m_pane_upgrade->PlayClip(clip, false, true);
}

// From the repair pane the way leads to the upgrade pane if m_bGuide_upgrade is set, and otherwise
// straight out. From the upgrade pane it leads out with the second clip.
int Fix::Event_Continue(const Message& /*message*/) {
  if (m_bLeaving) return 1;
  Sound(m_game.ui_sound.ui_button_start);
  if (m_pane_fix != nullptr && m_pane_fix->IsShown()) {
    if (m_game.record_racer.m_bGuide_upgrade) {
      ShowUpgradePane();
      Show(m_btn_continue, false);
      // The continue button is withheld again, giving the upgrade pane its own delay before it can
      // be left.
      m_bHideContinue = true;
    } else {
      LeaveWith("ani_quick_up1");
    }
    return 1;
  }
  LeaveWith("ani_quick_up2");
  return 1;
}

void Fix::Event_BackToMenu() {
  // The clip-end handler calls back into this object, so it is dropped before the page closes.
  if (m_pane_upgrade != nullptr) m_pane_upgrade->ClearClipEnd();
  if (Page* page = m_page != nullptr ? &m_page->OwnerPage() : nullptr) Pages().ClosePage(*page);
  m_game.levelinfo.StopLevel();
  m_game.ui.OpenWindow("Racing_model");
  m_game.bridge.PlayMusicTrack(m_game.ui_sound.music_main_page, -1);
}

// Reads m_level for the row, so UpdateData must have stored the level first. A row at the top asks
// for no price and shows its "st_max" mark in place of the price and level.
void Fix::UpdatePrice(int row, bool below) {
  Widget* icon = Child(RowControl("st_currency", row));
  Widget* price = Child(RowControl("st_price", row));
  Widget* list = Child(RowControl("st_origin_price", row));
  Widget* listIcon = Child(RowControl("st_origin_currency", row));
  const int index = repair::CurrentCar(m_game);
  const std::optional<ShownPrice> shown =
      below ? m_game.property_car.GetUpgradeStepPrice(index, row, m_level[static_cast<std::size_t>(row)])
            : std::nullopt;
  bool discounted = false;
  if (shown) {
    repair::ShowAmount(icon, price, shown->cash, shown->price);
    discounted = shown->Discounted();
    // The list price is written only beside a real discount; otherwise its controls are hidden
    // below.
    if (discounted) repair::ShowAmount(listIcon, list, shown->cash, shown->list);
  }
  repair::ShowAll({list, listIcon}, discounted && below);
  repair::ShowAll({icon, price, Child(RowControl("st_level", row))}, below);
  Show(Child(RowControl("st_max", row)), !below);
}

void Fix::UpdateData() {
  const int index = repair::CurrentCar(m_game);
  const CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* car = m_game.property_car.Row(index);
  if (record == nullptr || car == nullptr) {
    m_game.Log("fix: no current car " + std::to_string(index));
    return;
  }
  for (int r = 0; r < static_cast<int>(PropertyCar::kUpgradeRows.size()); ++r) {
    const UpgradeRow& property = PropertyCar::kUpgradeRows[static_cast<std::size_t>(r)];
    // The level is used as an index next, so a record outside the range is pulled in: level 0 is
    // treated as 1 and reads the first value.
    const int level = std::clamp(record->*property.level, 1, MAX_UPGRADE_LEVLE);
    const LevelList& values = car->*property.value;
    const double value = values[static_cast<std::size_t>(level - 1)];
    m_level[static_cast<std::size_t>(r)] = level;
    m_value[static_cast<std::size_t>(r)] = value;
    if (Widget* w = Child(RowControl("st_origin", r))) w->ShowPlainText(NumberText(value));
    const bool below = level < MAX_UPGRADE_LEVLE;
    // Needs the level stored just above.
    UpdatePrice(r, below);
    if (Widget* w = Child(RowControl("st_level", r))) w->ShowPlainText("Lv" + std::to_string(level));
    Widget* next = Child(RowControl("st_new", r));
    // The list counts from 0, so at level 3 values[2] is the present value and values[3] the next.
    // At the top level there is no next entry, hence the test of below.
    if (below && next != nullptr) next->ShowPlainText(NumberText(values[static_cast<std::size_t>(level)]));
    repair::ShowAll({next, Child(RowControl("st_arrow", r))}, below);
    if (Widget* bar = m_bars[static_cast<std::size_t>(r)]) {
      bar->SeekClip(PropertyCar::GetPropertyRatio(value, property.bound), false);
    }
  }
  Widget* all = Child("pane_upgrade_all_fix");
  // With each property at the top there is nothing left to sell as a bundle, so its pane goes and
  // no price is asked.
  if (m_game.record_car.IsUpgradeTop(index)) {
    Show(all, false);
    return;
  }
  Show(all, true);
  if (const std::optional<ShownPrice> price = m_game.property_car.GetUpgradeAllPrice(index)) {
    if (Widget* w = Child("st_price_all_1")) w->ShowPlainText(NumberText(price->price));
    Widget* list = Child("st_origin_price_all_1");
    if (list != nullptr) list->ShowPlainText(NumberText(price->list));
    Show(list, price->Discounted());
  }
}

// The sound needs no entity and plays in any case; the effect needs the placed "Player" to hang
// on.
void Fix::UpgradeEffectRespon() {
  Sound(m_game.ui_sound.ui_button_upgrade_car);
  PlacedEntity* player = m_game.engine.World().FindNamedEntity("Player");
  if (player == nullptr) {
    m_game.Log("fix: no Player entity, no upgrade effect");
    return;
  }
  m_game.bridge.PlayUnitEffect(kUpgradeEffect, Vector3{0, 0, 0}, player);
}

// The row indexes kUpgradeRows unchecked, so it must be 0 to 3. Level, price and payment are
// settled before the record is touched, and each early return leaves the car as it was.
int Fix::Buy(int row) {
  const int index = repair::CurrentCar(m_game);
  CarRecord* record = m_game.record_car.GetRecord(index);
  if (record == nullptr) return 1;
  const UpgradeRow& property = PropertyCar::kUpgradeRows[static_cast<std::size_t>(row)];
  const int level = record->*property.level;
  if (level >= MAX_UPGRADE_LEVLE) return 1;
  const std::optional<ShownPrice> price = m_game.property_car.GetUpgradeStepPrice(index, row, level);
  if (!price || !m_game.currency.PayOut(price->gold, price->crystal, true, this)) return 1;
  // Raised only after the payment went through. UpdateData then redraws from the record, and the
  // save comes after the achievement refresh so that it holds both.
  record->*property.level = level + 1;
  UpdateData();
  m_game.record_racer.OnEvent(ProgressEvent{"upgrade"});
  m_game.record_racer.RefreshAchv();
  m_game.Save();
  // The notice names the level reached: going from 3 to 4 ends it in "_4".
  m_game.EventNotice("upgrade", Value{CarKey() + "_" + std::string(property.word) + "_" + std::to_string(level + 1)});
  UpgradeEffectRespon();
  return 1;
}

// The row numbers must match the order of kUpgradeRows: 0 speed, 1 acceleration, 2 NOS, 3 control.
int Fix::Event_Speed(const Message& /*message*/) { return Buy(0); }
int Fix::Event_Accl(const Message& /*message*/) { return Buy(1); }
int Fix::Event_Nos(const Message& /*message*/) { return Buy(2); }
int Fix::Event_Ctrl(const Message& /*message*/) { return Buy(3); }

int Fix::Event_UpdateAll(const Message& /*message*/) {
  const int index = repair::CurrentCar(m_game);
  // Everything at the top already: nothing to buy.
  if (m_game.record_car.IsUpgradeTop(index)) return 1;
  const std::optional<ShownPrice> price = m_game.property_car.GetUpgradeAllPrice(index);
  // The bundle is sold for crystals only, so the cash part is 0.
  if (!price || !m_game.currency.PayOut(0, price->crystal, true, this)) return 1;
  m_game.record_car.UpgradeTop(index);
  UpdateData();
  // Counts as one upgrade event, however many levels were bought.
  m_game.record_racer.OnEvent(ProgressEvent{"upgrade"});
  m_game.record_racer.RefreshAchv();
  m_game.Save();
  m_game.EventNotice("upgrade_full", Value{CarKey()});
  UpgradeEffectRespon();
  return 1;
}

}  // namespace racecore
