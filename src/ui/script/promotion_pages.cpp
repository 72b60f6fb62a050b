/*
 * Runs the promotion notice and the QQ task box. Each time the notice is shown it works out from
 * the channel flags which label and buttons to offer, and on the Tencent channel it passes the
 * task's state to the "qqbox" page through QQTaskOps. The reward button then opens that box or
 * sends a notice request, and the box picks its texts and the effect of its button from its done
 * flag.
 */
#include "ui/script/promotion_pages.h"

#include <cmath>

#include "scripts/game.h"
#include "scripts/system_event.h"

namespace racecore {

namespace {

const Message kClick{"BN_CLICK", nullptr, 0, 0};

}  // namespace

// --- Promotion notice ---

PromotionPage::PromotionPage(Game& game) : ShopBehaviour(game) {
  On("btn_notice", &PromotionPage::Event_Notice);
  On("btn_get_reward", &PromotionPage::Event_GetReward);
  On("btn_promotion_close", &PromotionPage::Event_Close);
}

int PromotionPage::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_btn_notice = Child("btn_notice");
  m_btn_get_reward = Child("btn_get_reward");
  m_label = Child("text_option_chs_1_1_1");
  return 1;
}

int PromotionPage::EventActive() {
  Replay(GetWidget(), "ani_tsh");
  // The picture is the native layer's: shown only once it has supplied it.
  if (Pages().HasResourceKey(kSymbol)) {
    ShowKeyOn(m_btn_notice, kSymbol);
  } else {
    m_game.Log("promotion: no notice picture supplied");
  }
  // Hidden on every showing; only the check at the end of this method can bring it back.
  Show(m_btn_get_reward, false);
  if (m_game.channel.m_bTencent) {
    // Decides what Event_GetReward does: true opens the task box, false sends the notice request.
    m_bQQReward = true;
    ShowKeyOn(m_label, "tx_task_finished");
    const LevelRecord* level = m_game.record_level.GetRecord(1, 5);
    // The task counts as done after one play of level (1, 5); no record, or a play count of 0,
    // means not done.
    const bool done = level != nullptr && level->play > 0;
    if (QQTaskOps* box = m_game.ui.GetOps<QQTaskOps>("qqbox", "SetJobsDone")) box->SetJobsDone(done);
  } else {
    m_bQQReward = false;
    ShowKeyOn(m_label, "jointext");
  }
  if (m_game.channel.m_bIapChina) {
    // A value that is not a number counts as unset, like a negative one.
    const double show = m_game.bridge.GetPromotionValue("Show", "GetReward");
    // A value of 1 shows the button; 0, -1, NaN and infinity all leave it hidden.
    if (std::isfinite(show) && show > 0) Show(m_btn_get_reward, true);
  }
  return 1;
}

int PromotionPage::Event_Notice(const Message&) {
  // With the channel's flag off the click is still taken, but without a sound or a request.
  if (!m_game.channel.m_bNoticeClick) return 1;
  Sound(m_game.ui_sound.battle_ui_button);
  m_game.bridge.RequestSystem(SystemEvent::SE_NOTICE);
  return 1;
}

int PromotionPage::Event_GetReward(const Message&) {
  Sound(m_game.ui_sound.battle_ui_button);
  if (m_bQQReward) {
    m_game.ui.OpenDialog("qqbox");
  } else {
    m_game.bridge.RequestSystem(SystemEvent::SE_NOTICE);
  }
  return 1;
}

int PromotionPage::Event_Close(const Message&) {
  CloseSelf();
  Sound(m_game.ui_sound.ui_back);
  return 1;
}

int PromotionPage::EventKeyUp(int key) {
  if (key == 27) Event_Close(kClick);
  return 1;
}

// --- QQ task box ---

Tencent::Tencent(Game& game) : ShopBehaviour(game) {
  On("btn_rate_rerate_1", &Tencent::Event_Take);
  On("btn_close_rerate_1", &Tencent::Event_Close);
}

int Tencent::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_info = Child("qqbox_info");
  m_button_label = Child("qqbox_dt_btn");
  return 1;
}

int Tencent::EventActive() {
  ShowKeyOn(m_info, m_bJobsDone ? "tx_task" : "tx_task_notyet");
  ShowKeyOn(m_button_label, m_bJobsDone ? "tx_btn" : "ok");
  return 1;
}

int Tencent::Event_Take(const Message&) {
  // With the task not done the button reads "ok" and just closes the box. Otherwise the reward
  // flag is set before Save, so that the saved record includes it.
  if (m_bJobsDone) {
    m_game.EventNotice("GetQBi", Value{std::string("testparam")});
    m_game.record_racer.m_bQQReward = true;
    m_game.Save();
  }
  CloseSelf();
  return 1;
}

int Tencent::Event_Close(const Message&) {
  CloseSelf();
  return 1;
}

int Tencent::EventKeyUp(int key) {
  if (key == 27) Event_Close(kClick);
  return 1;
}

}  // namespace racecore
