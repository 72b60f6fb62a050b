#pragma once
// The splash pages ("lxlogo", "jk_box"): play the clip that the page's
// settings name, then close and open the next page as a window.

#include <string_view>

#include "host/behaviour.h"

namespace racecore {

class Game;

class Logo : public WidgetBehaviour {
 public:
  explicit Logo(Game& game) : m_game(game) {}

  int EventActive() override;
  // The clip ended: hand over to the next page.
  void Event_AnimOver(std::string_view clip);

 private:
  Game& m_game;
  // The widget playing the clip.
  Widget* m_window = nullptr;
};

}  // namespace racecore
