/*
 * Fills the upgrade page for the current car and takes payment for one step of a row or for all
 * four rows at once. UpdateData reads the car's record and price lists, stores level and value per
 * row, and passes list prices to UpdatePrice, which applies VIP and promotion. BuyStep and
 * Event_UpdateAll follow the same order: pay, change the record, redraw, report progress, save,
 * notify, play the effect. Rows count from 1 in widget names and member arrays but from 0 in the
 * property table and price lookup, hence the r - 1 conversions.
 */
#include "ui/script/upgrade.h"

#include <string>

#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

constexpr std::array<double, 3> kCashColor{1, 1, 0.341};
constexpr std::array<double, 3> kCrystalColor{0.627, 1, 1};
// Indexed by row number, so entry 0 is only a filler that the loop in EventInit skips.
// kValueColumns below starts at 0 instead and is read with r - 1.
constexpr std::array<const char*, 5> kMaskNames{"", "mask_speed_upgrade", "mask_accl_upgrade", "mask_nos_upgrade",
                                                "mask_ctrl_upgrade"};
constexpr std::array<const char*, 4> kValueColumns{"topSpeed", "accelerate", "nos", "ctrl"};
constexpr std::string_view kUpgradeEffect = "scene/effects/car_effects/dec_car_upgrade.zdx";

void Colored(Widget* widget, const std::array<double, 3>& color) {
  if (widget != nullptr) widget->SetTextColor(color[0], color[1], color[2]);
}

}  // namespace

Upgrade::Upgrade(Game& game) : MenuBehaviour(game) {
  On("btn_speed_upgrade", &Upgrade::Event_Speed);
  On("btn_accl_upgrade", &Upgrade::Event_Accl);
  On("btn_nos_upgrade", &Upgrade::Event_Nos);
  On("btn_ctrl_upgrade", &Upgrade::Event_Ctrl);
  On("btn_update_all", &Upgrade::Event_UpdateAll);
  On("btn_video_upgrade", &Upgrade::Event_Video);
}

// Row 2 with base "st_price" looks up "st_price2". The search runs again on each call, unlike the
// masks that EventInit keeps.
Widget* Upgrade::RowControl(const char* base, int row) const { return Child(base + std::to_string(row)); }

int Upgrade::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (int r = 1; r <= 4; ++r) m_masks[static_cast<std::size_t>(r)] = Child(kMaskNames[static_cast<std::size_t>(r)]);
  m_pane_upgrade_all = Child("pane_upgrade_all");
  m_st_price_all = Child("st_price_all");
  m_st_origin_price_all = Child("st_origin_price_all");
  m_st_score_upgrade = Child("st_score_upgrade");
  m_btn_video_upgrade = Child("btn_video_upgrade");
  return 1;
}

// Starts the page and mask clips first, because UpdateData then plays each mask's clip on to the
// point that matches the car's value.
int Upgrade::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_upgrade", false, true);
  for (int r = 1; r <= 4; ++r) {
    Widget* mask = m_masks[static_cast<std::size_t>(r)];
    if (mask != nullptr) mask->PlayClip(PropertyCar::kUpgradeRows[static_cast<std::size_t>(r - 1)].clip, false, true);
  }
  UpdateData();
  Show(m_btn_video_upgrade, m_game.channel.m_bVideoCrystal && m_game.channel.VideoBtnShow(4));
  // Asks for the interstitial on roughly half of the openings.
  if (m_game.util.RandomInt(0, 100) < 50) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
  return 1;
}

int Upgrade::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  // Polled on each update while the button is shown, so it follows video availability and also
  // undoes the disabling in Event_Video once a video is available.
  if (m_btn_video_upgrade != nullptr && m_btn_video_upgrade->IsShown()) {
    menu::EnableButton(m_game, m_btn_video_upgrade, m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE));
  }
  return 1;
}

// A positive gold price makes the row a cash row; otherwise crystal is used, even when both are 0.
// The price shown is the list price through the VIP factor and then the car's promotion. With gold
// 1000 at VIP level 1 (factor 0.8) the promotion receives 800; if it leaves that as it is, 800 is
// shown with 1000 as the original price.
void Upgrade::UpdatePrice(int row, double gold, double crystal, bool below) {
  const CarRow* car = m_game.property_car.Row(m_game.property_car.GetCurCarIndex());
  if (car == nullptr) return;
  const bool cash = gold > 0;
  const double list = cash ? gold : crystal;
  const double shown = cash ? m_game.promotion.GetModifyPrice(car->name, m_game.vip_info.GetUpgradeGold(gold))
                            : m_game.promotion.GetModifyPrice(car->name, m_game.vip_info.GetUpgradeCrystal(crystal));
  const std::string_view icon = cash ? "dot_money" : "dot_suij";
  const std::array<double, 3>& color = cash ? kCashColor : kCrystalColor;
  Widget* currency = RowControl("st_currency", row);
  Widget* price = RowControl("st_price", row);
  Widget* origin = RowControl("st_origin_price", row);
  Widget* originCurrency = RowControl("st_origin_currency", row);
  if (currency != nullptr) currency->ShowKey(icon);
  if (price != nullptr) price->ShowPlainText(NumberText(shown));
  Colored(price, color);
  // The original price appears only if the final price differs from it and there is still a level
  // to buy, so a top-level row shows no leftover price.
  const bool discounted = shown != list && below;
  Show(origin, discounted);
  Show(originCurrency, discounted);
  if (discounted) {
    if (origin != nullptr) origin->ShowPlainText(NumberText(list));
    Colored(origin, color);
    if (originCurrency != nullptr) originCurrency->ShowKey(icon);
  }
  Show(currency, below);
  Show(price, below);
  Show(RowControl("st_level", row), below);
  Show(RowControl("st_max", row), !below);
}

// Redraws the whole page from the record, so it has to run after any change of level. Without a
// record or a table row for the car it returns early and the previous texts stay.
void Upgrade::UpdateData() {
  const int index = m_game.property_car.GetCurCarIndex();
  const CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* car = m_game.property_car.Row(index);
  if (record == nullptr || car == nullptr) return;
  if (m_st_score_upgrade != nullptr) m_st_score_upgrade->ShowPlainText(NumberText(m_game.property_car.GetCarRate()));
  for (int r = 1; r <= 4; ++r) {
    const UpgradeRow& property = PropertyCar::kUpgradeRows[static_cast<std::size_t>(r - 1)];
    const int level = record->*property.level;
    const char* column = kValueColumns[static_cast<std::size_t>(r - 1)];
    const double value = m_game.property_car.NumberByNum(index, column, level).value_or(0);
    m_level[static_cast<std::size_t>(r)] = level;
    m_value[static_cast<std::size_t>(r)] = value;
    const bool below = level < MAX_UPGRADE_LEVLE;
    if (Widget* origin = RowControl("st_origin", r)) origin->ShowPlainText(NumberText(value));
    // The step price is looked up by the level the row is at, not the one being bought: at level 2
    // it is the price for going from 2 to 3, and the next value shown is that of level 3.
    const std::optional<ShownPrice> step =
        below ? m_game.property_car.GetUpgradeStepPrice(index, r - 1, level) : std::optional<ShownPrice>{};
    // A step is charged in one currency, so at most one of these two is non-zero; UpdatePrice
    // relies on that to pick the icon and colour.
    const double gold = step && step->cash ? step->list : 0;
    const double crystal = step && !step->cash ? step->list : 0;
    UpdatePrice(r, gold, crystal, below);
    if (Widget* label = RowControl("st_level", r)) label->ShowPlainText("Lv" + std::to_string(level));
    Widget* next = RowControl("st_new", r);
    Show(next, below);
    Show(RowControl("st_arrow", r), below);
    if (below && next != nullptr) {
      next->ShowPlainText(NumberText(m_game.property_car.NumberByNum(index, column, level + 1).value_or(0)));
    }
    if (Widget* mask = m_masks[static_cast<std::size_t>(r)]) {
      mask->PlayClipTo(PropertyCar::GetPropertyRatio(value, property.bound), true);
    }
  }
  const bool top = m_game.record_car.IsUpgradeTop(index);
  Show(m_pane_upgrade_all, !top);
  // With all rows at the top the pane is hidden, so its prices need no refresh.
  if (top) return;
  const std::optional<ShownPrice> all = m_game.property_car.GetUpgradeAllPrice(index);
  if (!all) return;
  if (m_st_price_all != nullptr) m_st_price_all->ShowPlainText(NumberText(all->price));
  Show(m_st_origin_price_all, all->Discounted());
  if (all->Discounted() && m_st_origin_price_all != nullptr)
    m_st_origin_price_all->ShowPlainText(NumberText(all->list));
}

// Buys one level for row 1 to 4. A missing car, a row already at the top, a missing price or a
// refused payment all end here with the record untouched.
int Upgrade::BuyStep(int row) {
  const int index = m_game.property_car.GetCurCarIndex();
  CarRecord* record = m_game.record_car.GetRecord(index);
  const CarRow* car = m_game.property_car.Row(index);
  if (record == nullptr || car == nullptr) return 1;
  const UpgradeRow& property = PropertyCar::kUpgradeRows[static_cast<std::size_t>(row - 1)];
  const int level = record->*property.level;
  if (level >= MAX_UPGRADE_LEVLE) return 1;
  const std::optional<ShownPrice> price = m_game.property_car.GetUpgradeStepPrice(index, row - 1, level);
  // Payment comes before the level change, so a refusal leaves nothing to roll back.
  if (!price || !m_game.currency.PayOut(price->gold, price->crystal, true, this)) return 1;
  record->*property.level = level + 1;
  UpdateData();
  ProgressEvent event{"upgrade", 0, 0};
  m_game.record_racer.OnEvent(event);
  m_game.record_racer.RefreshAchv();
  m_game.Save();
  // Joins car name, property word and the new level with underscores; a step from level 2 to 3
  // ends in "_3".
  m_game.bridge.SendNoticeWithParam(
      "upgrade", std::string(car->name) + "_" + std::string(property.word) + "_" + std::to_string(level + 1));
  UpgradeEffectRespon();
  return 1;
}

// Raises all rows at once through the record's UpgradeTop. It passes 0 as the cash part, so this
// purchase is charged in crystals alone.
int Upgrade::Event_UpdateAll(const Message& /*m*/) {
  const int index = m_game.property_car.GetCurCarIndex();
  const CarRow* car = m_game.property_car.Row(index);
  const std::optional<ShownPrice> all = m_game.property_car.GetUpgradeAllPrice(index);
  if (car == nullptr || !all || !m_game.currency.PayOut(0, all->crystal, true, this)) return 1;
  m_game.record_car.UpgradeTop(index);
  UpdateData();
  ProgressEvent event{"upgrade", 0, 0};
  m_game.record_racer.OnEvent(event);
  m_game.record_racer.RefreshAchv();
  m_game.Save();
  m_game.bridge.SendNoticeWithParam("upgrade_full", std::string(car->name));
  UpgradeEffectRespon();
  return 1;
}

void Upgrade::UpgradeEffectRespon() {
  Sound(m_game.ui_sound.ui_button_upgrade_car);
  m_game.engine.World().PlayWorldEffect(kUpgradeEffect, Vector3{0, 0.7, 0});
}

int Upgrade::Event_Video(const Message& /*m*/) {
  m_game.currency.RequestVideo();
  // Greys the button at once, so a second press does not send another request before the next
  // Update checks availability again.
  menu::EnableButton(m_game, m_btn_video_upgrade, false);
  return 1;
}

}  // namespace racecore
