/*
 * Plays the start countdown as a chain of clip ends, with no timer of its own. EventActive shows
 * light 3; the end of its clip runs Event_Countdown3, which shows light 2, and so on until light 1
 * is hidden. Apart from that chain, messages from the layout's dots play sounds, and the green
 * dot's "RACE_BEGIN" closes the page.
 */
#include "ui/script/prepare.h"

#include <string>

#include "host/page_manager.h"
#include "scripts/game.h"
#include "ui/script/race_flow.h"

namespace racecore {

StartLights::StartLights(Game& game) : m_game(game) {
  On("dot_hong_1", &StartLights::Event_RedLight_1);
  On("dot_hong_2", &StartLights::Event_RedLight_2);
  On("dot_hong_3", &StartLights::Event_RedLight_3);
  On("dot_lue_1", &StartLights::Event_GreenLight);
}

int StartLights::EventInit(int /*id*/, double /*p0*/, double /*p1*/) {
  for (int i = 1; i <= 3; ++i) {
    m_lights[i - 1] = FindControl(m_game, *this, "st_countdown" + std::to_string(i));
    m_anims[i - 1] = FindControl(m_game, *this, "anim_countdown" + std::to_string(i));
  }
  return 1;
}

int StartLights::EventActive() {
  // All three lights are drawn in one place, light 2's.
  if (Widget* middle = m_lights[1]) {
    for (Widget* light : {m_lights[0], m_lights[2]}) {
      if (light == nullptr) continue;
      const Point2 place = middle->LayoutPosition();
      light->SetLayoutPosition(place.x, place.y);
    }
  }
  // Hides the lights and also drops callbacks left from an earlier run, so a page shown again in
  // mid-sequence does not advance two chains at once.
  for (int i = 1; i <= 3; ++i) EndLight(i);
  ShowLight(3, &StartLights::Event_Countdown3);
  RedSound();
  return 1;
}

int StartLights::EventKeyUp(int /*key*/) { return 1; }

void StartLights::Event_Countdown3() {
  RedSound();
  EndLight(3);
  ShowLight(2, &StartLights::Event_Countdown2);
}

void StartLights::Event_Countdown2() {
  // Light 1, shown two lines below, is the green one, so its sound replaces the red one here.
  PlaySound(m_game, m_game.ui_sound.battle_ui_green_light);
  EndLight(2);
  ShowLight(1, &StartLights::Event_Countdown1);
}

void StartLights::Event_Countdown1() { EndLight(1); }

int StartLights::Event_RedLight_1(const Message& /*message*/) {
  RedSound();
  return 1;
}

int StartLights::Event_RedLight_2(const Message& /*message*/) {
  RedSound();
  return 1;
}

int StartLights::Event_RedLight_3(const Message& /*message*/) {
  RedSound();
  return 1;
}

int StartLights::Event_GreenLight(const Message& message) {
  if (message.name == "SOUND") {
    PlaySound(m_game, m_game.ui_sound.battle_ui_green_light);
  } else if (message.name == "RACE_BEGIN") {
    m_game.ui.Close("light_box");
  }
  return 1;
}

// `i` must be 1 to 3, as it indexes the arrays at i - 1: light 3 is element 2.
void StartLights::ShowLight(int i, void (StartLights::*next)()) {
  if (Widget* light = m_lights[i - 1]) {
    light->SetShown(true);
    light->PlayClip("ani_redlight", false, true);
  }
  // The light's own clip does not advance the sequence. If the animation widget is missing, the
  // light shows but nothing runs `next`, and the countdown stops there.
  if (Widget* anim = m_anims[i - 1]) {
    anim->OnClipEnd([this, next](std::string_view /*clip*/) { (this->*next)(); });
  }
}

void StartLights::EndLight(int i) {
  if (Widget* anim = m_anims[i - 1]) anim->ClearClipEnd();
  if (Widget* light = m_lights[i - 1]) light->SetShown(false);
}

void StartLights::RedSound() { PlaySound(m_game, m_game.ui_sound.battle_ui_red_light); }

}  // namespace racecore
