#pragma once
// The city tip "tip_city" of the race intro: the city's name and the race
// mode while the first camera flight plays, the race's banner or native ad,
// and the network tip when a LAN race loses its connection.

#include "host/behaviour.h"
#include "ui/script/page_ops.h"

namespace racecore {

class Game;

class CityTip : public WidgetBehaviour, public LanGameTipDelegate {
 public:
  explicit CityTip(Game& game);

  int EventInit(int id, double p0, double p1) override;
  int EventActive() override;
  // "anim_city" has played the city's name: the page closes.
  int Event_AnimOver(const Message& message);
  // Root-control messages: a lost LAN connection turns into the network tip.
  int Event_OnDesktop(const Message& message);
  void OnLanGameTip(int tip) override;

 private:
  Game& m_game;
  Widget* m_tip_level = nullptr;
  Widget* m_anim_city = nullptr;
  Widget* m_st_race_type = nullptr;
};

}  // namespace racecore
