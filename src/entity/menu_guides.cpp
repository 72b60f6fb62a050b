/*
 * Locks the career page and the lobby, then frees single controls and puts a hand on them, so the
 * player is led along one path. MenuLead holds the shared steps, and the tutorial and the continue
 * guide call them from their graph inputs. Begin has to come first, because it keeps the tile that
 * later steps point at and release. Over lifts the locks, hides the hands, marks the lead as done
 * in the racer record and saves. The listener just occupies m_tempEnt in the shared level info
 * from Begin to Over.
 */
#include "entity/menu_guides.h"

#include <string>

#include "scripts/game.h"
#include "ui/script/levelitem.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr const char* kCareerPage = "Shenya";
constexpr const char* kLobby = "Racing_model";
// Where the class hand stands from its class button's centre.
constexpr Point2 kClassHandOffset{20, -60};

}  // namespace

// --- MenuLead ---

int MenuLead::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

void MenuLead::EnablePages(bool on) {
  m_game.ui.EnablePage(kCareerPage, on);
  m_game.ui.EnablePage(kLobby, on);
}

void MenuLead::KeepTile(int type, int index) {
  m_levelPage = m_game.ui.GetButton(kCareerPage, "page_shenya");
  // Cleared before the lookup, so a failed one leaves null instead of the tile of an earlier call.
  // PointAtTile, ReleaseTile and the continue guide all test for that null.
  m_focusLevelItem = nullptr;
  // The career (or the lookup of its operations) logs a missing tile.
  if (CareerOps* career = m_game.ui.GetOps<CareerOps>(kCareerPage, "page_shenya", "GetLevelItem")) {
    m_focusLevelItem = career->GetLevelItem(type, index);
  }
}

void MenuLead::PointAtStart() {
  Ui& ui = m_game.ui;
  // Callers lock the pages first; these calls then lift the lock from the hand and the start
  // button. In the reverse order the page lock would cover them again.
  ui.EnableButton(kCareerPage, "noname_27", true);
  ui.ShowButton(kCareerPage, "noname_27", true);
  ui.PlayAnimation(kCareerPage, "noname_27", "ani_hand", true);
  ui.EnableButton(kCareerPage, "btn_start_car", true);
}

void MenuLead::PointAtClass(int type) {
  Ui& ui = m_game.ui;
  // The class number is part of the control's name: type 3 gives "career_3".
  const std::string button = "career_" + std::to_string(type);
  ui.EnableButton(kCareerPage, button, true);
  // The hand stands beside the class button it points at.
  Widget* target = ui.GetButton(kCareerPage, button);
  Widget* hand = ui.GetButton(kCareerPage, "career_hand");
  if (target != nullptr && hand != nullptr) {
    // The hand is placed from the button's current layout position: a button at (100, 200) puts it
    // at (120, 140). If either control is missing, the hand is still shown below, where it already
    // stood.
    const Point2 at = target->LayoutPosition();
    hand->SetLayoutPosition(at.x + kClassHandOffset.x, at.y + kClassHandOffset.y);
  }
  ui.ShowButton(kCareerPage, "career_hand", true);
  ui.PlayAnimation(kCareerPage, "career_hand", "ani_hand", true);
}

void MenuLead::PointAtTile() {
  if (Widget* list = m_game.ui.GetButton(kCareerPage, "career_list")) {
    list->EnableInput(true, false);
    list->SetTint(1, 1, 1, 1, false);
  }
  if (m_focusLevelItem == nullptr) return;
  // The tile's focus and its hand are handled separately, so a tile whose behaviour is no
  // LevelItem still gets the hand.
  if (auto* tile = dynamic_cast<LevelItem*>(m_focusLevelItem->GetBehaviour())) tile->FocusSelf(true);
  if (Widget* hand = m_focusLevelItem->FindChild("levelitem_hand_anim")) {
    hand->SetShown(true);
    hand->SetTint(1, 1, 1, 1, true);
    hand->PlayClip("ani_hand", true, true);
  }
}

void MenuLead::ReleaseTile() {
  // Null when no tile was kept, so Over can call this whether or not the lead found one.
  if (m_focusLevelItem == nullptr) return;
  if (Widget* hand = m_focusLevelItem->FindChild("levelitem_hand_anim")) hand->SetShown(false);
  if (auto* tile = dynamic_cast<LevelItem*>(m_focusLevelItem->GetBehaviour())) tile->FocusSelf(false);
}

void MenuLead::RefreshUnlock() {
  // Each lookup stands alone: without the lobby's operations the garage is still refreshed.
  if (LobbyOps* lobby = m_game.ui.GetOps<LobbyOps>(kLobby, "RefreshUnlock")) lobby->RefreshUnlock();
  if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>(kCareerPage, "garage", "RefreshUnlock")) {
    garage->RefreshUnlock();
  }
}

// --- TutorialBuyCar ---

TutorialBuyCar::TutorialBuyCar(Game& game) : MenuLead(game) {
  DeclareInput("Begin", "any", &TutorialBuyCar::Event_Begin);
  DeclareInput("ShowWindow", "any", &TutorialBuyCar::Event_ShowWindow);
  DeclareInput("AddMoney", "any", &TutorialBuyCar::Event_AddMoney);
  DeclareInput("BuyCarGuide", "any", &TutorialBuyCar::Event_BuyCarGuide);
  DeclareInput("ContinueGuide", "any", &TutorialBuyCar::Event_ContinueGuide);
  DeclareInput("Over", "any", &TutorialBuyCar::Event_Over);
  DeclareInput("RefreshGarage", "any", &TutorialBuyCar::Event_RefreshGarage);
  DeclareInput("Garage_Continue", "any", &TutorialBuyCar::Event_Garage_Continue);
  DeclareInput("CareerPage", "any", &TutorialBuyCar::Event_CareerPage);
  DeclareInput("LevelPage", "any", &TutorialBuyCar::Event_LevelPage);
}

void TutorialBuyCar::Event_Begin(const Value& /*value*/) {
  EnablePages(false);
  // Class 1, tile 1 is the fixed goal of the tutorial, whatever level is selected.
  KeepTile(1, 1);
}

void TutorialBuyCar::Event_ShowWindow(const Value& /*value*/) {
  m_game.ui.OpenDialog("giftbox");
  if (Widget* price = m_game.ui.GetButton("giftbox", "st_price_buycar")) {
    price->ShowPlainText(std::to_string(m_rewardGold));
  }
}

// Pays the same field that the gift box shows as its price, so the sum displayed and the sum
// credited agree: 3000 unless the field is changed.
void TutorialBuyCar::Event_AddMoney(const Value& /*value*/) { m_game.currency.AddCash(m_rewardGold); }

void TutorialBuyCar::Event_BuyCarGuide(const Value& /*value*/) {
  Ui& ui = m_game.ui;
  ui.ShowButton(kCareerPage, "hand1_1", true);
  // The page lock has to precede the two calls below, which free the car's info and unlock
  // controls from it.
  ui.EnablePage(kCareerPage, false);
  ui.EnableButton(kCareerPage, "st_info_car", true);
  ui.EnableButton(kCareerPage, "st_unlock_car", true);
}

void TutorialBuyCar::Event_ContinueGuide(const Value& /*value*/) {
  Ui& ui = m_game.ui;
  ui.ShowButton(kCareerPage, "hand1_1", false);
  ui.ShowButton(kCareerPage, "noname_27", true);
  ui.EnableButton(kCareerPage, "btn_start_car", true);
}

void TutorialBuyCar::Event_Over(const Value& /*value*/) {
  // A repeated Over stops here, so it can't give the pages back or save a second time.
  if (m_bOver) return;
  m_bOver = true;
  Ui& ui = m_game.ui;
  ui.ShowButton(kCareerPage, "noname_27", false);
  EnablePages(true);
  ui.ShowButton(kCareerPage, "hand1_1", false);
  ui.ShowButton(kCareerPage, "career_hand", false);
  ReleaseTile();
  // Set before the refresh and the save, so the redraw already finds the tutorial done and the
  // stored record carries the flag.
  m_game.record_racer.m_tutorial_beginner = true;
  RefreshUnlock();
  m_game.Save();
}

void TutorialBuyCar::Event_RefreshGarage(const Value& /*value*/) {
  if (GarageViewOps* garage = m_game.ui.GetOps<GarageViewOps>(kCareerPage, "garage", "SetCarByIndex")) {
    garage->SetCarByIndex(5);
  }
}

void TutorialBuyCar::Event_Garage_Continue(const Value& /*value*/) {
  EnablePages(false);
  PointAtStart();
}

void TutorialBuyCar::Event_CareerPage(const Value& /*value*/) {
  // Once the tutorial is over, opening the career page must not bring the hand back.
  if (!m_bOver) PointAtClass(1);
}

void TutorialBuyCar::Event_LevelPage(const Value& /*value*/) { PointAtTile(); }

// --- GuideContinue ---

GuideContinue::GuideContinue(Game& game) : MenuLead(game) {
  DeclareInput("Begin", "any", &GuideContinue::Event_Begin);
  DeclareInput("Garage_Continue", "any", &GuideContinue::Event_Garage_Continue);
  DeclareInput("CareerPage", "any", &GuideContinue::Event_CareerPage);
  DeclareInput("LevelPage", "any", &GuideContinue::Event_LevelPage);
  DeclareInput("Over", "any", &GuideContinue::Event_Over);
  DeclareOutput("Output1", "any");
}

void GuideContinue::Event_Begin(const Value& /*value*/) {
  const LevelInfo& info = m_game.levelinfo;
  // Copied at Begin, so a later change of the selected level doesn't move the guide to another
  // class.
  m_type = info.m_type;
  // Leads to the level after the selected one: class 3, index 2 asks for tile 3 of class 3. After
  // the last level of a class there is no such tile, and the null makes the later steps fall back.
  KeepTile(info.m_type, info.m_index + 1);
}

void GuideContinue::Event_Garage_Continue(const Value& /*value*/) {
  EnablePages(false);
  PointAtStart();
}

void GuideContinue::Event_CareerPage(const Value& /*value*/) {
  // The class of the tile it leads to; class 1 without one.
  PointAtClass(m_focusLevelItem != nullptr && m_type >= 1 && m_type <= 5 ? m_type : 1);
}

void GuideContinue::Event_LevelPage(const Value& /*value*/) {
  // Without a tile to point at the guide leaves the list as it is.
  if (m_focusLevelItem == nullptr) return;
  PointAtTile();
  // PointAtTile gives input back to the list alone, so the tile needs its own call before it can
  // be pressed.
  m_focusLevelItem->EnableInput(true, true);
}

void GuideContinue::Event_Over(const Value& /*value*/) {
  Ui& ui = m_game.ui;
  EnablePages(true);
  ui.ShowButton(kCareerPage, "career_hand", false);
  ui.ShowButton(kCareerPage, "noname_27", false);
  ReleaseTile();
  RefreshUnlock();
  // Has to be set before the save, or the stored record would miss that the guide has ended.
  m_game.record_racer.m_bFlowGuide = true;
  m_game.Save();
}

// --- GuideContinueListener ---

GuideContinueListener::GuideContinueListener(Game& game) : m_game(game) {
  DeclareInput("Begin", "any", &GuideContinueListener::Event_Begin);
  DeclareInput("Over", "any", &GuideContinueListener::Event_Over);
  DeclareOutput("Output1", "any");
  DeclareOutput("Step", "int");
}

GuideContinueListener::~GuideContinueListener() {
  // The slot holds a plain pointer, so it must not outlive this node. The comparison keeps a node
  // that has since taken the slot in place.
  if (m_game.levelinfo.m_tempEnt == this) m_game.levelinfo.m_tempEnt = nullptr;
}

int GuideContinueListener::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

// Takes the slot without looking at its holder; an earlier node's own check then finds it is no
// longer the holder and leaves the slot alone.
void GuideContinueListener::Event_Begin(const Value& /*value*/) { m_game.levelinfo.m_tempEnt = this; }

void GuideContinueListener::Event_Over(const Value& /*value*/) {
  if (m_game.levelinfo.m_tempEnt == this) m_game.levelinfo.m_tempEnt = nullptr;
}

}  // namespace racecore
