#pragma once
// The racer profile.

#include <string>

namespace racecore {

class Game;

// A progress report {name, mode, value} to the racer profile. Each sender
// keeps one and refills it: a field it doesn't set keeps its last value.
struct ProgressEvent {
  std::string name;
  int mode = 0;
  double value = 0;
};

class RecordRacer {
 public:
  explicit RecordRacer(Game& game) : m_game(game) {}

  // Advances the daily tasks by one progress report.
  void OnEvent(const ProgressEvent& event);

  // The beginner tutorial is done: from then on the game saves.
  bool m_tutorial_beginner = false;
  // Free LAN race starts per day on Chinese-store builds. Not saved.
  int m_lan_start_limit = 2;

 private:
  Game& m_game;
};

}  // namespace racecore
