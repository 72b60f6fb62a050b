#pragma once
// The traffic manager: civilian traffic on the track during a race. The race
// manager starts and resets it, the level entity drives it every frame, the
// car behaviour moves its safe level and the traffic zones switch it. No
// traffic drives yet: every entry point is accepted and changes nothing.

namespace racecore {

class Game;

class BlockCarMgr {
 public:
  explicit BlockCarMgr(Game& game) : m_game(game) {}

  // A level of a race was loaded.
  void Init();
  // The race was restarted or left.
  void Reset();
  // Every frame of a loaded level.
  void Update(double seconds);
  // Spawning on or off.
  void Switch(bool on);
  // The player's clean driving raises (+2) or a collision lowers (-2) the safe level.
  void AddSafeLevel(int n);

 private:
  [[maybe_unused]] Game& m_game;
};

}  // namespace racecore
