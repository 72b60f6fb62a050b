/*
 * Drives the shop frame, the panel of VIP benefits and the gift-pack dialogs. The frame swaps two
 * panes in one place on the page and keeps its video button in step with the host. The benefits
 * panel draws one level at a time from vip_info through the kBenefits table, and its arrows move
 * m_vip_show_lv and redraw. A gift-pack dialog settles which pack it sells on activation, and its
 * OK button pays for that same pack before handing over the cars.
 */
#include "ui/script/shop.h"

#include <cmath>
#include <cstddef>

#include "host/value.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"
#include "ui/script/vip_info.h"

namespace racecore {

namespace {

const Message kClick{"BN_CLICK", nullptr, 0, 0};

}  // namespace

// --- Shop frame ---

Shop::Shop(Game& game) : ShopBehaviour(game) {
  On("btn_vip", &Shop::Event_Vip);
  On("btn_exchange", &Shop::Event_Exchange);
  On("btn_return_lobby", &Shop::Event_Return);
  On("btn_video_shop", &Shop::Event_Video);
}

int Shop::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_vip = Child("group_vip");
  m_pane_exchange = Child("exchange");
  m_btn_video = Child("btn_video_shop");
  m_btn_vip = Child("btn_vip");
  m_btn_exchange = Child("btn_exchange");
  // The VIP pane's place in the layout becomes the place of both panes; ShowPane moves whichever
  // is shown there.
  if (m_pane_vip != nullptr) m_pos = m_pane_vip->LayoutPosition();
  return 1;
}

int Shop::EventActive() {
  m_game.EventNotice("entershop");
  UpdateInfo();
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);
  // The button needs both the channel's crystal video setting and its consent for button 2.
  Show(m_btn_video, m_game.channel.m_bVideoCrystal && m_game.channel.VideoBtnShow(2));
  return 1;
}

int Shop::EventDeactive() {
  m_game.EventNotice("leaveshop");
  return 1;
}

// Checks the VIP tab and calls its handler directly, so an activation or a size change brings the
// shop back to the VIP pane, whichever pane was open.
void Shop::UpdateInfo() {
  menu::SetCheck(m_game, m_btn_vip, true, false);
  Event_Vip(kClick);
  if (Widget* self = GetWidget()) self->ShowKey("nshbg");
}

int Shop::EventSizeChanged() {
  UpdateInfo();
  return 1;
}

// Asks the host on each update whether a video is available, but not in the editor or while the
// button is hidden.
int Shop::Update(double /*duration*/) {
  if (m_game.engine.IsEditor() || m_btn_video == nullptr || !m_btn_video->IsShown()) return 1;
  menu::EnableButton(m_game, m_btn_video, m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE));
  return 1;
}

// Other indices leave the present pane as it is.
void Shop::SelectSubPage(int index) {
  if (index == kVipPage) {
    menu::SetCheck(m_game, m_btn_vip, true, true);
  } else if (index == kExchangePage) {
    menu::SetCheck(m_game, m_btn_exchange, true, true);
  }
}

// The old pane is hidden even when the new one is missing from the layout.
void Shop::ShowPane(Widget* shown, Widget* hidden) {
  Sound(m_game.ui_sound.ui_tag);
  Show(hidden, false);
  if (shown == nullptr) return;
  shown->SetShown(true);
  shown->SetLayoutPosition(m_pos.x, m_pos.y);
}

int Shop::Event_Vip(const Message&) {
  ShowPane(m_pane_vip, m_pane_exchange);
  return 1;
}

int Shop::Event_Exchange(const Message&) {
  ShowPane(m_pane_exchange, m_pane_vip);
  return 1;
}

int Shop::Event_Video(const Message&) {
  m_game.currency.RequestVideo();
  // Switched off at once against a second tap; from then on Update sets the button from the host's
  // answer.
  menu::EnableButton(m_game, m_btn_video, false);
  return 1;
}

// Returns to the garage page and has it refresh. Each step is skipped when its page offers no such
// operations.
int Shop::Event_Return(const Message&) {
  Sound(m_game.ui_sound.ui_back);
  if (LobbyOps* lobby = m_game.ui.GetOps<LobbyOps>("Racing_model", "ShowPage")) {
    lobby->ShowPage("Shenya");
    menu::SetCheck(m_game, lobby->CareerTab(), true, false);
  }
  if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>("Shenya", "garage", "UpdateState")) {
    garage->UpdateState();
  }
  return 1;
}

int Shop::EventKeyUp(int key) {
  if (key == 27) Event_Return(kClick);
  return 1;
}

// --- VIP benefits panel ---

namespace {

// One benefit row: its labels, when it shows and what it reads.
struct BenefitRow {
  const char* name;
  const char* value;  // "" for a row with a name only
  double VipRow::*field;
  // The value shown is (1 - field) rather than field.
  bool discount;
};

// The position of a row matters: RowShown picks its special cases by index, and m_vip_name and
// m_vip_value are filled in this order. Moving a row means changing RowShown as well.
constexpr std::array<BenefitRow, VipUpgrade::kRows> kBenefits{{
    {"text_vip_level_reward", "text_vip_level_reward_value", &VipRow::level_reward, false},
    {"text_vip_upgrade_off", "text_vip_upgrade_off_value", &VipRow::upgrade_off, true},
    {"text_buy_car_off", "text_buy_car_off_value", &VipRow::car_off, true},
    {"text_damage_off", "text_damage_off_value", &VipRow::damage_off, true},
    {"text_paint_free", "", &VipRow::paint_free, true},
    {"text_vip_task_reward", "text_vip_task_reward_value", &VipRow::task_reward, false},
    {"text_vip_achv_reward", "text_vip_achv_reward_value", &VipRow::achiv_reward, false},
}};

// Rows 3 and 4 are hidden at exactly 1, where 1 - x leaves no reduction; the others are hidden at
// 0 or below.
bool RowShown(std::size_t row, double x) {
  switch (row) {
    case 3:  // damage reduction
    case 4:  // free painting
      return x != 1;
    default:
      return x > 0;
  }
}

}  // namespace

VipUpgrade::VipUpgrade(Game& game, bool browse) : ShopBehaviour(game), m_browse(browse) {
  On("btn_prev_vip", &VipUpgrade::Event_PrevVip);
  On("btn_next_vip", &VipUpgrade::Event_NextVip);
}

int VipUpgrade::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (std::size_t i = 0; i < kBenefits.size(); ++i) {
    m_vip_name[i] = Child(kBenefits[i].name);
    // A row without a value label keeps null here, and UpdateVip then shows or hides its name
    // alone.
    m_vip_value[i] = *kBenefits[i].value != '\0' ? Child(kBenefits[i].value) : nullptr;
  }
  m_text_vip_cur_lv = Child("text_vip_cur_lv");
  m_text_vip_lv = Child("text_vip_lv");
  m_btn_prev = Child("btn_prev_vip");
  m_btn_next = Child("btn_next_vip");
  return 1;
}

int VipUpgrade::EventActive() {
  const int level = m_game.currency.m_vip_lv;
  // Outside browse mode the panel opens at the player's own level. A level outside 1 to kTopLevel,
  // such as 0 for no VIP, has no row to show, so the last shown level stays.
  if (!m_browse && level >= 1 && level <= kTopLevel) m_vip_show_lv = level;
  UpdateVip();
  ShowLevels();
  return 1;
}

void VipUpgrade::ShowLevels() {
  ShowNumber(m_text_vip_cur_lv, m_game.currency.m_vip_lv);
  ShowNumber(m_text_vip_lv, m_vip_show_lv);
}

// Sets the arrows, then the rows. Outside browse mode the arrows allow a look one level ahead:
// with own level 3, level 3 offers only "next" and level 4 only "prev". At the top level, or with
// no VIP level, both are hidden.
void VipUpgrade::UpdateVip() {
  const int own = m_game.currency.m_vip_lv;
  const int shown = m_vip_show_lv;
  if (m_browse) {
    Show(m_btn_prev, true);
    Show(m_btn_next, true);
  } else if (own == kTopLevel) {
    Show(m_btn_prev, false);
    Show(m_btn_next, false);
  } else if (shown == own) {
    Show(m_btn_prev, false);
    Show(m_btn_next, true);
  } else if (shown > own && own > 0) {
    Show(m_btn_prev, true);
    Show(m_btn_next, false);
  } else {
    Show(m_btn_prev, false);
    Show(m_btn_next, false);
  }
  // Levels count from 1 and rows from 0. The shown level must stay within the table, which the
  // limits in Event_PrevVip and Event_NextVip keep when stepping.
  const VipRow& row = vip_info[static_cast<std::size_t>(shown - 1)];
  for (std::size_t i = 0; i < kBenefits.size(); ++i) {
    const BenefitRow& benefit = kBenefits[i];
    const double x = row.*benefit.field;
    const bool on = RowShown(i, x);
    Show(m_vip_name[i], on);
    Show(m_vip_value[i], on);
    if (!on || m_vip_value[i] == nullptr) continue;
    // Rounds to a whole percent. A discount field of 0.8 gives 20, shown as "20%" or, when
    // browsing, "-20%"; a reward field of 0.15 gives "+15%".
    const double percent = std::floor((benefit.discount ? 1 - x : x) * 100 + 0.5);
    const char* sign = benefit.discount ? (m_browse ? "-" : "") : "+";
    ShowText(m_vip_value[i], sign + NumberText(percent) + "%");
  }
}

int VipUpgrade::Event_PrevVip(const Message&) {
  if (m_vip_show_lv <= 1) return 1;
  if (!m_browse) Sound(m_game.ui_sound.ui_tag);
  --m_vip_show_lv;
  UpdateVip();
  ShowNumber(m_text_vip_lv, m_vip_show_lv);
  return 1;
}

// Stops at kTopLevel as Event_PrevVip stops at 1, so a tap at either end changes nothing and makes
// no sound.
int VipUpgrade::Event_NextVip(const Message&) {
  if (m_vip_show_lv >= kTopLevel) return 1;
  if (!m_browse) Sound(m_game.ui_sound.ui_tag);
  ++m_vip_show_lv;
  UpdateVip();
  ShowNumber(m_text_vip_lv, m_vip_show_lv);
  return 1;
}

// --- Gift-pack dialogs ---

GiftPackDialog::GiftPackDialog(Game& game, int offer, int notice)
    : ShopBehaviour(game), m_offer(offer), m_ownOffer(offer), m_notice(notice) {
  On("btn_ok_gift", &GiftPackDialog::Event_Ok);
  On("btn_close_gift", &GiftPackDialog::Event_Close);
}

int GiftPackDialog::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_price = Child("st_price_gift");
  m_old_price = Child("st_oldprice_gift");
  return 1;
}

int GiftPackDialog::EventActive() {
  Promotion& promotion = m_game.promotion;
  promotion.Active(false);
  // Reset on each activation, so a running pack picked last time does not stick once it has ended.
  m_offer = m_ownOffer;
  const int running = promotion.GetActive();
  if (running >= 1 && static_cast<std::size_t>(running) <= promotion.promotion_data.size() && GetWidget() != nullptr) {
    const GiftPack& pack = promotion.promotion_data[static_cast<std::size_t>(running - 1)];
    // The running pack replaces the dialog's own only if it is active, has time left and names
    // this very page as its window; a pack meant for another dialog is ignored.
    if (pack.active && pack.time > 0 && pack.window == GetWidget()->OwnerPage().WidgetName()) m_offer = running;
  }
  if (m_offer < 1 || static_cast<std::size_t>(m_offer) > promotion.promotion_data.size()) return 1;
  const double price = promotion.promotion_data[static_cast<std::size_t>(m_offer - 1)].crystal;
  ShowNumber(m_price, price);
  // The old price is derived, not stored: a pack at 50 crystals shows 100 beside it.
  ShowNumber(m_old_price, price * 2);
  return 1;
}

// Sells the pack chosen in EventActive. The range is checked again because m_offer keeps its value
// even when EventActive found no such pack.
int GiftPackDialog::Event_Ok(const Message&) {
  Promotion& promotion = m_game.promotion;
  if (m_offer < 1 || static_cast<std::size_t>(m_offer) > promotion.promotion_data.size()) {
    m_game.Log("gift pack: no pack " + std::to_string(m_offer));
    return 1;
  }
  GiftPack& pack = promotion.promotion_data[static_cast<std::size_t>(m_offer - 1)];
  // Payment comes first; if it fails, no car is given, the pack stays on offer and the dialog
  // remains open.
  if (!m_game.currency.PayPack(pack.crystal)) return 1;
  for (const std::string_view car : pack.car) m_game.record_car.BuyCarByName(car);
  pack.active = false;
  pack.finish = true;
  // Runs after the cars are added, so the achievements are refreshed with them owned, and before
  // the save, which then covers both.
  m_game.record_racer.RefreshAchv();
  m_game.Save();
  Sound(m_game.ui_sound.ui_buy_car);
  CloseSelf();
  m_game.EventNotice("purchase_car_pack", Value{static_cast<double>(m_notice)});
  return 1;
}

int GiftPackDialog::Event_Close(const Message&) {
  CloseSelf();
  return 1;
}

int GiftPackDialog::EventKeyUp(int key) {
  if (key == 27) Event_Close(kClick);
  return 1;
}

}  // namespace racecore
