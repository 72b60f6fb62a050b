/*
 * Leads the player over the results page by locking it whole and freeing one group per step, first
 * the upload, then the ranking. Begin has to run before OpenTalkBox, since it fetches the page
 * manager that opens the tip dialog. The graph supplies the order of the other steps, and
 * GuideOver returns the page to its normal state.
 */
#include "entity/rank_guide.h"

#include "scripts/game.h"
#include "scripts/promotion.h"
#include "ui/script/page_ops.h"

namespace racecore {

namespace {

constexpr const char* kResults = "page_winlose";

}  // namespace

TutorialRankGuide::TutorialRankGuide(Game& game) : m_game(game) {
  DeclareInput("Begin", "any", &TutorialRankGuide::Event_Begin);
  DeclareInput("OpenTalkBox", "any", &TutorialRankGuide::Event_OpenTalkBox);
  DeclareInput("Upload", "any", &TutorialRankGuide::Event_Upload);
  DeclareInput("CheckRanking", "any", &TutorialRankGuide::Event_CheckRanking);
  DeclareInput("GuideOver", "any", &TutorialRankGuide::Event_GuideOver);
}

int TutorialRankGuide::Init(PlacedEntity& entity) {
  m_object = &entity;
  return 1;
}

void TutorialRankGuide::Event_Begin(const Value& /*value*/) {
  m_game.Log("tutorial_rank_guide: Begin");
  m_uiMgr = m_game.ui.m_uiMgr;
  m_game.ui.EnablePage(kResults, false);
}

void TutorialRankGuide::Event_OpenTalkBox(const Value& /*value*/) {
  m_game.Log("tutorial_rank_guide: OpenTalkBox");
  // Null until Begin has stored the manager, so this doubles as the test that Begin came first.
  if (m_uiMgr == nullptr) {
    m_game.Log("tutorial_rank_guide: OpenTalkBox before Begin, refused");
    return;
  }
  m_talkBox = m_uiMgr->FindPage("callbox3");
  if (m_talkBox == nullptr) {
    m_game.Log("tutorial_rank_guide: no page callbox3");
    return;
  }
  if (auto* tips = dynamic_cast<GuideTipsOps*>(m_talkBox->GetBehaviour())) {
    // The tip is chosen before the dialog opens. A page without SetGuide is logged but still
    // opened, so the graph's dialog step takes place.
    tips->SetGuide(GUIDE_RANK);
  } else {
    m_game.Log("tutorial_rank_guide: callbox3 offers no SetGuide");
  }
  m_uiMgr->OpenAsDialog(*m_talkBox);
}

void TutorialRankGuide::Event_Upload(const Value& /*value*/) {
  m_game.Log("tutorial_rank_guide: Upload");
  Ui& ui = m_game.ui;
  // Locking the whole page first and freeing the group after it leaves just the upload usable; the
  // reverse order would lock the group too.
  ui.EnablePage(kResults, false);
  ui.EnableButton(kResults, "st_upload", true);
  ui.ShowButton(kResults, "anim_upload_hand", true);
  ui.PlayAnimation(kResults, "anim_upload_hand", "ani_hand", true);
}

void TutorialRankGuide::Event_CheckRanking(const Value& /*value*/) {
  m_game.Log("tutorial_rank_guide: CheckRanking");
  Ui& ui = m_game.ui;
  // Locking again also takes back the upload group that the step before had freed.
  ui.EnablePage(kResults, false);
  ui.EnableButton(kResults, "st_rank", true);
  ui.ShowButton(kResults, "anim_rank_hand", true);
  ui.PlayAnimation(kResults, "anim_rank_hand", "ani_hand", true);
  ui.ShowButton(kResults, "anim_upload_hand", false);
}

void TutorialRankGuide::Event_GuideOver(const Value& /*value*/) {
  m_game.Log("tutorial_rank_guide: GuideOver");
  Ui& ui = m_game.ui;
  ui.EnablePage(kResults, true);
  ui.ShowButton(kResults, "anim_rank_hand", false);
  // Runs after the page is enabled, because enabling it whole would overwrite the button states
  // applied here.
  if (ResultsPageOps* results = ui.GetOps<ResultsPageOps>(kResults, "ApplyButtonStates")) results->ApplyButtonStates();
}

}  // namespace racecore
