/*
 * Introduces a race with the city's name and the race mode, then closes when the name's animation
 * ends. Activation fills the labels from levelinfo and requests the ad. During an online race a
 * lost connection brings up the network tip, whose answer comes back through OnLanGameTip.
 */
#include "ui/script/cityinfo.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "scripts/system_event.h"
#include "ui/script/race_flow.h"
#include "ui/script/race_pages.h"

namespace racecore {

CityTip::CityTip(Game& game) : m_game(game) {
  On("anim_city", &CityTip::Event_AnimOver);
  On("Desktop", &CityTip::Event_OnDesktop);
}

int CityTip::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  m_tip_level = FindControl(m_game, *this, "tip_level");
  m_anim_city = FindControl(m_game, *this, "anim_city");
  m_st_race_type = FindControl(m_game, *this, "st_race_type");
  return 1;
}

int CityTip::EventActive() {
  const LevelInfo& info = m_game.levelinfo;
  if (m_tip_level != nullptr) {
    m_tip_level->SetShown(true);
    m_tip_level->PlayClip("ani_ct", false, true);
  }
  if (m_anim_city != nullptr) {
    // An unknown city is logged and the label keeps its text; the mode below is treated the same
    // way.
    if (const City* city = m_game.CityInfo.Find(info.m_City)) {
      m_anim_city->ShowKey(city->title);
    } else {
      m_game.Log("cityinfo: no city " + info.m_City);
    }
  }
  if (m_st_race_type != nullptr) {
    if (const ModeKeys* mode = ModeInfo(info.m_Mode)) {
      m_st_race_type->ShowKey(mode->title);
    } else {
      m_game.Log("cityinfo: no race mode " + std::to_string(info.m_Mode));
    }
  }
  // No ad is requested until m_tutorial_beginner is set.
  if (m_game.record_racer.m_tutorial_beginner) {
    m_game.bridge.RequestSystem(m_game.channel.m_bGooglePlus ? SystemEvent::SE_SHOW_NATIVE
                                                             : SystemEvent::SE_SHOW_BANNER);
  }
  return 1;
}

int CityTip::Event_AnimOver(const Message& /*message*/) {
  m_game.ui.Close("tip_city");
  return 1;
}

int CityTip::Event_OnDesktop(const Message& message) {
  // Passes itself as the delegate for the tip's answer.
  if (m_game.levelinfo.m_bOnline && IsConnectionLoss(message.name)) OfferNetworkTip(m_game, "tip_city", *this);
  return 1;
}

void CityTip::OnLanGameTip(int tip) {
  // Only the disconnect answer leaves the race; other answers change nothing here.
  if (tip == OnlineGameTip::OGT_DISCONNECT) LeaveLanRace(m_game);
}

}  // namespace racecore
