/*
 * Shows and changes the repair state of the current car in two views that share no fields, only
 * the car's record and the wallet. Both recompute the remaining time and the crystal price every
 * frame, and the price last shown is the price a tap pays. A repair can also end outside a view,
 * by its time running out, a video or the other view, so each checks the record before it charges.
 */
#include "ui/script/maintain.h"

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/repair_view.h"

namespace racecore {

namespace {

// Half of the openings of the maintenance page offer an interstitial.
constexpr int kInterstitialChance = 50;

}  // namespace

// --- Maintenance page ---

Maintain::Maintain(Game& game) : MenuBehaviour(game) {
  On("btn_maintain", &Maintain::Event_Maintain);
  On("btn_video_maintain", &Maintain::Event_Video);
}

int Maintain::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_anim_maintain = Child("anim_maintain");
  m_pane_price = Child("pane_price_maintain");
  m_st_currency = Child("st_currency_maintain");
  m_st_price = Child("st_price_maintain");
  m_pane_time = Child("pane_time_maintain");
  m_st_time = Child("st_time_maintain");
  m_st_operator = Child("st_operator_maintain");
  m_st_progress = Child("st_progress_maintain");
  m_st_maintain = Child("st_maintain");
  m_btn_video = Child("btn_video_maintain");
  return 1;
}

double Maintain::CheckFix() { return repair::CheckFix(m_game).R; }

// Stores the price in m_crystal as well as showing it, because Event_Maintain charges that field.
// The time is clamped for display: a remaining -0.3 s is shown as 0.
void Maintain::ShowFinishNow(double remaining) {
  m_crystal = RecordCar::FinishNowPrice(remaining);
  repair::ShowAmount(m_st_currency, m_st_price, false, m_crystal);
  if (m_st_time != nullptr) m_st_time->ShowPlainText(Ui::DurationToString(std::max(0.0, remaining)));
}

int Maintain::EventActive() {
  // Hidden until Update finds that a video is on offer.
  Show(m_btn_video, false);
  const int index = repair::CurrentCar(m_game);
  const CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  if (record == nullptr || row == nullptr) {
    m_game.Log("maintain: no current car " + std::to_string(index));
    return 1;
  }
  m_value = repair::LifeRatio(m_game);
  repair::HoldClip(m_anim_maintain, "ani_maskdanqi", m_value);

  const double T = m_game.property_car.GetRepairTime(index);
  m_gold = m_game.property_car.GetRepairCost(index);
  // This call comes before fix and life are read below, because it may complete a repair whose
  // time has run out.
  const double R = CheckFix();
  m_bFix = record->fix;

  if (m_st_operator != nullptr) m_st_operator->ShowKey("text_wxby");
  if (m_st_progress != nullptr) {
    m_st_progress->SetShown(false);
    m_st_progress->PlayClip("ani_jd", true, true);
  }
  // One of three states: a car at full life hides the action area, a running repair shows progress
  // and the crystal price, and a damaged car at rest shows the cash price and the full repair
  // time.
  if (record->life >= row->max_life) {
    repair::ShowAll({m_pane_price, m_pane_time, m_st_maintain}, false);
  } else {
    repair::ShowAll({m_pane_price, m_pane_time, m_st_maintain}, true);
    if (record->fix) {
      Show(m_st_progress, true);
      if (m_st_operator != nullptr) m_st_operator->ShowKey("lkwc");
      ShowFinishNow(R);
    } else {
      repair::ShowAmount(m_st_currency, m_st_price, true, m_gold);
      if (m_st_time != nullptr) m_st_time->ShowPlainText(Ui::DurationToString(T));
    }
  }
  if (m_game.util.RandomInt(0, 100) < kInterstitialChance) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
  return 1;
}

// Changes the view only; the car's record must already be repaired. Clearing m_bFix stops the
// countdown in Update.
void Maintain::ShowRepaired() {
  m_bFix = false;
  repair::PlayToEnd(m_anim_maintain);
  repair::ShowAll({m_pane_price, m_pane_time, m_st_maintain, m_st_progress}, false);
}

// One button with two meanings, told apart by the record: a running repair is finished for
// crystals, otherwise a timed one is started for cash. After a start, the next tap therefore pays
// crystals. A car at full life is turned away before any payment.
int Maintain::Event_Maintain(const Message& /*message*/) {
  const int index = repair::CurrentCar(m_game);
  CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* row = m_game.property_car.Row(index);
  if (record == nullptr || row == nullptr || record->life >= row->max_life) return 1;
  Currency& wallet = m_game.currency;
  const bool guided = !m_game.record_racer.m_bGuide_maintain;
  if (record->fix) {
    // Finish now. The maintenance guide tops the crystals up so that its step succeeds.
    if (guided && wallet.m_crystal < m_crystal) wallet.m_crystal = m_crystal;
    // Payment comes before the repair, so a refused payment leaves the car as it was. Saving
    // follows both, so wallet and car are stored together.
    if (!wallet.PayCrystal(m_crystal, true, this)) return 1;
    m_game.record_car.FixCar(index, true);
    ShowRepaired();
    m_game.Save();
    Sound(m_game.ui_sound.battle_start_loop);
    m_game.EventNotice("car_fix_now", Value{std::string(row->name)});
    return 1;
  }
  // Start a timed repair.
  if (guided && wallet.m_cash < m_gold) wallet.m_cash = m_gold;
  if (!wallet.PayCash(m_gold, true, this)) return 1;
  m_game.record_car.FixCar(index, false);
  m_bFix = true;
  if (m_st_operator != nullptr) m_st_operator->ShowKey("lkwc");
  // The remaining time exists only once FixCar has started the repair, so the finish-now price is
  // worked out after it.
  ShowFinishNow(CheckFix());
  Show(m_st_progress, true);
  m_game.Save();
  Sound(m_game.ui_sound.ui_button_modify_car);
  m_game.EventNotice("car_fix", Value{std::string(row->name)});
  return 1;
}

int Maintain::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  if (m_bFix) {
    const double R = CheckFix();
    ShowFinishNow(R);
    // Only a negative rest means done; exactly 0 still counts as running. ShowRepaired clears
    // m_bFix, so the sound plays once.
    if (R < 0) {
      ShowRepaired();
      Sound(m_game.ui_sound.battle_start_loop);
    }
  }
  if (m_game.channel.m_bVideo) {
    Show(m_btn_video, false);
    // The video is offered only while the action area is shown, so the button goes once the car is
    // repaired.
    if (m_st_maintain != nullptr && m_st_maintain->IsShown() && repair::VideoOffered(m_game)) Show(m_btn_video, true);
  }
  return 1;
}

int Maintain::Event_Video(const Message& /*message*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  repair::AskVideoRepair(m_game, this);
  return 1;
}

void Maintain::OnVideoFinish() {
  ShowRepaired();
  Show(m_btn_video, false);
}

// --- Repair panel ---

FixState::FixState(Game& game) : MenuBehaviour(game) { On("btn_fix_fixstate", &FixState::Event_Fix); }

int FixState::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_time = Child("st_time_fixstate");
  m_st_price = Child("st_price_fixstate");
  return 1;
}

// Without a repair state it answers 0, which Update does not take for finished, since it completes
// only below 0. The price kept in m_crystal is what Event_Fix charges.
double FixState::ShowState() {
  const std::optional<RepairState> state = m_game.record_car.GetRepairState(repair::CurrentCar(m_game));
  if (!state) return 0;
  m_crystal = state->P;
  if (m_st_time != nullptr) m_st_time->ShowPlainText(Ui::DurationToString(std::max(0.0, state->R)));
  if (m_st_price != nullptr) m_st_price->ShowPlainText(NumberText(m_crystal));
  return state->R;
}

int FixState::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_fly_in", false, true);
  // The price is known before the first frame, so an early tap pays it.
  ShowState();
  return 1;
}

int FixState::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  if (ShowState() < 0) FixCar(true);
  return 1;
}

void FixState::Leave() {
  Widget* self = GetWidget();
  // The parent is fetched before detaching, as the panel no longer hangs on the garage afterwards.
  // The garage is refreshed last, when the panel is gone.
  Widget* garage = self != nullptr ? self->WidgetParent() : nullptr;
  if (self != nullptr) self->DetachSelf();
  if (auto* view = garage != nullptr ? dynamic_cast<GarageViewOps*>(garage->GetBehaviour()) : nullptr) {
    view->UpdateState();
  } else {
    m_game.Log("fixstate: not on the garage, no garage to refresh");
  }
}

// Shared by the timeout in Update and the paid finish in Event_Fix. The current car is checked
// again here, so a repair completed elsewhere is not saved or announced a second time.
void FixState::FixCar(bool bSave) {
  if (!repair::CurrentCarFixing(m_game)) {
    // Repaired elsewhere (a video, the maintenance page): nothing to complete.
    Leave();
    return;
  }
  m_game.record_car.FixCar(repair::CurrentCar(m_game), true);
  if (bSave) m_game.Save();
  m_game.EventNotice("car_fix_now", Value{repair::CurrentCarKey(m_game)});
  Sound(m_game.ui_sound.battle_start_loop);
  Leave();
}

int FixState::Event_Fix(const Message& /*message*/) {
  // Checked before paying, so that no crystals are taken for a car that is already repaired.
  if (!repair::CurrentCarFixing(m_game)) {
    Leave();
    return 1;
  }
  if (m_game.currency.PayCrystal(m_crystal, true, this)) FixCar(true);
  return 1;
}

}  // namespace racecore
