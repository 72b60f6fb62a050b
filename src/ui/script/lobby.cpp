/*
 * Switches the lobby's sub-pages and keeps its labels current. The tab handlers and EventActive
 * all go through ShowPage, which holds the one open sub-page in m_cur_page and its name in m_name.
 * Update reads wallet, stars and tasks anew each frame, so no other code here has to announce a
 * change.
 */
#include "ui/script/lobby.h"

#include "scripts/game.h"
#include "ui/script/menu_controls.h"

namespace racecore {

GameLobby::GameLobby(Game& game) : MenuBehaviour(game) {
  On("btn_career", &GameLobby::Event_Career);
  On("btn_racer", &GameLobby::Event_Racer);
  On("btn_market", &GameLobby::Event_Market);
  On("btn_open_vip", &GameLobby::Event_OpenVIP);
}

int GameLobby::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_btn_career = Child("btn_career");
  m_btn_market = Child("btn_market");
  m_btn_return_lobby = Child("btn_return_lobby");
  m_st_dot_info = Child("st_dot_info");
  m_st_star = Child("st_star");
  m_st_cash = Child("st_cash");
  m_st_crystal = Child("st_crystal");
  return 1;
}

// The old sub-page is closed before the new one is looked up, so an unknown name leaves the frame
// empty with m_cur_page null. m_name records what was asked for, even then, so that
// EventSizeChanged can show it again.
void GameLobby::ShowPage(std::string_view name) {
  m_name = std::string(name);
  if (m_cur_page != nullptr) Pages().ClosePage(*m_cur_page);
  Page* page = Pages().FindPage(name);
  if (page == nullptr) {
    m_game.Log("gamelobby: no page " + m_name);
    m_cur_page = nullptr;
    return;
  }
  page->ShowKey("");
  m_cur_page = page;
  Pages().OpenAsWindow(*page);
}

int GameLobby::EventActive() {
  menu::SetCheck(m_game, m_btn_career, true, false);
  // The career page is reset before it is opened, so that it does not appear in the state it was
  // left in.
  if (CareerOps* career = m_game.ui.GetOps<CareerOps>("Shenya", "page_shenya", "ResetPage")) career->ResetPage();
  ShowPage("Shenya");
  Show(m_st_dot_info, false);
  RefreshUnlock();
  return 1;
}

// m_name outlives the closing, which is why EventSizeChanged has to test that the frame is open
// and not just that a name is set.
int GameLobby::EventDeactive() {
  if (m_cur_page != nullptr) Pages().ClosePage(*m_cur_page);
  m_cur_page = nullptr;
  return 1;
}

int GameLobby::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  const RecordRacer& racer = m_game.record_racer;
  // Open tasks count only from the third finished level on, while a waiting achievement reward
  // lights the dot at once. With 2 levels finished, 5 open tasks and no reward it stays dark; a
  // third finished level lights it.
  const bool dot = (m_game.record_level.LevelFinishCount() > 2 && racer.GetTaskIncompleteCount() >= 1) ||
                   racer.GetAchvRewardCount() >= 1;
  Show(m_st_dot_info, dot);
  if (m_st_star != nullptr) {
    // Stars owned over stars possible, at three per level: 12 stars with 20 levels reads "12/60".
    m_st_star->ShowPlainText(NumberText(m_game.currency.GetStar()) + "/" +
                             std::to_string(3 * m_game.record_level.LevelCount()));
  }
  if (m_st_cash != nullptr) m_st_cash->ShowPlainText(NumberText(m_game.currency.GetCash()));
  if (m_st_crystal != nullptr) m_st_crystal->ShowPlainText(NumberText(m_game.currency.GetCrystal()));
  return 1;
}

int GameLobby::EventKeyUp(int key) {
  // Until the beginner tutorial is done the key is not handled, so it cannot lead the player out
  // of the guided steps. Afterwards it acts as a click on the back button.
  if (key != 27 || !m_game.record_racer.m_tutorial_beginner) return 0;
  if (m_btn_return_lobby != nullptr) m_btn_return_lobby->PostMessage("BN_CLICK", m_btn_return_lobby->WidgetId(), 0);
  return 1;
}

int GameLobby::EventSizeChanged() {
  // Only an open frame has a sub-page to lay out again; a closed one would
  // open its sub-page without the frame around it.
  if (GetWidget() == nullptr || !GetWidget()->OwnerPage().IsOpen() || m_name.empty()) return 1;
  ShowPage(m_name);
  return 1;
}

int GameLobby::Event_Career(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  ShowPage("Shenya");
  return 1;
}

int GameLobby::Event_Racer(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  ShowPage("page_inf");
  return 1;
}

int GameLobby::Event_Market(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  ShowPage("iapshop");
  return 1;
}

int GameLobby::Event_OpenVIP(const Message&) {
  Sound(m_game.ui_sound.ui_tag);
  menu::SetCheck(m_game, m_btn_market, true, true);
  if (ShopFrameOps* shop = m_game.ui.GetOps<ShopFrameOps>("iapshop", "SelectSubPage")) shop->SelectSubPage(2);
  return 1;
}

}  // namespace racecore
