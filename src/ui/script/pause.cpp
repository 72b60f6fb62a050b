/*
 * Runs two dialogs of a race: the pause menu and the choice between tilt and touch steering. The
 * constructors bind control names to handlers, EventInit looks up the widgets once, and
 * EventActive prepares the page each time it is shown. While the pause page is up, Update keeps
 * the wallet figures current. Continue, restart and exit change the level's state first, then
 * close the page and open the next window by name; the steering choice goes to the configuration,
 * the car and the head-up display in turn.
 */
#include "ui/script/pause.h"

#include <cmath>
#include <limits>
#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/player/car.h"
#include "scripts/system_event.h"
#include "ui/script/page_ops.h"
#include "ui/script/race_flow.h"

namespace racecore {

namespace {

constexpr int kBackKey = 27;

}  // namespace

PauseMenu::PauseMenu(Game& game) : m_game(game) {
  On("btn_exit_pause", &PauseMenu::Event_Exit);
  On("btn_setting_pause", &PauseMenu::Event_Setting);
  On("btn_restart_pause", &PauseMenu::Event_Restart);
  On("btn_continue_pause", &PauseMenu::Event_Continue);
}

int PauseMenu::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_st_logo_pause = FindControl(m_game, *this, "st_logo_pause");
  // Stars, cash, crystals: Update pairs these with its values by index, so both lists must keep
  // the same order.
  m_wallet = {FindControl(m_game, *this, "st_star_pause"), FindControl(m_game, *this, "st_cash_pause"),
              FindControl(m_game, *this, "st_crystal_pause")};
  if (m_st_logo_pause != nullptr && m_game.engine.Pages().CurrentLanguage() == "chs") {
    m_st_logo_pause->ShowEffect("scene/effects/ui/logo_c.zdx");
  }
  return 1;
}

int PauseMenu::EventActive() {
  Widget* page = GetWidget();
  if (m_st_logo_pause != nullptr) {
    m_st_logo_pause->ShowNewKey(m_game.channel.m_bdian ? "scene\\effects\\ui\\logo_c.zdx"
                                                       : "scene\\effects\\ui\\logo_e.zdx");
    if (m_game.channel.m_bRename) m_st_logo_pause->SetShown(false);
  }
  if (page != nullptr) {
    page->PlayClip("ani_pause", false, true);
    // Update writes the wallet, so the page needs frame updates while it is up; Event_Exit turns
    // them off again.
    page->OwnerPage().EnableFrameUpdates(true);
  }
  // Until the beginner tutorial is done, settings and restart stay disabled, which leaves the
  // beginner continue and exit.
  const bool done = m_game.record_racer.m_tutorial_beginner;
  m_game.ui.EnableButton("page_pause", "st_setting_pause", done);
  m_game.ui.EnableButton("page_pause", "st_restart_pause", done);
  // NaN is unequal to every number, so the next Update writes all three figures even if the wallet
  // has not changed. A reset to 0 would leave an empty wallet's figures unwritten.
  m_shown.fill(std::numeric_limits<double>::quiet_NaN());
  return 1;
}

int PauseMenu::EventDeactive() {
  m_game.bridge.RequestSystem(SystemEvent::SE_HIDE_BANNER);
  return 1;
}

int PauseMenu::Update(double /*duration*/) {
  if (m_game.engine.IsEditor()) return 1;
  const Currency& wallet = m_game.currency;
  const std::array<double, 3> values{wallet.GetStar(), wallet.GetCash(), wallet.GetCrystal()};
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Written when it changes, so a paused frame writes nothing.
    if (m_wallet[i] == nullptr || values[i] == m_shown[i]) continue;
    // If only the cash goes from 500 to 700, only index 1 gets here and one text is rewritten.
    m_shown[i] = values[i];
    m_wallet[i]->ShowPlainText(NumberText(values[i]));
  }
  return 1;
}

int PauseMenu::EventKeyUp(int key) {
  if (key == kBackKey) Continue();
  return 1;
}

int PauseMenu::Event_Continue(const Message& /*message*/) {
  Continue();
  return 1;
}

// Shared by the button and the back key, so both resume the level before the racing window opens.
void PauseMenu::Continue() {
  PlaySound(m_game, m_game.ui_sound.ui_button_start);
  m_game.levelinfo.ResumeGame();
  m_game.ui.Close("page_pause");
  m_game.ui.OpenWindow("Racing_body");
}

int PauseMenu::Event_Restart(const Message& /*message*/) {
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  m_game.levelinfo.RestartGame();
  m_game.ui.Close("page_pause");
  m_game.ui.OpenWindow("start_page");
  return 1;
}

int PauseMenu::Event_Setting(const Message& /*message*/) {
  m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
  // The pause page is not closed here, unlike in the other button handlers.
  m_game.ui.OpenDialog("option");
  return 1;
}

int PauseMenu::Event_Exit(const Message& /*message*/) {
  m_game.bridge.RequestSystem(SystemEvent::SE_GAME_RESUME);
  if (Widget* page = GetWidget()) page->OwnerPage().EnableFrameUpdates(false);
  PlaySound(m_game, m_game.ui_sound.ui_back);
  LevelInfo& info = m_game.levelinfo;
  // Read before the level goes: the notice names the race that was left.
  const std::string race = std::to_string(info.m_type) + "_" + std::to_string(info.m_index);
  info.StopLevel();
  m_game.ui.Close("page_pause");
  m_game.ui.OpenWindow("Racing_model");
  // The notice carries the level's type and index joined by an underscore, built before StopLevel.
  m_game.EventNotice("race_over", Value{race});
  m_game.Save();
  m_game.bridge.PlayMusicTrack(m_game.ui_sound.music_main_page, -1);
  return 1;
}

ChooseCtrl::ChooseCtrl(Game& game) : m_game(game) {
  On("btn_accl_choose", &ChooseCtrl::Event_Accl);
  On("btn_touch_choose", &ChooseCtrl::Event_Touch);
}

int ChooseCtrl::EventKeyUp(int key) {
  PlaySound(m_game, m_game.ui_sound.ui_back);
  // A beginner cannot back out with the key and has to press one of the two steering buttons.
  if (key == kBackKey && m_game.record_racer.m_tutorial_beginner) m_game.ui.Close("study_chaozhuo");
  return 1;
}

int ChooseCtrl::Event_Accl(const Message& /*message*/) {
  m_game.Log("choosectrl:Event_Accl");
  Choose(true);
  return 1;
}

int ChooseCtrl::Event_Touch(const Message& /*message*/) {
  m_game.Log("choosectrl:Event_Touch");
  Choose(false);
  return 1;
}

void ChooseCtrl::Choose(bool tilt) {
  // Stored first and whether or not a car exists. UpdateCtrl takes no argument, so the choice must
  // already be in place when it is called.
  m_game.config.SetData(Config::ACCL_CONTROL, Value{tilt});
  // The player and its object are tested separately, as either may be missing; the choice is then
  // still stored and the dialog still closes.
  if (Car* player = m_game.levelinfo.m_player; player != nullptr && player->m_object != nullptr) {
    player->m_object->EnableTiltSteering(tilt);
  } else {
    m_game.Log("choosectrl: no player car to steer");
  }
  if (RaceHudOps* hud = m_game.ui.GetOps<RaceHudOps>("Racing_body", "UpdateCtrl")) hud->UpdateCtrl();
  m_game.ui.Close("study_chaozhuo");
  PlaySound(m_game, m_game.ui_sound.battle_ui_button);
}

}  // namespace racecore
