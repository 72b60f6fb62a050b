#pragma once
// The result table "tip_endinf": the final order of the race's cars with
// driver, car, class and rating and race time, refreshed every frame while
// cars finish; its continue button shows after 4 s and leads to the results
// page, or after a LAN race back to the lobby frame.

#include <array>
#include <string_view>

#include "host/behaviour.h"

namespace racecore {

class Game;

class EndGame : public WidgetBehaviour {
 public:
  // Seconds after activation until the continue button shows.
  static constexpr double kContinueDelay = 4;

  explicit EndGame(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  int Update(double duration) override;
  // The back key continues once the continue button shows; every key is taken.
  int EventKeyUp(int key) override;

  int Event_Continue(const Message& message);
  // Every root-control message is taken and changes nothing.
  int Event_OnDesktop(const Message& message);
  // Fills the six rows from the running level's rank list.
  void UpdateInfo();

  double m_timer = 0;
  bool m_bShowOver = false;

 private:
  struct Row {
    Widget* row = nullptr;
    Widget* pos = nullptr;
    Widget* name = nullptr;
    Widget* model = nullptr;
    Widget* carrank = nullptr;
    Widget* time = nullptr;
  };
  void Continue();

  Game& m_game;
  Widget* m_btn_continue = nullptr;
  Widget* m_st_title = nullptr;
  Widget* m_st_rank_pane = nullptr;
  std::array<Row, 6> m_rows{};
};

}  // namespace racecore
