#pragma once
// The loading page "start_page": tells the player what kind of race comes
// (mode, class, the star goals, the bonus goals and a tip), starts loading the
// city's level one frame after it is shown, and starts the race once the level
// is loaded: offline on a tap or a key, online on the room's "RaceStart". It
// closes itself half a second after the start.

#include <array>
#include <string_view>

#include "host/behaviour.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Game;
class Widget;

// The loading tips, one drawn for each showing.
inline constexpr std::array<std::string_view, 9> tips{"tips_1",           "tips_2",       "tips_3",
                                                      "tips_koenigsegg",  "tips_bugatti", "tips_ferrari",
                                                      "tips_lamborghini", "tips_m6",      "tips_aston"};

class Loading : public WidgetBehaviour, public LanGameTipDelegate {
 public:
  explicit Loading(Game& game);

  int Init() override;
  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  int EventTouchBegin(int id, double x, double y) override;
  int EventTouchEnd(int id, double x, double y) override;
  int EventKeyUp(int key) override;
  // Root-control messages: "RaceStart" of the room service.
  int Event_OnDesktop(const Message& message);

  // Fills the tip line.
  void ShowTips();
  // Starts the race: the level's event graph runs the intro behind the page.
  void GameStart();
  // The network tip closed after a lost connection.
  void OnLanGameTip(int id) override;

  double m_time = 0;
  bool m_bStartLoad = false;
  bool m_bLoadingOver = false;
  bool m_levelBegin = false;
  double m_closeTimer = 0;

 private:
  // The three star goals and the two bonus goals of the selected level.
  void ShowGoals();
  void ShowBonusGoal(int n, std::string_view goal, int count);
  Widget* Control(std::string_view name) const;

  Game& m_game;
  Widget* m_page = nullptr;
  // The level load was asked for in this opening.
  bool m_loadRequested = false;
};

}  // namespace racecore
