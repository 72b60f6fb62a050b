#pragma once
// The start lights "light_box": three lights, one after another, each with
// its sound, from light 3 (red) through light 2 (red) to light 1 (green);
// the page then stays open, empty, until the race begins.

#include <array>

#include "host/behaviour.h"

namespace racecore {

class Game;

class StartLights : public WidgetBehaviour {
 public:
  explicit StartLights(Game& game);

  int EventInit(int id, double p0, double p1) override;
  // Starts the sequence afresh.
  int EventActive() override;
  // Every key is taken: the back key does nothing while the lights run.
  int EventKeyUp(int key) override;

  // Ends of light 3's, 2's and 1's clip.
  void Event_Countdown3();
  void Event_Countdown2();
  void Event_Countdown1();
  // The layout's red dots: the red-light sound.
  int Event_RedLight_1(const Message& message);
  int Event_RedLight_2(const Message& message);
  int Event_RedLight_3(const Message& message);
  // The green dot: "SOUND" plays the green-light sound, "RACE_BEGIN" closes the page.
  int Event_GreenLight(const Message& message);

 private:
  // Light i (1 to 3) shows and plays its clip, and the end of the clip of its
  // animation widget runs `next`.
  void ShowLight(int i, void (StartLights::*next)());
  // Hides light i and forgets its animation's callback.
  void EndLight(int i);
  void RedSound();

  Game& m_game;
  // Light i at index i - 1: the light and the widget whose clip end drives the sequence.
  std::array<Widget*, 3> m_lights{};
  std::array<Widget*, 3> m_anims{};
};

}  // namespace racecore
