#pragma once
// The racer profile.

namespace racecore {

struct RecordRacer {
  // The beginner tutorial is done: from then on the game saves.
  bool m_tutorial_beginner = false;
  // Free LAN race starts per day on Chinese-store builds. Not saved.
  int m_lan_start_limit = 2;
};

}  // namespace racecore
