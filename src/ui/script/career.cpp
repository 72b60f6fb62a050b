/*
 * Leads the player from choosing a car to choosing a class and then a level, and sells locked
 * classes. m_cur_page records the view that is up and decides what going back does, while m_index
 * is the class last listed. InitLevels has to run after EventInit, which finds the tile template,
 * and before ShowCareer, which lists the tiles and star totals it made. ShowCareer opens the
 * unlock window over a locked class, and a paid unlock calls ShowCareer again to redraw that
 * class.
 */
#include "ui/script/career.h"

#include <algorithm>

#include "scripts/game.h"
#include "ui/script/levelitem.h"
#include "ui/script/menu_controls.h"

namespace racecore {

namespace {

// Classes count from 1, and entry 0 of the per-class arrays is unused, so this check comes before
// an index from outside reaches those arrays.
bool ValidClass(int index) { return index >= 1 && index <= Career::kClassCount; }

}  // namespace

Career::Career(Game& game) : MenuBehaviour(game) {
  On("btn_start_car", &Career::Event_Select_Car);
  On("btn_lan_network", &Career::Event_Lan_Network);
  On("career_1", &Career::Event_Career1);
  On("career_2", &Career::Event_Career2);
  On("career_3", &Career::Event_Career3);
  On("career_4", &Career::Event_Career4);
  On("career_5", &Career::Event_Career5);
  On("btn_return_lobby", &Career::Event_Return);
  On("btn_left_career", &Career::Event_Left);
  On("btn_right_career", &Career::Event_Right);
}

int Career::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_TypeCount = kClassCount;
  m_page_career_type = Child("page_career_type");
  m_page_career_level = Child("page_career_level");
  m_pane_level_misc = Child("pane_level_misc");
  m_career_list = Child("career_list");
  m_career_scrollbar = Child("career_scrollbar");
  m_levelitem = Child("levelitem");
  m_xuang_focus = Child("xuang_focus");
  m_st_type_level = Child("st_type_level");
  m_st_star_level = Child("st_star_level");
  m_btn_left_career = Child("btn_left_career");
  m_btn_right_career = Child("btn_right_career");
  menu::LinkScrollBar(m_game, m_career_list, m_career_scrollbar);
  return 1;
}

void Career::InitLevels() {
  if (m_levelitem == nullptr) {
    m_game.Log("career: no tile template levelitem");
    return;
  }
  for (int n = 1; n <= m_TypeCount; ++n) {
    const int count = m_game.level_data.GetRaceCount(n);
    // A race counts for three stars in the total, so a class of 12 races shows its progress out of
    // 36.
    m_progress_total[n] = 3 * count;
    std::vector<Widget*>& items = m_career_items[n];
    // The empty entry 0 lets a level number index the vector directly: 12 tiles give a size of 13,
    // and level 1 is at entry 1.
    items.assign(1, nullptr);
    for (int i = 1; i <= count; ++i) {
      // Made beside the template and kept out of the list until a class is shown.
      Widget* parent = m_levelitem->WidgetParent();
      Widget* tile = parent != nullptr ? m_levelitem->CloneInto(*parent) : nullptr;
      if (tile == nullptr) {
        m_game.Log("career: tile " + std::to_string(n) + "-" + std::to_string(i) + " not made");
        continue;
      }
      // The clone is taken out of the template's parent here; ShowCareer attaches it to the list
      // when its class is chosen.
      tile->DetachSelf();
      tile->SetShown(true);
      if (auto* item = dynamic_cast<LevelItem*>(tile->GetBehaviour())) item->SetIdentity(n, i);
      items.push_back(tile);
    }
  }
}

Widget* Career::GetLevelItem(int type, int index) const {
  // The size includes the unused entry 0, so the last valid index is size - 1. Before InitLevels
  // has run the vector is empty and any index gives null.
  if (!ValidClass(type) || index < 1 || index >= static_cast<int>(m_career_items[type].size())) {
    m_game.Log("career GetLevelItem: no tile " + std::to_string(type) + "-" + std::to_string(index));
    return nullptr;
  }
  return m_career_items[type][index];
}

void Career::Caption(std::string_view key) const {
  if (m_st_career != nullptr) m_st_career->ShowKey(key);
}

bool Career::CurrentCarOwned() const {
  const CarRecord* record = m_game.record_car.GetRecord(m_game.property_car.GetCurCarIndex());
  return record != nullptr && record->unlock;
}

int Career::EventActive() {
  Widget* self = GetWidget();
  // The garage is taken over from page_car only once per run, on the first activation. Later
  // activations leave the views as they were.
  if (!m_init) {
    m_init = true;
    Page* carPage = Pages().FindPage("page_car");
    Widget* garage = carPage != nullptr ? carPage->FindChild("garage") : nullptr;
    if (garage == nullptr) {
      m_game.Log("career: no garage on page_car");
    } else if (self != nullptr) {
      // Hidden before it moves in, so that showing it below is its first show.
      garage->SetShown(false);
      self->AttachChild(*garage);
      m_garage = garage;
    }
    Show(m_garage, false);
    Show(m_page_career_type, false);
    Show(m_page_career_level, false);
    Show(m_pane_level_misc, false);
  }
  for (int i = 1; i <= m_TypeCount; ++i) {
    if (Widget* label = Child("career_progress" + std::to_string(i))) {
      label->ShowPlainText(NumberText(m_game.record_level.GetTypeStar(i)) + "/" + std::to_string(m_progress_total[i]));
    }
  }
  // The caption label belongs to the lobby page, so it is looked up again on each activation and
  // may be null; Caption then does nothing.
  Page* lobby = Pages().FindPage("Racing_model");
  m_st_career = lobby != nullptr ? lobby->FindChild("st_career") : nullptr;
  // A null m_cur_page means a fresh start, as after ResetPage or after leaving from the garage.
  // Otherwise the page comes back on the view it was left on.
  if (m_cur_page == nullptr) {
    ShowGarage();
  }
  return 1;
}

// Hides the other views itself, so it can be called from any of them. It leaves the unlock window
// alone; Event_Return closes that first.
void Career::ShowGarage() {
  Show(m_page_career_level, false);
  Show(m_pane_level_misc, false);
  Show(m_page_career_type, false);
  Show(m_garage, true);
  m_cur_page = m_garage;
  Caption("navi_select_car");
}

int Career::EventDeactive() {
  m_game.ui.Close("unlock_level");
  return 1;
}

// Does not hide the view that was up before; the caller has to do that, as Event_Select_Car does
// with the garage.
void Career::ShowClassPage() {
  Show(m_page_career_type, true);
  if (m_page_career_type != nullptr) m_page_career_type->PlayClip("ani_sai", false, true);
  m_cur_page = m_page_career_type;
  Caption("navi_select_mode");
}

int Career::Event_Select_Car(const Message&) {
  Sound(m_game.ui_sound.ui_button_start);
  // A car that is not owned keeps the player in the garage, because neither the view nor m_first
  // has changed yet.
  if (!CurrentCarOwned()) return 0;
  Show(m_garage, false);
  const int type = m_game.record_level.m_sel_type;
  UpdateTypePage();
  // The first pass in a run goes to the class page whatever class was selected before.
  if (m_first) {
    m_first = false;
    ShowClassPage();
    return 1;
  }
  // The class page is worth showing when the class after the selected one is open. With class 2
  // selected and class 3 open the player gets to choose; with class 3 still locked the list of
  // class 2 opens directly. Class 5 has no successor, so its list opens directly too.
  if (type >= 1 && type <= 4 && m_game.record_level.IsLevelUnlock(type + 1, 1)) {
    ShowClassPage();
    return 1;
  }
  // The clamp covers a selection outside the range: 0 opens class 1.
  ShowCareer(std::clamp(type, 1, kClassCount));
  return 1;
}

int Career::OpenClass(int index) {
  Sound(m_game.ui_sound.ui_button_start);
  ShowCareer(index);
  return 1;
}

void Career::UpdateTypePage() {
  const RecordLevel& levels = m_game.record_level;
  for (int i = 1; i <= kClassCount; ++i) {
    Widget* mark = Child("st_new" + std::to_string(i) + "_type");
    Show(mark, false);
    Widget* button = Child("career_" + std::to_string(i));
    // A class counts as open when its level 1 is unlocked; ShowCareer uses the same test for the
    // unlock window. The mark for new levels is hidden first and returns only on an open class.
    if (levels.IsLevelUnlock(i, 1)) {
      menu::EnableButton(m_game, button, true);
      if (levels.IsTypeNewLevel(i)) Show(mark, true);
    } else {
      menu::EnableButton(m_game, button, false);
    }
  }
}

// Redraws the whole level view for one class: tiles, scroll position, dots, stars, arrows and the
// unlock window. Locked classes are accepted too, since the arrows can lead to them. An index
// outside 1 to 5 is logged and changes nothing.
void Career::ShowCareer(int index) {
  if (!ValidClass(index)) {
    m_game.Log("career ShowCareer: no class " + std::to_string(index));
    return;
  }
  m_index = index;
  Show(m_page_career_type, false);
  Show(m_page_career_level, true);
  Show(m_pane_level_misc, true);
  if (m_page_career_level != nullptr) m_page_career_level->PlayClip("ani_sai1", false, true);
  m_cur_page = m_page_career_level;
  Caption("navi_select_event");

  const RecordLevel& levels = m_game.record_level;
  const std::vector<Widget*>& items = m_career_items[index];
  const int count = static_cast<int>(items.size()) - 1;
  if (m_career_list != nullptr) {
    // The list holds one class at a time. The tiles taken out stay in m_career_items for the next
    // visit.
    m_career_list->DetachAllChildren();
    for (int i = 1; i <= count; ++i) {
      if (items[i] != nullptr) m_career_list->AttachChild(*items[i]);
    }
  }
  // Picks the tile to bring into view: the highest unlocked level, or the first new level at or
  // below it. With levels 1 to 7 unlocked and level 5 new, the target is 5. With nothing unlocked
  // it stays 1.
  int target = 1;
  for (int i = count; i >= 1; --i) {
    if (levels.IsLevelUnlock(index, i)) {
      target = i;
      break;
    }
  }
  for (int i = 1; i <= target; ++i) {
    if (levels.IsLevelNew(index, i)) {
      target = i;
      break;
    }
  }
  // The layout must be computed before the scroll below, which reads the tile's position. Targets
  // 1 to 3 need no scroll.
  menu::CalcLayout(m_game, m_career_list);
  if (target > 3 && target <= count && items[target] != nullptr && m_career_list != nullptr) {
    const double layoutHeight = m_career_list->LayoutExtent().height;
    // Converts a layout position to the units of the list's extent. With a layout height of 600
    // and an extent of 300 the scale is 0.5, so a tile at 400 scrolls to -200. A layout height of
    // 0 falls back to a scale of 1.
    const double scale = layoutHeight > 0 ? m_career_list->Extent().height / layoutHeight : 1;
    menu::ScrollToPos(m_game, m_career_list, -items[target]->LayoutPosition().y * scale, 0.5);
  }
  for (int i = 1; i <= kClassCount; ++i) {
    if (Widget* dot = Child("career_dot" + std::to_string(i))) dot->ShowKey(i == index ? "dot_s2" : "dot_s1");
  }
  if (m_st_type_level != nullptr) m_st_type_level->ShowKey(RaceTypeSymbol(index));
  if (m_st_star_level != nullptr) {
    m_st_star_level->ShowPlainText(NumberText(levels.GetTypeStar(index)) + "/" +
                                   std::to_string(m_progress_total[index]));
  }
  if (levels.IsLevelUnlock(index, 1)) {
    m_game.ui.Close("unlock_level");
  } else {
    // The class is set before the window opens, because the window's EventActive reads it for the
    // star condition.
    if (ClassUnlockOps* unlock = m_game.ui.GetOps<ClassUnlockOps>("unlock_level", "SetTypeIndex")) {
      unlock->SetTypeIndex(index);
    }
    m_game.ui.OpenWindow("unlock_level");
  }
  // The arrows stop at the ends: class 1 has no left one and class 5 no right one.
  Show(m_btn_left_career, index != 1);
  Show(m_btn_right_career, index != kClassCount);
}

void Career::PlayArrow(std::string_view clip) {
  if (m_page_career_level == nullptr) return;
  // The callback is set before the clip starts, so the end of the clip finds it in place.
  m_page_career_level->SetClipEndCallback([this](std::string_view ended) { Event_AnimOver(ended); });
  m_page_career_level->PlayClip(clip, false, true);
}

int Career::Event_Left(const Message&) {
  if (m_index <= 1) return 1;
  Sound(m_game.ui_sound.ui_button_start);
  ShowCareer(m_index - 1);
  // Runs after ShowCareer, which starts "ani_sai1" on the same view. The left button plays
  // "ani_right", and the right one "ani_left".
  PlayArrow("ani_right");
  return 1;
}

int Career::Event_Right(const Message&) {
  if (m_index >= kClassCount) return 1;
  Sound(m_game.ui_sound.ui_button_start);
  ShowCareer(m_index + 1);
  PlayArrow("ani_left");
  return 1;
}

void Career::Event_AnimOver(std::string_view clip) {
  // Only the arrows' clips have a follow-up; the end of another clip of the
  // view ("ani_sai1" may end first) must not take the callback away.
  if (clip != "ani_left" && clip != "ani_right") return;
  const std::string_view next = clip == "ani_left" ? "ani_left1" : "ani_right1";
  if (m_page_career_level == nullptr) return;
  // Clearing the callback first means the end of the follow-up clip does not come back here. The
  // name in next is a literal, so it does not depend on the callback's argument.
  m_page_career_level->SetClipEndCallback({});
  m_page_career_level->PlayClip(next, false, true);
}

int Career::Event_Lan_Network(const Message&) {
  if (!CurrentCarOwned()) return 0;
  Sound(m_game.ui_sound.ui_button_start);
  m_game.ui.OpenWindow(m_game.channel.m_bGooglePlus ? "page_roomlist" : "race_model");
  return 1;
}

int Career::Event_Return(const Message& m) {
  Sound(m_game.ui_sound.ui_back);
  m_game.ui.Close("unlock_level");
  // From the garage, going back leaves the career page; from the class page or the level list it
  // only returns to the garage.
  if (m_cur_page != nullptr && m_cur_page == m_garage) {
    GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>("Shenya", "garage", "Event_Return");
    // The garage gets the first say: a result of 1 means it has dealt with the return itself, and
    // the career page stays.
    if (garage != nullptr && garage->Event_Return(m) == 1) return 1;
    Show(m_garage, false);
    // Cleared so that the next activation starts in the garage again.
    m_cur_page = nullptr;
    m_game.ui.Close("Racing_model");
    m_game.ui.OpenWindow("startgame");
    return 1;
  }
  ShowGarage();
  return 1;
}

int Career::EventKeyUp(int key) {
  Sound(m_game.ui_sound.ui_back);
  // The back key works only once m_tutorial_beginner is set; it then takes the same path as the
  // return button.
  if (key != 27 || !m_game.record_racer.m_tutorial_beginner) return 0;
  Event_Return(Message{"BN_CLICK", nullptr, 0, 0});
  return 1;
}

int Career::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  // The focus mark follows the button of class m_index, and only while the class page is shown.
  if (m_page_career_type == nullptr || !m_page_career_type->IsShown() || m_xuang_focus == nullptr) return 1;
  if (Widget* button = Child("career_" + std::to_string(m_index))) {
    const Point2 place = button->LayoutPosition();
    m_xuang_focus->SetLayoutPosition(place.x, place.y);
  }
  return 1;
}

// --- Class unlock page ---

UnlockLevel::UnlockLevel(Game& game) : MenuBehaviour(game) {
  On("btn_unlock", &UnlockLevel::Event_Unlock);
  On("btn_close_unlock", &UnlockLevel::Event_Close);
}

int UnlockLevel::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_pane_unlocklevel = Child("pane_unlocklevel");
  m_st_price_unlock = Child("st_price_unlock");
  m_Unlock_condition = Child("Unlock_condition");
  return 1;
}

// Must be called before the window opens. The range check also protects the price lookup: class 3
// shows 100.
void UnlockLevel::SetTypeIndex(int index) {
  if (!ValidClass(index)) {
    m_game.Log("unlocklevel SetTypeIndex: no class " + std::to_string(index));
    return;
  }
  m_index = index;
  if (m_st_price_unlock != nullptr) m_st_price_unlock->ShowPlainText(std::to_string(m_pirce[index]));
}

int UnlockLevel::EventActive() {
  if (m_pane_unlocklevel != nullptr) m_pane_unlocklevel->PlayClip("ani_cjtip", false, true);
  if (m_Unlock_condition != nullptr) {
    const std::optional<int> needed = m_game.level_data.GetCareerStarNeeded(m_index);
    // Shows the stars held against the stars needed; a class without a requirement shows 0 as
    // needed.
    m_Unlock_condition->ShowPlainText(NumberText(m_game.currency.GetStar()) + "/" +
                                      (needed ? std::to_string(*needed) : std::string("0")));
  }
  return 1;
}

int UnlockLevel::Event_Unlock(const Message&) {
  // Payment comes first. If it does not go through, nothing is unlocked or saved and the window
  // stays open.
  if (!m_game.currency.PayCrystal(m_pirce[m_index], true, this)) return 1;
  m_game.record_level.UnlockType(m_index);
  m_game.Save();
  m_game.EventNotice("purchase_level", static_cast<double>(m_index));
  m_game.ui.Close("unlock_level");
  Sound(m_game.ui_sound.winlose_star);
  // Comes after UnlockType because ShowCareer asks whether level 1 of the class is open, and would
  // open this window again if it were not.
  if (CareerOps* career = m_game.ui.GetOps<CareerOps>("Shenya", "page_shenya", "ShowCareer"))
    career->ShowCareer(m_index);
  return 1;
}

int UnlockLevel::Event_Close(const Message&) {
  Sound(m_game.ui_sound.ui_back);
  m_game.ui.Close("unlock_level");
  return 1;
}

}  // namespace racecore
