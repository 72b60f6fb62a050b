/*
 * Runs the text steps and the maintenance guide around a car's repair, each locking a page while
 * its dialog or hand leads the player. The text steps are independent pairs of OpenWindow and
 * Over. The maintenance guide is a small state machine: each input passes through Take, which lets
 * it act just when it is the next step and the guide isn't done. The done flag lives in the racer
 * record, so it carries over from one node to the next. The listener holds m_tempEnt in the shared
 * level info.
 */
#include "entity/repair_guides.h"

#include "scripts/game.h"
#include "scripts/promotion.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr const char* kCareerPage = "Shenya";
constexpr const char* kMaintainPage = "page_baoyang";
constexpr const char* kTipPage = "callbox3";

}  // namespace

// --- TutorialFixText ---

TutorialFixText::TutorialFixText(Game& game, bool after) : m_game(game), m_after(after) {
  DeclareInput("OpenWindow", "any", &TutorialFixText::Event_OpenWindow);
  DeclareInput("Over", "any", &TutorialFixText::Event_Over);
}

int TutorialFixText::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

void TutorialFixText::Event_OpenWindow(const Value& value) {
  // The value is tested before the page is touched, so a wrong type can't leave the career page
  // locked with no dialog over it.
  const std::string* key = std::get_if<std::string>(&value);
  if (key == nullptr) {
    m_game.Log(std::string(m_after ? "tutorial_fix_after" : "tutorial_fix_before") +
               ": OpenWindow needs a text key, refused");
    return;
  }
  m_content = *key;
  Ui& ui = m_game.ui;
  ui.EnablePage(kCareerPage, false);
  ui.OpenDialog("CheckInfo");
  ui.SetSymbol("CheckInfo", "content", m_content);
}

void TutorialFixText::Event_Over(const Value& /*value*/) {
  Ui& ui = m_game.ui;
  ui.EnablePage(kCareerPage, true);
  ui.Close("CheckInfo");
  // The twin shown before the repair stops here; the class buttons are redrawn just after it.
  if (!m_after) return;
  if (CareerOps* career = ui.GetOps<CareerOps>(kCareerPage, "page_shenya", "UpdateTypePage")) career->UpdateTypePage();
}

// --- TutorialMaintainGuide ---

TutorialMaintainGuide::TutorialMaintainGuide(Game& game) : m_game(game) {
  DeclareInput("Begin", "any", &TutorialMaintainGuide::Event_Begin);
  DeclareInput("Maintain", "any", &TutorialMaintainGuide::Event_Maintain);
  DeclareInput("GuideFixNow", "any", &TutorialMaintainGuide::Event_GuideFixNow);
  // The graph's name for this input differs from the method's: "GuideOver" calls Event_Over.
  DeclareInput("GuideOver", "any", &TutorialMaintainGuide::Event_Over);
}

int TutorialMaintainGuide::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

bool TutorialMaintainGuide::Take(const char* input, int step) {
  if (m_bDone) {
    m_game.Log(std::string("tutorial_maintain_guide: ") + input + " ignored, the guide is done");
    return false;
  }
  // With m_step at 1, Maintain (2) is accepted, while GuideFixNow (3) and a repeated Begin (1) are
  // refused. A refusal leaves m_step unchanged, so the right input can still follow.
  if (step != m_step + 1) {
    m_game.Log(std::string("tutorial_maintain_guide: ") + input + " ignored, not its turn");
    return false;
  }
  m_step = step;
  return true;
}

void TutorialMaintainGuide::OpenTip(int guide) {
  m_guidePage = m_game.ui.GetPage(kTipPage);
  // The tip is set before the dialog opens, so it doesn't appear with an earlier tip's text.
  if (GuideTipsOps* tips = m_game.ui.GetOps<GuideTipsOps>(kTipPage, "SetGuide")) tips->SetGuide(guide);
  m_game.ui.OpenDialog(kTipPage);
}

void TutorialMaintainGuide::Event_Begin(const Value& /*value*/) {
  // The record is read on the first Begin alone. Before that, m_step is 0 and Take refuses the
  // other inputs by their order.
  if (!m_bBegun) {
    m_bBegun = true;
    m_bDone = m_game.record_racer.m_bGuide_maintain;
  }
  if (!Take("Begin", 1)) return;
  m_game.ui.EnablePage(kMaintainPage, false);
  m_game.ui.EnableButton("Racing_model", "grp_lobby", false);
  OpenTip(GUIDE_MAINTAIN_1);
}

void TutorialMaintainGuide::Event_Maintain(const Value& /*value*/) {
  if (!Take("Maintain", 2)) return;
  Ui& ui = m_game.ui;
  ui.ShowButton(kMaintainPage, "anim_hand_maintain", true);
  ui.PlayAnimation(kMaintainPage, "anim_hand_maintain", "ani_hand", true);
  // Begin locked the whole page; these two controls are freed so that the repair is what the
  // player can press.
  ui.EnableButton(kMaintainPage, "st_maintain", true);
  ui.EnableButton(kMaintainPage, "anim_maintain", true);
}

void TutorialMaintainGuide::Event_GuideFixNow(const Value& /*value*/) {
  if (!Take("GuideFixNow", 3)) return;
  // Locks the page whole again, which also takes back the two controls freed by Maintain.
  m_game.ui.EnablePage(kMaintainPage, false);
  OpenTip(GUIDE_MAINTAIN_2);
}

void TutorialMaintainGuide::Event_Over(const Value& /*value*/) {
  if (!Take("GuideOver", 4)) return;
  Ui& ui = m_game.ui;
  ui.ShowButton(kMaintainPage, "anim_hand_maintain", false);
  ui.EnableButton("Racing_model", "grp_lobby", true);
  // Follows the unlocking of the lobby group, so the lobby's own locks are redrawn over it.
  if (LobbyOps* lobby = ui.GetOps<LobbyOps>("Racing_model", "RefreshUnlock")) lobby->RefreshUnlock();
  ui.EnablePage(kMaintainPage, true);
  // Stops later nodes at their first Begin. This node is finished without it, since m_step is now
  // 4 and no input asks for step 5.
  m_game.record_racer.m_bGuide_maintain = true;
}

// --- TutorialFixListener ---

TutorialFixListener::TutorialFixListener(Game& game) : m_game(game) {
  DeclareInput("Begin", "any", &TutorialFixListener::EventBegin);
}

TutorialFixListener::~TutorialFixListener() {
  // No input gives the slot up, so it is released here, and just if this node still holds it;
  // otherwise the pointer would dangle.
  if (m_game.levelinfo.m_tempEnt == this) m_game.levelinfo.m_tempEnt = nullptr;
}

int TutorialFixListener::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

void TutorialFixListener::EventBegin(const Value& /*value*/) { m_game.levelinfo.m_tempEnt = this; }

}  // namespace racecore
