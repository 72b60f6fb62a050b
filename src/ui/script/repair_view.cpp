/*
 * Supplies the repair views with shared drawing steps and with answers about the current car. The
 * drawing helpers accept null controls, so a layout may lack some. The car queries start from
 * CurrentCar and read the record or the table row at that index, with a harmless default when it
 * is missing.
 */
#include "ui/script/repair_view.h"

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"

namespace racecore::repair {

void ShowAmount(Widget* icon, Widget* amount, bool cash, double value) {
  if (icon != nullptr) icon->ShowKey(cash ? kCashIcon : kCrystalIcon);
  if (amount == nullptr) return;
  amount->ShowPlainText(NumberText(value));
  const Rgb& color = cash ? kCashColor : kCrystalColor;
  amount->SetTextColor(color[0], color[1], color[2]);
}

void ShowAll(std::initializer_list<Widget*> widgets, bool shown) {
  for (Widget* widget : widgets) {
    if (widget != nullptr) widget->SetShown(shown);
  }
}

void HoldClip(Widget* widget, std::string_view clip, double at) {
  if (widget == nullptr) return;
  // The clip must be started before it can be paused and moved to the wanted point.
  widget->PlayClip(clip, false, true);
  widget->PauseClip(true, false);
  widget->SeekClip(at, false);
}

void PlayToEnd(Widget* widget) {
  if (widget == nullptr) return;
  widget->PauseClip(false, false);
  widget->PlayClipTo(1, false);
}

int CurrentCar(const Game& game) { return game.property_car.GetCurCarIndex(); }

std::string CurrentCarKey(const Game& game) {
  const CarRow* row = game.property_car.Row(CurrentCar(game));
  return row != nullptr ? std::string(row->name) : std::string();
}

bool CurrentCarFixing(const Game& game) {
  const CarRecord* record = game.record_car.GetRecord(CurrentCar(game));
  return record != nullptr && record->fix;
}

double LifeRatio(const Game& game) {
  const int index = CurrentCar(game);
  const CarRecord* record = game.record_car.GetRecord(index);
  const CarRow* row = game.property_car.Row(index);
  // Guards the division too: a maximum of 0 or less counts as full life. Otherwise life 30 of 120
  // gives 0.25.
  if (record == nullptr || row == nullptr || row->max_life <= 0) return 1;
  return record->life / row->max_life;
}

RepairState CheckFix(Game& game) {
  const int index = CurrentCar(game);
  const std::optional<RepairState> state = game.record_car.GetRepairState(index);
  if (!state) {
    game.Log("repair: no record of car " + std::to_string(index));
    return {};
  }
  // `state` is a copy taken before FixCar changes the record, so the caller still sees `due` for
  // the repair completed here.
  if (state->due) {
    game.record_car.FixCar(index, true);
    game.Save();
  }
  return *state;
}

bool VideoOffered(Game& game) {
  if (!game.bridge.RequestSystem(SystemEvent::SE_VIDEO_AVAILABLE)) return false;
  return !game.channel.m_bAppStore || game.bridge.GetPromotionValue("release", "state") > 0;
}

// The car and page are noted before the video is requested, so they are known by the time an
// answer arrives.
void AskVideoRepair(Game& game, WidgetBehaviour* page) {
  game.record_car.VideoFix(CurrentCar(game), page);
  game.currency.RequestVideo();
}

}  // namespace racecore::repair
