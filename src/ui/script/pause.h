#pragma once
// The pause menu "page_pause", opened by the head-up display over a paused
// race: the wallet, and continue, restart, settings and leaving the race.
// The steering choice "study_chaozhuo" of the beginner tutorial: tilt or
// touch steering.

#include <array>

#include "host/behaviour.h"

namespace racecore {

class Game;

class PauseMenu : public WidgetBehaviour {
 public:
  explicit PauseMenu(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int EventDeactive() override;
  // The wallet's stars, cash and crystals.
  int Update(double duration) override;
  // The back key continues; every key is taken.
  int EventKeyUp(int key) override;

  int Event_Continue(const Message& message);
  int Event_Restart(const Message& message);
  int Event_Setting(const Message& message);
  int Event_Exit(const Message& message);

 private:
  void Continue();

  Game& m_game;
  Widget* m_st_logo_pause = nullptr;
  // Stars, cash and crystals, with the numbers they show (NaN: not shown yet).
  std::array<Widget*, 3> m_wallet{};
  std::array<double, 3> m_shown{};
};

class ChooseCtrl : public WidgetBehaviour {
 public:
  explicit ChooseCtrl(Game& game);

  int EventActive() override { return 1; }
  // Plays the back sound; the back key closes the dialog only once the
  // beginner tutorial is done. Every key is taken.
  int EventKeyUp(int key) override;

  int Event_Accl(const Message& message);
  int Event_Touch(const Message& message);

 private:
  // Stores the choice, switches the car's steering and the head-up display's panels.
  void Choose(bool tilt);

  Game& m_game;
};

}  // namespace racecore
