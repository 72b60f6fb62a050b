/*
 * Lets the player browse the cars, buy one and open the paint, upgrade and repair sub-pages.
 * m_car_index is the car on show; SetCarByIndex changes it together with the game's current car
 * and redraws the texts, buttons, paint and showroom model. EventInit must run first to find the
 * controls, then whichever of EventShow and EventActive comes first picks the current car, guarded
 * by m_init. A sub-page is attached as a child while m_car_base is hidden, and Event_Return reads
 * that to know whether there is something to go back from. The showroom model is shared through
 * the bridge and switched on and off with the page.
 */
#include "ui/script/garage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "host/showroom.h"
#include "scripts/continue_guide.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

constexpr std::array<double, 3> kCashColor{1, 1, 0.341};
constexpr std::array<double, 3> kCrystalColor{0.627, 1, 1};
constexpr std::string_view kBuyEffect = "scene/effects/car_effects/dec_car_buy.zdx";
// This table and the two below are read with the same index as PropertyCar::kUpgradeRows, so their
// order must not change on its own.
constexpr std::array<std::string_view, 4> kMaskNames{"mask_speed", "mask_accl", "mask_nos", "mask_ctrl"};
constexpr std::array<std::string_view, 4> kValueColumns{"topSpeed", "accelerate", "nos", "ctrl"};
// The control bar shares the NOS bar's clip.
constexpr std::array<std::string_view, 4> kMaskClips{"ani_mask_speed", "ani_mask_jiashu", "ani_mask_nos",
                                                     "ani_mask_nos"};

void TextColor(Widget* widget, const std::array<double, 3>& color) {
  if (widget != nullptr) widget->SetTextColor(color[0], color[1], color[2]);
}

}  // namespace

Garage::Garage(Game& game) : MenuBehaviour(game) {
  On("btn_car_left", &Garage::Event_Left);
  On("btn_car_right", &Garage::Event_Right);
  On("btn_return_lobby", &Garage::Event_Return);
  // Both buttons share one handler, which buys a car not yet owned and lets the press through for
  // an owned one.
  On("btn_start_car", &Garage::Event_Continue);
  On("btn_lan_network", &Garage::Event_Continue);
  On("btn_unlock_car", &Garage::Event_Unlock);
  On("btn_car_lock", &Garage::Event_Unlock);
  On("btn_color_car", &Garage::Event_Color);
  On("btn_upgrade_car", &Garage::Event_Upgrade);
  On("btn_maintain_car", &Garage::Event_Maintain);
  On("btn_sns_page", &Garage::Event_Sns);
  On("btn_dailygift", &Garage::Event_DailyGift);
  On("btn_video_garage", &Garage::Event_Video);
  DeclareTouchEntries(kAllTouches);
}

Widget* Garage::PageWidget(std::string_view name) const { return Pages().FindPage(name); }

int Garage::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_btn_car_lock = Child("btn_car_lock");
  m_btn_unlock_car = Child("btn_unlock_car");
  m_btn_start_car = Child("btn_start_car");
  m_btn_lan_network = Child("btn_lan_network");
  m_btn_sns_page = Child("btn_sns_page");
  m_btn_dailygift = Child("btn_dailygift");
  m_st_check_count = Child("st_check_count");
  m_btn_video_garage = Child("btn_video_garage");
  m_garage_icon_new_event = Child("garage_icon_new_event");
  for (std::size_t i = 0; i < kMaskNames.size(); ++i) {
    m_masks[i] = Child(kMaskNames[i]);
    m_values[i] = Child("st_value" + std::to_string(i + 1) + "_car");
  }
  m_st_info_car = Child("st_info_car");
  m_st_util_car = Child("st_util_car");
  m_st_unlock_car = Child("st_unlock_car");
  m_numbox_4 = Child("numbox_4");
  m_dot_money_4 = Child("dot_money_4");
  m_text_car_origin_price = Child("text_car_origin_price");
  m_dot_money_10 = Child("dot_money_10");
  m_st_score_car = Child("st_score_car");
  m_st_car_index = Child("st_car_index");
  m_st_car_name = Child("st_car_name");
  m_st_car_class = Child("st_car_class");
  m_st_car_count = Child("st_car_count");
  m_state_info = Child("state_info");
  m_fix_time = Child("fix_time");
  m_autobox = Child("autobox");
  m_car_base = Child("car_base");
  // These are pages of their own rather than children of the garage, so they come from the page
  // manager and are attached when needed.
  m_page_penqi = PageWidget("page_penqi");
  m_page_upgrade = PageWidget("page_upgrade");
  m_page_baoyang = PageWidget("page_baoyang");
  m_maintain_state = PageWidget("maintain_state");
  // The career page shows the garage before its first activation: the
  // showroom is there from the start.
  m_garage = m_game.bridge.GetShowroom();
  m_car_count = m_game.property_car.GetCarCount();
  return 1;
}

const CarRecord* Garage::Record() const { return m_game.record_car.GetRecord(m_car_index); }

// The view points into the car's row and is valid only as long as that row; without a row it is
// empty.
std::string_view Garage::CarName() const {
  const CarRow* row = m_game.property_car.Row(m_car_index);
  return row != nullptr ? std::string_view(row->name) : std::string_view();
}

bool Garage::Owned() const {
  const CarRecord* record = Record();
  return record != nullptr && record->unlock;
}

// On these channels the video and social buttons open "pop_main" instead of their usual targets.
bool Garage::IsMediaChannel() const { return m_game.channel.m_channel == "ios" || m_game.channel.m_channel == "wp8"; }

void Garage::Caption(std::string_view key) const {
  Page* lobby = Pages().FindPage("Racing_model");
  Widget* caption = lobby != nullptr ? lobby->FindChild("st_career") : nullptr;
  if (caption != nullptr) caption->ShowKey(key);
}

void Garage::LobbyBackground(std::string_view key) const {
  if (Page* lobby = Pages().FindPage("Racing_model")) lobby->ShowKey(key);
}

// Cars count from 1. An index without a row is logged and the car on show stays. Setting the
// member and the game's current car together keeps the other pages on the same car.
void Garage::SetCarByIndex(int index) {
  if (m_game.property_car.Row(index) == nullptr) {
    m_game.Log("garage SetCarByIndex: no car " + std::to_string(index));
    return;
  }
  // Must come before the updates below, which find their car through this member.
  m_car_index = index;
  m_game.property_car.SetCurCar(index);
  if (m_st_car_index != nullptr) {
    m_st_car_index->ShowPlainText(std::to_string(index) + "/" + std::to_string(m_car_count));
  }
  if (m_st_car_name != nullptr) m_st_car_name->ShowKey(CarName());
  UpdateState();
  UpdateColor(false);
  ShowCar();
}

// Redraws price, paint and model without changing the selection, so EventActive can call it alone
// when the car is still the same.
void Garage::ShowCar() {
  const CarRow* row = m_game.property_car.Row(m_car_index);
  if (row == nullptr) return;
  const std::optional<ShownPrice> price = m_game.property_car.GetCarPrice(m_car_index);
  const double height = m_game.property_car.GetShowHeight(row->name).value_or(0);
  if (m_numbox_4 != nullptr) m_numbox_4->SetTextOutline(1);
  if (m_text_car_origin_price != nullptr) m_text_car_origin_price->SetTextOutline(1);
  if (price) {
    const std::array<double, 3>& color = price->cash ? kCashColor : kCrystalColor;
    const std::string_view icon = price->cash ? "dot_money" : "dot_suij";
    if (m_numbox_4 != nullptr) m_numbox_4->ShowPlainText(NumberText(price->price));
    TextColor(m_numbox_4, color);
    if (m_dot_money_4 != nullptr) m_dot_money_4->ShowKey(icon);
    if (m_dot_money_10 != nullptr) m_dot_money_10->ShowKey(icon);
    // The list price stands beside a discount; the gift car's cash price never shows.
    const bool origin = price->Discounted() && !(price->cash && row->name == "camaro");
    if (m_text_car_origin_price != nullptr) {
      m_text_car_origin_price->SetShown(origin);
      if (origin) m_text_car_origin_price->ShowPlainText(NumberText(price->list));
      TextColor(m_text_car_origin_price, color);
    }
  }
  UpdateColor(false);
  if (m_garage != nullptr) m_garage->LoadShowCar(row->effect, height);
  // The place of the purchase effect, kept for UnlockCarEffect: a show height of 0.2 gives 0.4,
  // and a car without a height gives 0.6.
  m_pos = Vector3{0, 0.6 - height, 0};
}

// Rebuilds the page from the car's row and record. It must run again after anything that changes
// ownership, life, repair or levels. Later steps override earlier ones, so their order matters.
void Garage::UpdateState() {
  const CarRow* row = m_game.property_car.Row(m_car_index);
  const CarRecord* record = Record();
  if (row == nullptr || record == nullptr) return;
  const bool owned = record->unlock;
  const bool camaro = row->name == "camaro";
  Show(m_btn_car_lock, !owned);
  // An unowned camaro shows no price, because Event_Unlock leads to the daily gift for it instead
  // of a payment.
  Show(m_numbox_4, !(camaro && !owned));
  Show(m_dot_money_4, !(camaro && !owned));
  for (std::size_t i = 0; i < PropertyCar::kUpgradeRows.size(); ++i) {
    const UpgradeRow& property = PropertyCar::kUpgradeRows[i];
    const int level = record->*property.level;
    const std::optional<double> value = m_game.property_car.NumberByNum(m_car_index, kValueColumns[i], level);
    // A property without a value for this level leaves its bar and number alone; the others are
    // still drawn.
    if (!value) continue;
    if (m_values[i] != nullptr) m_values[i]->ShowPlainText(NumberText(*value));
    if (m_masks[i] != nullptr) {
      m_masks[i]->PlayClip(kMaskClips[i], false, true);
      // Starts after the clip above and ends it at the value's share of the property's bound, so
      // the bar fills up to the car's value.
      m_masks[i]->PlayClipTo(PropertyCar::GetPropertyRatio(*value, property.bound), true);
    }
  }
  // Taken off first and attached again below only for a car under repair, so the mark of the car
  // shown before does not stay. The parent is checked because the page may be attached elsewhere.
  if (m_maintain_state != nullptr && m_maintain_state->WidgetParent() == GetWidget()) m_maintain_state->DetachSelf();
  if (m_autobox != nullptr) m_autobox->PlayClip("", false, false);

  if (owned) {
    Show(m_st_unlock_car, false);
    Show(m_st_util_car, true);
    // A wrecked car and one under repair cannot race, even though they are owned.
    if (record->life <= 0 || record->fix) {
      Show(m_btn_start_car, false);
      Show(m_btn_lan_network, false);
    } else {
      Show(m_btn_start_car, true);
      if (!m_game.channel.m_bdian) Show(m_btn_lan_network, true);
    }
    if (record->fix) {
      if (m_autobox != nullptr) m_autobox->PlayClip("ani_wh1", true, true);
      if (m_maintain_state != nullptr && GetWidget() != nullptr) {
        GetWidget()->AttachChild(*m_maintain_state);
        m_maintain_state->SetShown(true);
      }
    } else if (record->life <= 0) {
      if (m_autobox != nullptr) m_autobox->PlayClip("ani_wh2", true, true);
    }
  } else {
    Show(m_st_unlock_car, true);
    Show(m_st_util_car, false);
    // The start button stays for a car not owned, as pressing it then buys the car.
    Show(m_btn_start_car, true);
  }

  const std::string& channel = m_game.channel.m_channel;
  // On these channels the start button works only for an owned car, which leaves buying to the
  // unlock buttons. The LAN button also needs level (3, 1) unlocked.
  if (channel == "ios_tazel" || channel == "googleplay" || channel == "android_gp_lite") {
    menu::EnableButton(m_game, m_btn_start_car, owned);
    menu::EnableButton(m_game, m_btn_lan_network, owned && m_game.record_level.IsLevelUnlock(3, 1));
  }
  // Comes after the branches above because they may have just shown the button.
  if (!m_game.channel.m_bMultiPlayer) Show(m_btn_lan_network, false);
  // The remote switch that takes the LAN button away holds for every car shown.
  if (m_game.bridge.GetPromotionValue("close", "lan") > 0) Show(m_btn_lan_network, false);
  if (m_st_car_count != nullptr) m_st_car_count->ShowPlainText(std::to_string(m_game.record_car.GetOwnerCarCount()));
  if (m_st_car_class != nullptr) {
    const std::optional<double> level = m_game.property_car.NumberByNum(m_car_index, "level");
    // The key counts the other way from the table: level 2 gives "auto_lv3" and level 4 gives
    // "auto_lv1".
    if (level) m_st_car_class->ShowKey("auto_lv" + NumberText(5 - *level));
  }
  UpdateStateInfo();
}

// State 1 is a wrecked car with no repair running, 2 a repair under way, 3 a car in working order.
// A wreck already under repair counts as 2, because the first test asks for both.
void Garage::UpdateStateInfo() {
  const CarRecord* record = Record();
  if (record == nullptr) return;
  int state = 3;
  if (record->life <= 0 && !record->fix) {
    state = 1;
    Show(m_state_info, true);
    if (m_state_info != nullptr) m_state_info->ShowKey("car_state_broken");
    Show(m_fix_time, false);
    Show(m_btn_start_car, false);
  } else if (record->fix) {
    state = 2;
    Show(m_state_info, false);
    Show(m_fix_time, false);
    Show(m_btn_start_car, false);
  } else {
    Show(m_state_info, false);
    Show(m_fix_time, false);
    // Shown here only for an owned car; for the others UpdateState has already decided.
    if (record->unlock) Show(m_btn_start_car, true);
  }
  // States count from 1 and the colour list from 0.
  TextColor(m_state_info, State_color_list[static_cast<std::size_t>(state - 1)]);
}

// Puts the paint saved in the car's record on the showroom model. A decal paint sets its image and
// ends there; any other paint sets three body layers. Without a record, a showroom or a matching
// paint, the model keeps what it has.
void Garage::UpdateColor(bool animate) {
  const CarRecord* record = Record();
  const std::string_view name = CarName();
  if (record == nullptr || m_garage == nullptr) return;
  const std::optional<CarPaint> paint = m_game.property_car.GetPaintOfSlot(name, record->color);
  if (!paint) return;
  if (paint->decal) {
    m_garage->SetDecal(paint->image, false);
    return;
  }
  for (int slot = 0; slot < 3; ++slot) {
    const std::array<double, 3>& layer = paint->layers[static_cast<std::size_t>(slot)];
    m_garage->SetBodyColor(slot, layer[0], layer[1], layer[2], animate);
  }
}

int Garage::Event_Left(const Message& /*m*/) {
  Sound(m_game.ui_sound.ui_button_switch_car);
  // Wraps around at the first car: with 12 cars, left from 1 goes to 12, and right from 12 goes
  // back to 1.
  SetCarByIndex(m_car_index <= 1 ? m_car_count : m_car_index - 1);
  return 1;
}

int Garage::Event_Right(const Message& /*m*/) {
  Sound(m_game.ui_sound.ui_button_switch_car);
  SetCarByIndex(m_car_index >= m_car_count ? 1 : m_car_index + 1);
  return 1;
}

int Garage::Event_Unlock(const Message& m) {
  // Tested before ownership, so the gift car opens the daily gift whether or not it is owned.
  if (CarName() == "camaro") return Event_DailyGift(m);
  // An owned car is not bought again.
  if (Owned()) return 1;
  const std::optional<ShownPrice> price = m_game.property_car.GetCarPrice(m_car_index);
  if (!price) return 1;
  // Filled before paying, so the description of this purchase is in place when the wallet is
  // handed this page.
  m_op_desc = OpDesc{price->gold, price->crystal, m_car_index};
  // A refused payment ends here, with the car still locked and nothing saved.
  if (!m_game.currency.PayOut(price->gold, price->crystal, true, this)) return 1;
  m_game.record_car.BuyCar(m_car_index);
  Show(m_btn_car_lock, false);
  Show(m_st_unlock_car, false);
  Show(m_st_util_car, true);
  Show(m_btn_start_car, true);
  // Has to follow BuyCar, since it reads the unlock flag from the record and settles the buttons
  // shown just above.
  UpdateState();
  m_game.record_racer.RefreshAchv();
  UnlockCarEffect();
  m_game.Save();
  m_game.bridge.SendNoticeWithParam("purchase_car", std::string(CarName()));
  return 1;
}

void Garage::UnlockCarEffect() {
  Sound(m_game.ui_sound.ui_buy_car);
  if (m_garage == nullptr) return;
  m_game.bridge.PlayUnitEffect(kBuyEffect, m_pos, m_garage->ShowCarUnit());
  // One unit is as much as a drag across the full width or height of the garage, as EventTouchMove
  // divides by those.
  m_garage->TurnShowCar(1);
  m_garage->TiltShowCar(1);
}

int Garage::Event_Continue(const Message& m) {
  // Returning 0 leaves the press untaken, so starting the race is not done here.
  if (Owned()) return 0;
  Event_Unlock(m);
  return 1;
}

// Hiding m_car_base is what marks a sub-page as open for Event_Return. With no page to show,
// nothing is hidden, so the garage stays usable.
void Garage::OpenSubPage(Widget* page, std::string_view name, std::string_view caption) {
  Sound(m_game.ui_sound.ui_button_start);
  if (page == nullptr || GetWidget() == nullptr) {
    m_game.Log("garage: no sub-page " + std::string(name));
    return;
  }
  Show(m_car_base, false);
  // Event_Return hides sub-pages without detaching them, so from the second opening on the page
  // may already be a child.
  if (page->WidgetParent() != GetWidget()) GetWidget()->AttachChild(*page);
  page->SetShown(true);
  Caption(caption);
}

int Garage::Event_Color(const Message& /*m*/) {
  OpenSubPage(m_page_penqi, "page_penqi", "navi_car_paint");
  return 1;
}

int Garage::Event_Upgrade(const Message& /*m*/) {
  OpenSubPage(m_page_upgrade, "page_upgrade", "navi_car_upgrade");
  return 1;
}

int Garage::Event_Maintain(const Message& /*m*/) {
  // The repair mark is removed so it does not lie over the sub-page; UpdateState puts it back on
  // return if the car is still under repair.
  if (m_maintain_state != nullptr && m_maintain_state->WidgetParent() == GetWidget()) m_maintain_state->DetachSelf();
  OpenSubPage(m_page_baoyang, "page_baoyang", "navi_car_repair");
  return 1;
}

// Returns 0 with no sub-page open, leaving the press to others. An open paint page is asked first
// when p1 is 0, and if it takes the press, the garage stays on that page.
int Garage::Event_Return(const Message& message) {
  if (m_car_base == nullptr || m_car_base->IsShown()) return 0;
  if (m_page_penqi != nullptr && m_page_penqi->IsShown() && m_page_penqi->WidgetParent() == GetWidget() &&
      message.p1 == 0) {
    // The cast gives null for a missing behaviour or one of another kind, and the return then goes
    // on as for the other pages.
    auto* paint = dynamic_cast<PaintPageOps*>(m_page_penqi->GetBehaviour());
    if (paint != nullptr && paint->Event_Return(message) == 1) return 1;
  }
  Sound(m_game.ui_sound.ui_back);
  Show(m_car_base, true);
  for (Widget* page : {m_page_penqi, m_page_upgrade, m_page_baoyang}) {
    if (page != nullptr && page->WidgetParent() == GetWidget()) page->SetShown(false);
  }
  Caption("navi_select_car");
  // Goes back to the paint in the record, whatever the model wore on the sub-page.
  UpdateColor(true);
  // The sub-pages can change levels and repairs, so the buttons and bars are read anew.
  UpdateState();
  return 1;
}

int Garage::Event_Sns(const Message& /*m*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  if (IsMediaChannel()) {
    // Set before the dialog opens, so it is already there when "pop_main" starts.
    m_game.currency.m_bVideo = true;
    m_game.ui.OpenDialog("pop_main");
  } else {
    m_game.ui.OpenDialog("ad_sns");
  }
  return 1;
}

int Garage::Event_DailyGift(const Message& /*m*/) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenDialog("regbox");
  return 1;
}

int Garage::Event_Video(const Message& /*m*/) {
  if (IsMediaChannel()) {
    m_game.ui.OpenDialog("pop_main");
    return 1;
  }
  m_game.currency.RequestVideo();
  // Disabled after the request; Update enables it again once the system reports a video available.
  menu::EnableButton(m_game, m_btn_video_garage, false);
  return 1;
}

int Garage::Update(double duration) {
  if (m_game.engine.IsEditor()) return 1;
  if (m_st_check_count != nullptr && m_st_check_count->IsShown()) {
    const int taken = m_game.record_racer.m_dailycheck;
    m_st_check_count->ShowPlainText(std::to_string(taken) + "/7");
    // After the seventh gift there is none left to take, so the button goes.
    if (taken >= 7) Show(m_btn_dailygift, false);
  }
  // A NaN or infinite step would stay in the sum for good and stop the rating from being refreshed
  // as intended.
  if (std::isfinite(duration) && duration > 0) m_time += duration;
  if (m_time > 0.8) {
    // Subtracting keeps the remainder, so 0.85 leaves 0.05 and the 0.8 second rhythm does not
    // drift.
    m_time -= 0.8;
    if (m_st_score_car != nullptr)
      m_st_score_car->ShowPlainText(NumberText(m_game.property_car.GetCarRate(m_car_index)));
  }
  if (m_btn_video_garage != nullptr && m_btn_video_garage->IsShown()) {
    menu::EnableButton(m_game, m_btn_video_garage, m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE));
  }
  return 1;
}

// While a touch is captured, a further one is ignored, so a second finger does not move the
// starting point of the drag.
int Garage::EventTouchBegin(int id, double x, double y) {
  if (m_bSetCapture || GetWidget() == nullptr) return 1;
  GetWidget()->CaptureTouch(id);
  m_bSetCapture = true;
  m_lastX = x;
  m_lastY = y;
  return 1;
}

int Garage::EventTouchMove(int /*id*/, double x, double y) {
  if (!m_bSetCapture) return 1;
  // A garage of no extent turns nothing.
  if (m_garage != nullptr && m_width > 0) m_garage->TurnShowCar((m_lastX - x) / m_width);
  if (m_garage != nullptr && m_height > 0) m_garage->TiltShowCar((m_lastY - y) / m_height);
  m_lastX = x;
  m_lastY = y;
  return 1;
}

int Garage::EventTouchEnd(int id, double /*x*/, double /*y*/) {
  if (GetWidget() != nullptr) GetWidget()->ReleaseTouch(id);
  m_bSetCapture = false;
  return 1;
}

int Garage::EventKeyUp(int key) {
  if (key != 13) return 0;
  // Only what the LAN button offers: an owned car with the button there to press.
  const bool lan =
      m_btn_lan_network != nullptr && m_btn_lan_network->IsShown() && m_btn_lan_network->IsInputEnabled() && Owned();
  // Untaken, so the key stays free for others when there is no LAN button to stand in for.
  if (!lan) return 0;
  m_game.ui.OpenDialog("page_lobbly");
  return 1;
}

int Garage::EventSizeChanged() {
  // Goes by the game's current car, which another page may have changed since.
  SetCarByIndex(m_game.property_car.GetCurCarIndex());
  return 1;
}

int Garage::EventActive() {
  m_game.bridge.SendNotice("enter_garage");
  if (m_st_info_car != nullptr) m_st_info_car->PlayClip("ani_inf", false, true);
  if (m_st_util_car != nullptr) m_st_util_car->PlayClip("ani_gai", false, true);
  if (!m_game.channel.m_bdian) Show(m_btn_lan_network, m_game.channel.m_bMultiPlayer);
  m_garage = m_game.bridge.GetShowroom();
  m_car_count = m_game.property_car.GetCarCount();
  const int current = m_game.property_car.GetCurCarIndex();
  if (!m_init) {
    // Set here and in EventShow, so only the first of the two makes the initial choice.
    m_init = true;
    SetCarByIndex(current);
  } else if (m_car_index == current) {
    // The car is the same, so only its price, paint and model need to be brought back.
    ShowCar();
  } else {
    SetCarByIndex(current);
  }
  const CarRecord* record = Record();
  if (record != nullptr && record->life <= 0 && !record->fix) {
    m_game.engine.World().RunEventGraph("eventgraph/tutorial_fix_before.xml");
  }
  Widget* self = GetWidget();
  // Activation can come while the garage is hidden; the showroom then stays off until EventShow.
  if (self != nullptr && self->IsShown()) {
    if (m_garage != nullptr) m_garage->SetShowroomShown(true);
    LobbyBackground("");
  }
  if (!m_game.record_racer.m_tutorial_beginner) {
    m_game.engine.World().RunEventGraph("eventgraph/tutorial_buy_car.xml");
  }
  // A touch left over from before would otherwise make EventTouchBegin ignore new ones.
  m_bSetCapture = false;
  if (self != nullptr) {
    const Size2 extent = self->Extent();
    // EventTouchMove scales drags by this extent; while it is 0 the car does not turn.
    m_width = extent.width;
    m_height = extent.height;
  }
  m_time = 0;
  Show(m_btn_sns_page, m_game.channel.m_bVideo);
  // Repeated here because the button may have been shown again near the top of this method.
  if (m_game.bridge.GetPromotionValue("close", "lan") > 0) Show(m_btn_lan_network, false);
  if (!m_game.channel.m_bdian) Show(m_garage_icon_new_event, m_game.record_event.GetEventCount() == 0);
  Show(m_btn_video_garage, m_game.channel.m_bVideoCrystal && m_game.channel.VideoBtnShow(1));
  return 1;
}

int Garage::EventDeactive() {
  m_game.bridge.SendNotice("leave_garage");
  if (m_garage != nullptr) m_garage->SetShowroomShown(false);
  LobbyBackground("newbg");
  return 1;
}

int Garage::EventShow() {
  m_bSetCapture = false;
  // Shown before its first activation: the current car, not car 1.
  if (!m_init) {
    m_init = true;
    SetCarByIndex(m_game.property_car.GetCurCarIndex());
  }
  UpdateState();
  UpdateStateInfo();
  LobbyBackground("");
  if (m_garage != nullptr) m_garage->SetShowroomShown(true);
  RecordRacer& racer = m_game.record_racer;
  if (racer.m_tutorial_beginner) {
    // The daily gift goes first and the guides wait for another showing, so at most one of them
    // comes up at a time.
    if (racer.m_dailycheck < 7 && racer.m_bDailyCheck) {
      m_game.ui.OpenDialog("regbox");
    } else if (!m_game.channel.m_bdian) {
      // The continue guide once, in place of a tip.
      if (ContinueGuideDue(m_game)) {
        m_game.engine.World().RunEventGraph(kContinueGuideGraph);
      } else {
        OnGameGuide();
      }
    }
  }
  racer.m_bGuide = false;
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);
  return 1;
}

int Garage::EventHide() {
  if (m_garage != nullptr) m_garage->SetShowroomShown(false);
  LobbyBackground("newbg");
  return 1;
}

// Chooses a tip from the game's state and the counters of earlier calls. The new counters are
// stored even when no tip is due, because later choices build on them.
void Garage::OnGameGuide() {
  const GuideChoice choice = ChooseGarageGuide(GarageGuideInputs(m_game, m_car_index), m_guide);
  m_guide = choice.counters;
  m_game.record_racer.m_win_count = choice.winCount;
  m_game.record_racer.m_lose_count = choice.loseCount;
  // Guide 0 means that no tip is due.
  if (choice.guide == 0) return;
  GuideTipsOps* tips = m_game.ui.GetOps<GuideTipsOps>("callbox3", "SetGuide");
  if (tips == nullptr) return;
  // The guide is set before the dialog opens, so it comes up with the right tip.
  tips->SetGuide(choice.guide);
  m_game.ui.OpenDialog("callbox3");
}

}  // namespace racecore
