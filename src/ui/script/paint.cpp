/*
 * Lets the player try, buy and apply paints for the current car, and asks about an unbought choice
 * on the way out. Picking a slot changes only the showroom car and m_index; the car's record
 * changes in Event_Paint or in the confirmation dialog. UpdateState derives the locks and the
 * price from m_index, so it follows every change of selection or ownership. When the garage's back
 * step asks, Event_Return opens the confirmation for a locked choice, and closing that dialog
 * resumes the back step.
 */
#include "ui/script/paint.h"

#include <utility>

#include "host/showroom.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

// The crystal price of a locked slot of the current car, 0 when it has none.
double SlotPrice(Game& game, std::string_view car, int slot) {
  // A slot without a price counts as 0, which the purchase code treats as free.
  return game.property_car.GetPaintSlotPrice(car, slot).value_or(0);
}

// A paint slot of the current car is bought: applied, counted and saved.
void Unlocked(Game& game, int car, int slot) {
  // Both purchase paths come through here and call Save themselves afterwards.
  game.record_car.UnlockColor(car, slot);
  game.record_racer.AddPaint();
  game.record_racer.RefreshAchv();
}

}  // namespace

Paint::Paint(Game& game) : MenuBehaviour(game) {
  On("btn_color1", &Paint::ColorHandler<1>);
  On("btn_color2", &Paint::ColorHandler<2>);
  On("btn_color3", &Paint::ColorHandler<3>);
  On("btn_color4", &Paint::ColorHandler<4>);
  On("btn_color5", &Paint::ColorHandler<5>);
  On("btn_color6", &Paint::ColorHandler<6>);
  On("btn_color7", &Paint::ColorHandler<7>);
  On("btn_color8", &Paint::ColorHandler<8>);
  On("btn_color9", &Paint::ColorHandler<9>);
  On("btn_color10", &Paint::ColorHandler<10>);
  On("btn_select_color", &Paint::Event_Paint);
  On("btn_confirm_paint", &Paint::Event_Paint);
  On("btn_video_paint", &Paint::Event_Video);
}

std::string Paint::CarName() const {
  const CarRow* row = m_game.property_car.Row(m_game.property_car.GetCurCarIndex());
  // Empty when the current index has no row.
  return row != nullptr ? std::string(row->name) : std::string();
}

int Paint::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (int i = 1; i <= kSlots; ++i) {
    // Slots count from 1 and index the arrays directly, so entry 0 stays unused.
    m_btn_color[static_cast<std::size_t>(i)] = Child("btn_color" + std::to_string(i));
    m_btn_lock[static_cast<std::size_t>(i)] = Child("btn_lock_" + std::to_string(i));
  }
  m_text_price_group = Child("text_price_group");
  m_st_price_paint = Child("st_price_paint");
  m_btn_video_paint = Child("btn_video_paint");
  return 1;
}

int Paint::EventActive() {
  m_garage = m_game.bridge.GetShowroom();
  const int car = m_game.property_car.GetCurCarIndex();
  const std::string name = CarName();
  // The colour loop below stops early and only ever shows buttons, so those left from the previous
  // car have to be hidden first.
  for (int i = 1; i <= kColourSlots; ++i) Show(m_btn_color[static_cast<std::size_t>(i)], false);
  m_colors.clear();
  const int colours = std::min(m_game.property_car.GetCarColorCount(name), kColourSlots);
  for (int i = 1; i <= colours; ++i) {
    const std::optional<CarPaint> paint = m_game.property_car.GetPaintOfSlot(name, i);
    // Colour slots are taken as one unbroken run: the first missing slot or decal ends it.
    if (!paint || paint->decal) break;
    m_colors.push_back(paint->layers);
    Show(m_btn_color[static_cast<std::size_t>(i)], true);
    if (Widget* swatch = Child("st_color" + std::to_string(i))) {
      const std::array<double, 3> tint = PaintSwatch(*paint);
      swatch->SetTint(tint[0], tint[1], tint[2], 1, true);
    }
  }
  const int decals = m_game.property_car.GetPaintingCount(name);
  // Decals follow the colours, the i-th in slot kColourSlots + i. Each button is set either way,
  // so no clearing is needed first.
  for (int i = 1; i <= kSlots - kColourSlots; ++i) {
    Show(m_btn_color[static_cast<std::size_t>(kColourSlots + i)], decals >= i);
  }
  const CarRecord* record = m_game.record_car.GetRecord(car);
  // The selection starts at the paint the car wears. Without a record it is -1, which UpdateState
  // treats as nothing to buy.
  m_index = record != nullptr ? record->color : -1;
  UpdateState();
  Show(m_btn_video_paint, m_game.channel.m_bVideoCrystal && m_game.channel.VideoBtnShow(3));
  if (m_game.util.RandomInt(0, 100) < 50) m_game.bridge.RequestSystem(SystemEvent::SE_SHOW_INTER);
  return 1;
}

void Paint::UpdateState() {
  const int car = m_game.property_car.GetCurCarIndex();
  for (int i = 1; i <= kSlots; ++i) {
    Show(m_btn_lock[static_cast<std::size_t>(i)], !m_game.record_car.IsColorUnlock(car, i));
  }
  // The range test comes first, so the lock is not queried for a selection of -1.
  const bool locked = m_index >= 1 && m_index <= kSlots && !m_game.record_car.IsColorUnlock(car, m_index);
  Show(m_text_price_group, locked);
  if (!locked) return;
  // m_price is refreshed only for a locked selection. For an unlocked one it keeps the last price,
  // which does no harm as the purchase steps use it only for locked slots.
  m_price = SlotPrice(m_game, CarName(), m_index);
  if (m_st_price_paint != nullptr) m_st_price_paint->ShowPlainText(NumberText(m_price));
}

int Paint::Event_Color(int slot) {
  const std::string name = CarName();
  // A slot the car lacks is refused with one line.
  const std::optional<CarPaint> paint = m_game.property_car.GetPaintOfSlot(name, slot);
  if (!paint) return 1;
  Sound(m_game.ui_sound.ui_tag);
  if (m_garage != nullptr) {
    // A decal is a single image, while a plain paint sets three body layers.
    if (paint->decal) {
      m_garage->SetDecal(paint->image, true);
    } else {
      for (int layer = 0; layer < 3; ++layer) {
        const std::array<double, 3>& c = paint->layers[static_cast<std::size_t>(layer)];
        m_garage->SetBodyColor(layer, c[0], c[1], c[2], true);
      }
    }
  }
  // Only the selection moves here. The record keeps the old paint, which is what Event_Paint and
  // Event_Return compare against.
  m_index = slot;
  UpdateState();
  return 1;
}

int Paint::Event_Paint(const Message& /*m*/) {
  const int car = m_game.property_car.GetCurCarIndex();
  const CarRecord* record = m_game.record_car.GetRecord(car);
  // Nothing to do without a record or a selection, or when the car already wears this paint.
  if (record == nullptr || m_index <= 0 || m_index == record->color) return 1;
  if (m_game.record_car.IsColorUnlock(car, m_index)) {
    // On a slot already owned this call just applies the paint: no payment, and no new count
    // towards the achievements.
    m_game.record_car.UnlockColor(car, m_index);
    return 1;
  }
  // Filled in before PayCrystal is handed this object, so that car, slot and price are already in
  // place during the call.
  m_op_desc = PaintOpDesc{0, m_price, car, m_index};
  // A price of 0 skips the payment. When PayCrystal returns false, this method stops without
  // unlocking anything.
  if (m_price != 0 && !m_game.currency.PayCrystal(m_price, true, this)) return 1;
  Unlocked(m_game, car, m_index);
  m_game.bridge.SendNoticeWithParam("color", CarName() + "_" + std::to_string(m_index));
  m_game.Save();
  Sound(m_game.ui_sound.ui_paint_finish);
  // The slot is unlocked now, so this removes its lock and hides the price.
  UpdateState();
  return 1;
}

int Paint::Event_Video(const Message& /*m*/) {
  m_game.currency.RequestVideo();
  // Greyed at once after the request; Update sets it again from whether a video is available.
  menu::EnableButton(m_game, m_btn_video_paint, false);
  return 1;
}

int Paint::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  // Availability is asked only while the button is shown.
  if (m_btn_video_paint != nullptr && m_btn_video_paint->IsShown()) {
    menu::EnableButton(m_game, m_btn_video_paint, m_game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE));
  }
  return 1;
}

int Paint::Event_Return(const Message& /*message*/) {
  const int car = m_game.property_car.GetCurCarIndex();
  const CarRecord* record = m_game.record_car.GetRecord(car);
  // Only a locked slot other than the worn one holds the garage back. Any other selection returns
  // 0 and lets it go on.
  if (record == nullptr || m_index < 0 || m_index == record->color || m_game.record_car.IsColorUnlock(car, m_index)) {
    return 0;
  }
  m_game.ui.OpenDialog("page_paint_confirm");
  PaintConfirmOps* confirm = m_game.ui.GetOps<PaintConfirmOps>("page_paint_confirm", "SetPaintInfo");
  if (confirm == nullptr) return 0;
  Widget* self = GetWidget();
  // m_price belongs to this slot, since UpdateState set it when the locked slot was selected. The
  // parent widget is handed over as the garage to return to.
  confirm->SetPaintInfo(m_index, m_price, self != nullptr ? self->WidgetParent() : nullptr);
  return 1;
}

// --- The confirmation ---

PaintConfirm::PaintConfirm(Game& game) : MenuBehaviour(game) {
  On("btn_confirm_paint", &PaintConfirm::Event_Confirm);
  On("btn_close_paint", &PaintConfirm::Event_Close);
}

int PaintConfirm::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_confirm_paint = Child("pane_confirm_paint");
  m_enter_1 = Child("enter_1");
  m_dot_suij_3 = Child("dot_suij_3");
  return 1;
}

int PaintConfirm::EventActive() {
  if (m_pane_confirm_paint != nullptr) m_pane_confirm_paint->PlayClip("ani_pok", false, true);
  return 1;
}

void PaintConfirm::SetPaintInfo(int slot, double price, Widget* garage) {
  m_index = slot;
  m_price = price;
  m_garage = garage;
  // From slot 8 on the price is looked up again and replaces the one passed in, unless the car has
  // no row.
  if (slot >= 8) {
    const CarRow* row = m_game.property_car.Row(m_game.property_car.GetCurCarIndex());
    if (row != nullptr) m_price = SlotPrice(m_game, row->name, slot);
  }
  // Slot 5 at price 0 hides the price controls, while slot 9 at price 0 still shows them.
  const bool shown = slot >= 8 || m_price != 0;
  Show(m_enter_1, shown);
  Show(m_dot_suij_3, shown);
  if (shown && m_enter_1 != nullptr) m_enter_1->ShowPlainText(NumberText(m_price));
}

int PaintConfirm::Event_Confirm(const Message& m) {
  const int car = m_game.property_car.GetCurCarIndex();
  m_op_desc = PaintOpDesc{0, m_price, car, m_index};
  // If the payment does not go through here, the dialog stays open and the slot stays locked.
  if (m_price != 0 && !m_game.currency.PayCrystal(m_price, true, this)) return 1;
  Unlocked(m_game, car, m_index);
  m_game.Save();
  Sound(m_game.ui_sound.ui_paint_finish);
  // A purchase ends through the same path as a refusal, so the garage's back step resumes in both
  // cases.
  return Event_Close(m);
}

int PaintConfirm::Event_Close(const Message& /*m*/) {
  m_game.ui.Close("page_paint_confirm");
  Sound(m_game.ui_sound.ui_back);
  auto* garage = m_garage != nullptr ? dynamic_cast<GarageViewOps*>(m_garage->GetBehaviour()) : nullptr;
  if (garage == nullptr) {
    m_game.Log("paintconfirm: no garage to return to");
    return 1;
  }
  // The last value, 1, tells the garage not to ask the paint page again. After a refusal the slot
  // is still locked, so asking would open this dialog once more.
  garage->Event_Return(Message{"BN_CLICK", nullptr, 0, 1});
  return 1;
}

int PaintConfirm::EventKeyUp(int key) {
  if (key == 27) Event_Close(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

}  // namespace racecore
