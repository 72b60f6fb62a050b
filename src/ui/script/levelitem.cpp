/*
 * Drives one level row of the career list and the dialog "callbox2", which opens when the player
 * has no unlocked car that the level admits. A row first gets its type and index, and every later
 * lookup in the level data and saved records uses that pair. Activating the row draws its labels,
 * lock state and best result; pressing start selects the level, settles on a fitting car and goes
 * to "start_page" or to the dialog. The dialog works from the level selected in levelinfo, not
 * from the row, and leads on to the garage.
 */
#include "ui/script/levelitem.h"

#include <cmath>

#include "scripts/game.h"
#include "ui/script/menu_controls.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

// The name key of car i, or "" (with the catalogue's line) when none.
std::string CarName(Game& game, int index) {
  const CarRow* row = game.property_car.Row(index);
  return row != nullptr ? std::string(row->name) : std::string();
}

}  // namespace

LevelItem::LevelItem(Game& game) : MenuBehaviour(game) { On("btn_career_start", &LevelItem::Event_CareerStart); }

int LevelItem::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_btn_career_start = Child("btn_career_start");
  m_li_mode = Child("li_mode");
  m_li_type = Child("li_type");
  m_li_city = Child("li_city");
  m_li_new = Child("li_new");
  m_li_car = Child("li_car");
  m_car_level = Child("leveitem_st_car_level");
  m_li_unlock = Child("li_unlock");
  m_li_unlock_star = Child("li_unlock_star");
  m_li_record = Child("li_record");
  m_li_record_desc = Child("li_record_desc");
  // The widgets are numbered from 1, so m_li_star[0] holds "li_star1".
  for (int i = 0; i < 3; ++i) m_li_star[i] = Child("li_star" + std::to_string(i + 1));
  m_helmet = Child("levelitem_helmet");
  m_dt_unlockinfo = Child("dt_unlockinfo");
  m_hand = Child("levelitem_hand_anim");
  if (m_btn_career_start != nullptr && GetWidget() != nullptr) m_btn_career_start->SetMessageOwner(GetWidget());
  return 1;
}

// Only stores the pair and redraws nothing, so it has to come before EventActive for the row to
// show the right level.
void LevelItem::SetIdentity(int type, int index) {
  m_type = type;
  m_index = index;
}

// Gives 0 for an unknown level or label and for a field that holds text. The car and class checks
// read 0 as no restriction.
double LevelItem::Field(std::string_view label) const {
  const std::optional<LevelField> field = m_game.level_data.GetRaceDataByLabel(m_type, m_index, label);
  if (field && std::holds_alternative<double>(*field)) return std::get<double>(*field);
  return 0;
}

// A numeric field gives an empty string here, not its digits.
std::string LevelItem::Text(std::string_view label) const {
  const std::optional<LevelField> field = m_game.level_data.GetRaceDataByLabel(m_type, m_index, label);
  if (field && std::holds_alternative<std::string>(*field)) return std::get<std::string>(*field);
  return {};
}

int LevelItem::EventActive() {
  if (m_li_mode != nullptr) m_li_mode->ShowKey(Text("m_ModeIcon"));
  if (m_li_type != nullptr) m_li_type->ShowKey(Text("m_ModeTitle"));
  if (m_li_city != nullptr) m_li_city->ShowKey(Text("m_cityTitle"));
  // Hidden before Unlock runs, because Unlock leaves both untouched for a locked level and shows
  // the record only once stars were earned. Without this a refreshed row could keep an earlier
  // result.
  Show(m_li_record, false);
  Show(m_li_new, false);
  const int car = static_cast<int>(Field("m_specificCar"));
  if (car == 0) {
    Show(m_li_car, false);
  } else if (m_li_car != nullptr) {
    m_li_car->ShowKey(CarName(m_game, car));
  }
  const int carClass = static_cast<int>(Field("m_carLevelLimit"));
  if (carClass == 0) {
    Show(m_car_level, false);
  } else if (m_car_level != nullptr) {
    m_car_level->SetShown(true);
    // The badge number runs against the class: class 1 shows "auto_lv4" and class 4 shows
    // "auto_lv1".
    m_car_level->ShowKey("auto_lv" + std::to_string(5 - carClass));
  }
  Unlock(m_game.record_level.IsLevelUnlock(m_type, m_index));
  if (Widget* self = GetWidget()) menu::SetListBox(m_game, m_btn_career_start, self->WidgetParent());
  Show(m_dt_unlockinfo, false);
  Show(m_hand, false);
  return 1;
}

void LevelItem::FocusSelf(bool focus) {
  if (!focus) {
    Show(m_hand, false);
    return;
  }
  Show(m_hand, true);
  if (m_hand != nullptr) m_hand->PlayClip("ani_hand", true, true);
  if (Widget* self = GetWidget()) self->SetTint(1, 1, 1, 1, true);
}

// Changes only how the row looks; the saved unlock state is read by the caller and never written
// here.
void LevelItem::Unlock(bool open) {
  Widget* self = GetWidget();
  if (!open) {
    if (self != nullptr) self->SetTint(0.5, 0.5, 0.5, 1, true);
    if (m_li_unlock_star != nullptr) m_li_unlock_star->ShowPlainText(NumberText(Field("m_unlockCount")));
    Show(m_li_unlock, true);
    Show(m_btn_career_start, false);
    for (Widget* star : m_li_star) Show(star, false);
    Show(m_helmet, false);
    return;
  }
  if (self != nullptr) self->SetTint(1, 1, 1, 1, true);
  const RecordLevel& levels = m_game.record_level;
  Show(m_li_new, levels.IsLevelNew(m_type, m_index));
  Show(m_li_unlock, false);
  Show(m_btn_career_start, true);
  if (m_btn_career_start != nullptr) m_btn_career_start->PlayClip("ani_topf", true, true);
  // Every star goes back to the base picture first, and the earned ones are switched further down,
  // so a redraw can't keep stars from before.
  for (Widget* star : m_li_star) {
    Show(star, true);
    if (star != nullptr) star->ShowKey("jianbei1");
  }
  Show(m_helmet, true);
  const LevelRecord* record = levels.GetRecord(m_type, m_index);
  if (record == nullptr) return;
  if (m_helmet != nullptr) m_helmet->PlayClip(record->helmet > 0 ? "ani_color" : "ani_gray", false, false);
  // A record without stars still sets the helmet clip above but shows no result.
  if (record->star <= 0) return;
  Show(m_li_record, true);
  if (m_li_record_desc != nullptr) {
    const int mode = static_cast<int>(Field("m_Mode"));
    // The mode decides what counts as the best result: a time, a distance with its fraction
    // dropped (812.9 counts as 812), or a rank key.
    if (mode == MODE_TIMING) {
      m_li_record_desc->ShowPlainText(Ui::TimeToString(record->time));
    } else if (mode == MODE_PK || mode == MODE_TEST) {
      m_li_record_desc->ShowPlainText(NumberText(std::floor(record->distance)) + " m");
    } else {
      m_li_record_desc->ShowKey("rank_" + NumberText(record->rank));
    }
  }
  // The bound of 3 keeps a larger stored count inside m_li_star: 2 stars switch the first two
  // pictures, 5 would switch all three.
  for (int i = 0; i < 3 && i < record->star; ++i) {
    if (m_li_star[i] != nullptr) m_li_star[i]->ShowKey("jianbei2");
  }
  // A full score reuses the "new" badge as a win mark, so this has to follow the IsLevelNew step,
  // which may have hidden it.
  if (record->star >= 3 && m_li_new != nullptr) {
    m_li_new->ShowKey("turndot_win");
    m_li_new->SetShown(true);
  }
}

// Expects the level and car to be selected already. The notice joins type and index, so type 1,
// index 4 gives "1_4".
void LevelItem::StartRace(bool notice) {
  m_game.ui.Close("Racing_model");
  m_game.ui.OpenWindow("start_page");
  if (notice) m_game.EventNotice("race_begin", std::to_string(m_type) + "_" + std::to_string(m_index));
}

int LevelItem::Event_CareerStart(const Message&) {
  Sound(m_game.ui_sound.ui_button_start);
  // Comes before the car checks because the dialog they may open reads its requirement from this
  // selection.
  m_game.levelinfo.SelectLevel(m_type, m_index);
  const int car = static_cast<int>(Field("m_specificCar"));
  // A specific car settles the matter alone; the class limit below is not looked at then.
  if (car > 0) {
    const CarRecord* record = m_game.record_car.GetRecord(car);
    if (record == nullptr || !record->unlock) {
      m_game.ui.OpenWindow("callbox2");
      return 1;
    }
    m_game.property_car.SetCurCar(car);
    StartRace(true);
    return 1;
  }
  const int carClass = static_cast<int>(Field("m_carLevelLimit"));
  const CarRow* current = m_game.property_car.GetCurCar();
  // Having no current car counts as the wrong class. A current car of the right class is kept,
  // even if others would fit.
  if (carClass > 0 && (current == nullptr || current->level != carClass)) {
    const std::vector<int> cars = m_game.property_car.GetCarIndexesByRank(carClass);
    // Searches from the back, so the last unlocked car of the class wins: for 4, 7, 9 with 9
    // locked, car 7 is taken.
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
      const CarRecord* record = m_game.record_car.GetRecord(*it);
      if (record != nullptr && record->unlock) {
        m_game.property_car.SetCurCar(*it);
        StartRace(false);
        return 1;
      }
    }
    m_game.ui.OpenWindow("callbox2");
    return 1;
  }
  StartRace(true);
  return 1;
}

// --- Required-car dialog ---

CarConfirm::CarConfirm(Game& game) : MenuBehaviour(game) { On("btn_car_confirm", &CarConfirm::Event_Confirm); }

int CarConfirm::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_title = Child("dt_carconfirm_title");
  m_name = Child("st_name_carconfirm");
  return 1;
}

int CarConfirm::EventActive() {
  if (Widget* self = GetWidget()) self->PlayClip("ani_cjtip", false, true);
  const LevelRow* row = m_game.level_data.GetRaceData(m_game.levelinfo.m_type, m_game.levelinfo.m_index);
  // Kept in members because Event_Confirm uses them later to pick the garage car. Both are 0 when
  // the level has no row.
  m_car_index = row != nullptr ? row->m_specificCar : 0;
  m_car_level = row != nullptr ? row->m_carLevelLimit : 0;
  if (m_car_index > 0) {
    if (m_title != nullptr) m_title->ShowKey("event_specific_car");
    if (m_name != nullptr) m_name->ShowKey(CarName(m_game, m_car_index));
  } else {
    if (m_title != nullptr) m_title->ShowKey("event_specific_car_level");
    if (m_name != nullptr) m_name->ShowKey("carLevel_" + std::to_string(m_car_level));
  }
  return 1;
}

int CarConfirm::Event_Confirm(const Message&) {
  m_game.ui.Close("callbox2");
  // Leaves the level page through its own return button, so whatever that button triggers also
  // happens here.
  if (Widget* back = m_game.ui.GetButton("Racing_model", "btn_return_lobby")) back->PostMessage("BN_CLICK", 0, 0);
  int car = m_car_index;
  // Without a specific car, one of the class is drawn at random, with no check that it is
  // unlocked. An empty class ends here, after the dialog has closed.
  if (car <= 0) {
    const std::optional<int> drawn = m_game.util.GetRandomMember(m_game.property_car.GetCarIndexesByRank(m_car_level));
    if (!drawn) return 1;
    car = *drawn;
  }
  if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>("Shenya", "garage", "SetCarByIndex")) {
    garage->SetCarByIndex(car);
  }
  return 1;
}

int CarConfirm::EventKeyUp(int key) {
  // Key 27 takes the same path as the confirm button, so it also leads to the garage and doesn't
  // merely close the dialog.
  if (key == 27) Event_Confirm(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

}  // namespace racecore
