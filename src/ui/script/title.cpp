/*
 * Drives the title page, from its first showing to the start of play or the exit. EventInit caches
 * the widgets, and EventActive then lays out the page from the channel flags at each showing, with
 * later flags overriding earlier ones. The first showing also sets up the career and starts the
 * game, guarded by m_bFirst. Button handlers mostly open a dialog or pass a request to the host,
 * while Event_Start chooses between the tutorial and the lobby. The agreement flag controls the
 * start button through DrawAgreement, and both ways of leaving meet in OnExit.
 */
#include "ui/script/title.h"

#include "host/services.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/adpop/promo_checks.h"
#include "ui/script/menu_controls.h"

namespace racecore {

StartGame::StartGame(Game& game) : MenuBehaviour(game) {
  On("btn_start", &StartGame::Event_Start);
  On("btn_option", &StartGame::Event_Option);
  On("btn_rate", &StartGame::Event_Rate);
  On("btn_leaderboard", &StartGame::Event_Leaderboard);
  On("btn_cancel", &StartGame::Event_Cancel);
  On("btn_sns", &StartGame::Event_Sns);
  On("btn_twitter_start", &StartGame::Event_Twitter);
  On("btn_fb_start", &StartGame::Event_Facebook);
  On("btn_racing2_start", &StartGame::Event_Racing2);
  On("btn_racing1_start", &StartGame::Event_Racing1);
  On("btn_support", &StartGame::Event_Support);
  On("btn_dx_about", &StartGame::Event_dxAbout);
  On("btn_more_game", &StartGame::Event_MoreGame);
  On("btn_promotion", &StartGame::Event_Promotion);
  On("btn_cloud", &StartGame::Event_Cloud);
  On("btn_agree", &StartGame::Event_Agree);
  On("btn_agree_icon", &StartGame::Event_AgreeIcon);
}

// Looks up the widgets once for the later methods. A widget that a layout lacks may be null, which
// is why direct calls on these pointers are guarded.
int StartGame::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_eff_gamelogo = Child("eff_gamelogo");
  m_btn_start = Child("btn_start");
  m_btn_rate = Child("btn_rate");
  // Searched for under the rate button, so without that button there is no description either.
  m_st_desc_rate = m_btn_rate != nullptr ? m_btn_rate->FindChild("st_desc_rate") : nullptr;
  m_st_crystal_rate = Child("st_crystal_rate");
  m_btn_leaderboard = Child("btn_leaderboard");
  m_btn_cancel = Child("btn_cancel");
  m_btn_sns = Child("btn_sns");
  m_pane_sns = Child("pane_sns");
  m_btn_promotion = Child("btn_promotion");
  m_btn_more_game = Child("btn_more_game");
  m_btn_support = Child("btn_support");
  m_btn_dx_about = Child("btn_dx_about");
  m_btn_cloud = Child("btn_cloud");
  m_box_christmas = Child("box_christmas");
  m_lite_logo_1 = Child("lite_logo_1");
  m_jkts_3 = Child("jkts_3");
  m_btn_agree5525 = Child("btn_agree5525");
  m_dot_gou1_1 = Child("dot_gou1_1");
  // The language is read here only, so EventActive keeps using this path until EventInit runs
  // again.
  m_logo_effect = Pages().CurrentLanguage() == "chs" ? "scene/effects/ui/logo_c.zdx" : "scene/effects/ui/logo_e.zdx";
  return 1;
}

int StartGame::CountPromotedGames() const { return promo::CountGames(m_game); }

// Rebuilds the page at each showing. The order of the blocks matters, because several of them set
// the same button and the last one decides.
int StartGame::EventActive() {
  const Channel& channel = m_game.channel;
  m_bagree = true;
  // The tick and the start button follow the flag, so a start left unticked
  // before the title closed is not left greyed out.
  DrawAgreement();
  if (channel.m_channel == "android_gp_lite") Show(m_lite_logo_1, true);
  if (m_eff_gamelogo != nullptr) {
    m_eff_gamelogo->ShowNewKey("scene\\effects\\ui\\logo_e.zdx");
    m_eff_gamelogo->ShowEffect(m_logo_effect);
  }
  if (m_btn_start != nullptr) m_btn_start->PlayClip("ani_btnsy", false, true);
  // Runs once for this object, however often the title is shown again. The levels are initialised
  // before GameStart, and the step is skipped if the career page offers no CareerOps.
  if (!m_bFirst) {
    m_bFirst = true;
    if (CareerOps* career = m_game.ui.GetOps<CareerOps>("Shenya", "page_shenya", "InitLevels")) career->InitLevels();
    m_game.GameStart();
    // The dialog opens only if the host answers that the service is not available, and only at the
    // first showing.
    if (channel.m_bGooglePlus && !m_game.bridge.RequestSystem(SystemEvent::SE_GOOGLEPLUS_AVAILABLE)) {
      m_game.ui.OpenDialog("google_plus");
    }
  }
  if (channel.m_bGooglePlus && m_st_desc_rate != nullptr) m_st_desc_rate->PauseClip(true, true);
  Show(m_btn_rate, channel.m_bRate);
  Show(m_st_desc_rate, channel.m_bRate);
  // The label and the crystal amount switch together, so a reward is displayed only where the
  // channel grants one.
  if (!channel.m_bRateGift) {
    if (m_st_desc_rate != nullptr) m_st_desc_rate->ShowKey("text_rate");
    Show(m_st_crystal_rate, false);
  } else {
    if (m_st_desc_rate != nullptr) m_st_desc_rate->ShowKey("text_rate_gift");
    Show(m_st_crystal_rate, true);
  }
  if (channel.m_bLeaderboard && !channel.m_bdian) Show(m_btn_leaderboard, true);
  Show(m_btn_cancel, channel.m_bExitButton);
  // The social button replaces the cancel button, overriding the exit button flag applied just
  // above.
  if (channel.m_bSnsFbTw) {
    Show(m_btn_cancel, false);
    Show(m_btn_sns, true);
  }
  Show(m_btn_promotion, channel.m_bPromotionButton);
  if (channel.m_bPromotionButton) UpdatePromotion();
  Show(m_btn_more_game, channel.m_bMoreGame);
  // Greyed out when there are no promoted games to list; UpdateAiyouxi may enable it again further
  // down.
  menu::EnableButton(m_game, m_btn_more_game, CountPromotedGames() > 0);
  Show(m_box_christmas, false);
  // On these channels the support button takes the place of the rate button. Its position is
  // copied from the rate button, which needs both widgets to exist.
  if (channel.m_bIapChina) {
    Show(m_btn_rate, false);
    Show(m_btn_support, true);
    if (m_btn_support != nullptr && m_btn_rate != nullptr) {
      const Point2 place = m_btn_rate->LayoutPosition();
      m_btn_support->SetLayoutPosition(place.x, place.y);
    }
  } else {
    Show(m_btn_support, false);
  }
  // Comes after the block above so that this flag hides support even where that block has just
  // shown it.
  if (channel.m_bdian) Show(m_btn_support, false);
  // Has to follow the promoted games check, since it enables the more-games button whatever the
  // count is.
  if (channel.m_bAiyouxi) UpdateAiyouxi();
  bool carousel = channel.m_channel == "ios";
  // On this channel the picture dialog is left to chance: a draw of 0.55 opens it, a draw of 0.3
  // does not. On ios it needs only a promoted game.
  if (channel.m_channel == "wp8") carousel = m_game.engine.RandomUnit() > 0.4;
  if (carousel && CountPromotedGames() > 0) m_game.ui.OpenDialog("pop_pic");
  // The agreement controls appear only for this channel in this language; elsewhere m_bagree keeps
  // the true set above and the start button stays enabled.
  const bool lumorixChs = channel.m_channel == "android_lumorix" && Pages().CurrentLanguage() == "chs";
  Show(m_jkts_3, lumorixChs);
  Show(m_btn_agree5525, lumorixChs);
  Show(m_btn_cloud, channel.m_bAppStore);
  return 1;
}

void StartGame::UpdateLogo() {
  if (m_game.channel.m_bRename) Show(m_eff_gamelogo, false);
}

void StartGame::UpdateAiyouxi() {
  Show(m_btn_dx_about, m_game.channel.m_bAiyouxi);
  Show(m_btn_more_game, m_game.channel.m_bAiyouxi);
  menu::EnableButton(m_game, m_btn_more_game, true);
}

// The button is usable only while there is a notice image. The dialog opens by itself the first
// time one is found, and m_promoton_show keeps later showings from opening it again.
void StartGame::UpdatePromotion() {
  if (m_game.bridge.CrossPromo().HasNoticeImage()) {
    menu::EnableButton(m_game, m_btn_promotion, true);
    if (m_btn_promotion != nullptr) m_btn_promotion->PlayClip("ani_foucushd", true, true);
    if (!m_promoton_show) {
      m_game.ui.OpenDialog("promotion");
      m_promoton_show = true;
    }
  } else {
    menu::EnableButton(m_game, m_btn_promotion, false);
  }
}

// The first flag that is set decides, so the exit page flag counts only when the one before it is
// off. With neither set, the host is asked to end the app without a dialog.
void StartGame::OnExit() {
  const Channel& channel = m_game.channel;
  if (channel.m_bLumorixPush) {
    if (CountPromotedGames() > 0) m_game.ui.OpenDialog("quitgame");
  } else if (channel.m_bExitPage) {
    m_game.ui.OpenDialog("quitgame");
  } else {
    m_game.bridge.RequestSystem(SystemEvent::SE_EXIT);
  }
}

int StartGame::EventKeyUp(int key) {
  Sound(m_game.ui_sound.ui_back);
  if (key != 27) return 1;
  // An open social pane takes the back key first: one press closes it and clears the button's
  // check, and the next press reaches OnExit.
  if (m_pane_sns != nullptr && m_pane_sns->IsShown()) {
    m_pane_sns->SetShown(false);
    menu::Check(m_game, m_btn_sns, false);
    return 1;
  }
  OnExit();
  return 1;
}

int StartGame::Event_Start(const Message&) {
  Sound(m_game.ui_sound.ui_button_start);
  // A player without the tutorial goes to level 1 of group 0, selected before the start page
  // opens.
  if (!m_game.record_racer.m_tutorial_beginner) {
    m_game.levelinfo.SelectLevel(0, 1);
    m_game.ui.Close("startgame");
    m_game.ui.OpenWindow("start_page");
  } else {
    m_game.ui.Close("startgame");
    m_game.ui.OpenWindow("Racing_model");
  }
  // Counts one start per run of this object, not each press. The counter is raised before the
  // notice is built, so going from 2 to 3 reports a text beginning with "3_", followed by the
  // stars.
  if (!m_bFirstStart) {
    RecordRacer& racer = m_game.record_racer;
    racer.m_start_count += 1;
    m_game.EventNotice("start_game", std::to_string(racer.m_start_count) + "_" + NumberText(m_game.currency.m_star));
    m_bFirstStart = true;
  }
  return 1;
}

int StartGame::Event_Option(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenDialog("option");
  return 1;
}

// The rating is credited right after the request; the host's answer is not looked at.
int StartGame::Event_Rate(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_RATE);
  m_game.currency.Rate();
  return 1;
}

int StartGame::Event_Leaderboard(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenDialog("sns_rank");
  return 1;
}

int StartGame::Event_Cancel(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  OnExit();
  return 1;
}

// Toggles the pane according to what is on screen, so it stays right after the back key has closed
// it.
int StartGame::Event_Sns(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  if (m_pane_sns == nullptr) return 1;
  if (m_pane_sns->IsShown()) {
    m_pane_sns->SetShown(false);
  } else {
    m_pane_sns->SetShown(true);
    m_pane_sns->PlayClip("ani_snsbox", false, true);
  }
  return 1;
}

int StartGame::Event_Twitter(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_TWITTER);
  return 1;
}

int StartGame::Event_Facebook(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_FACEBOOK);
  return 1;
}

int StartGame::Event_Racing2(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.CrossPromo().OpenStorePage(kRacing2Store);
  return 1;
}

int StartGame::Event_Racing1(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.CrossPromo().OpenStorePage(kRacing1Store);
  return 1;
}

int StartGame::Event_Support(const Message&) {
  m_game.ui.OpenDialog("about");
  return 1;
}

int StartGame::Event_dxAbout(const Message&) {
  m_game.ui.OpenDialog("dxabout");
  return 1;
}

// On ios and wp8 the games are shown in the app's own dialog, if there are any; other channels
// leave it to the host.
int StartGame::Event_MoreGame(const Message&) {
  const std::string& name = m_game.channel.m_channel;
  if (name == "ios" || name == "wp8") {
    if (CountPromotedGames() > 0) m_game.ui.OpenDialog("pop_pic");
  } else {
    m_game.bridge.RequestSystem(SystemEvent::SE_MOREGAME);
  }
  return 1;
}

int StartGame::Event_Promotion(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenDialog("promotion");
  return 1;
}

int StartGame::Event_Cloud(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.ui.OpenDialog("icloud");
  return 1;
}

int StartGame::Event_Agree(const Message&) {
  m_game.ui.OpenDialog("users");
  return 1;
}

int StartGame::Event_AgreeIcon(const Message&) {
  m_bagree = !m_bagree;
  DrawAgreement();
  return 1;
}

// The one place that turns m_bagree into visuals, used both at showing and on a click, so the tick
// and the start button cannot disagree.
void StartGame::DrawAgreement() {
  menu::EnableButton(m_game, m_btn_start, m_bagree);
  if (m_dot_gou1_1 != nullptr) m_dot_gou1_1->ShowKey(m_bagree ? "dot_gou1" : "btnbg");
}

}  // namespace racecore
